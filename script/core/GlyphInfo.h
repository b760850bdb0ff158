// CGlyphInfo: the click-wait glyph settings of one message layer (the glyph tag): which layer
// of the tree stands for the glyph at a click wait and for the one before a page end, where it
// goes, and whether it follows the text. Saved with the game as keys 1 to 9.
#pragma once

#include <cstdint>
#include <string>

#include "save/ISerializable.h"

class CGlyphInfo : public ISerializable {
public:
    bool homing = false;
    bool hasGlyph = false;
    bool hasPageGlyph = false;
    std::string glyphLayer;
    std::string pageGlyphLayer;
    int32_t glyphX = 0, glyphY = 0;
    int32_t pageGlyphX = 0, pageGlyphY = 0;

    void Serialize(CSerializer& serializer) const override;
    void Deserialize(CSerializer& serializer) override;
};
