// CFontProperty: the text settings that the font tags push, pop and keep in save data, and the
// attribute parser and text form of those settings.
#pragma once

#include <string>
#include <string_view>

#include "save/ISerializable.h"
#include "text/TextLayer.h"

class CFontProperty : public CTextLayer::CProperty, public ISerializable {
public:
    CFontProperty() = default;
    CFontProperty(const CTextLayer::CProperty& value) : CTextLayer::CProperty(value) {}

    void Serialize(CSerializer& serializer) const override;
    void Deserialize(CSerializer& serializer) override;
};

// Applies one attribute by its tag name ("size", "color", "style", ...) to `property`; other
// names are ignored. False when the name is not a property attribute.
bool ApplyTextAttribute(CTextLayer::CProperty& property, std::string_view name, const std::string& value);

// Applies every attribute of a tag (any map-like range of name, value pairs).
template <class TAttributes> void ApplyTextAttributes(CTextLayer::CProperty& property, const TAttributes& attributes)
{
    for (const auto& [name, value] : attributes) ApplyTextAttribute(property, name, value);
}

// The property as a "font" tag text: "font,left,0,top,0,...,style,shadow\,outline".
std::string FormatTextProperty(const CTextLayer::CProperty& property);
