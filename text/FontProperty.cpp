// CFontProperty's keyed form, the attribute parser of the font tags and the text form that the
// variable functions report.
#include "text/FontProperty.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "save/Serializer.h"

namespace {

using CProperty = CTextLayer::CProperty;

// atoi reads a leading integer, so text without one, such as "abc" or "", gives 0.
int32_t Int(const std::string& value) { return std::atoi(value.c_str()); }

// Percent to 16.16 fixed point: 150 is 1.5.
int32_t Scale(const std::string& value)
{
    const int32_t v = Int(value);
    // The whole and hundredths parts are converted separately: "150" gives 65536 + 50 * 65536 /
    // 100 = 98304, and "33" gives 21626, which Percent turns back into 32.
    return (v / 100) * 65536 + (v % 100) * 65536 / 100;
}

// 16.16 fixed point to whole percent, the fraction dropped.
int64_t Percent(int32_t v) { return static_cast<int64_t>(v) * 100 / 65536; }

// FormatTextProperty writes style names in this table's order; ParseStyle accepts them in any
// order.
const std::pair<const char*, int32_t> styleNames[] = {
    {"single", CProperty::STYLE_SINGLE},       {"shadow", CProperty::STYLE_SHADOW},
    {"outline", CProperty::STYLE_OUTLINE},     {"bold", CProperty::STYLE_BOLD},
    {"italic", CProperty::STYLE_ITALIC},       {"underline", CProperty::STYLE_UNDERLINE},
    {"strikeout", CProperty::STYLE_STRIKEOUT},
};

// Splits the value at commas and ORs in the bit of each known name; unknown names and empty parts
// add nothing. The setter stores the result in place of the old style rather than adding to it.
int32_t ParseStyle(const std::string& value)
{
    int32_t style = 0;
    size_t at = 0;
    // The `<=` lets the part after the last comma be checked, and an empty value checked once:
    // "bold," yields "bold" and then "".
    while (at <= value.size()) {
        size_t end = value.find(',', at);
        if (end == std::string::npos) end = value.size();
        const std::string name = value.substr(at, end - at);
        // "outline_shadow" is the only name that sets two bits.
        if (name == "outline_shadow") style |= CProperty::STYLE_SHADOW | CProperty::STYLE_OUTLINE;
        for (const auto& [styleName, bit] : styleNames)
            if (name == styleName) style |= bit;
        at = end + 1;
    }
    return style;
}

// A word of a list of names, or the value unchanged when the word is not among them.
int32_t Named(const std::string& value, std::initializer_list<std::pair<const char*, int32_t>> names, int32_t current)
{
    for (const auto& [name, number] : names)
        if (value == name) return number;
    return current;
}

using CSetter = std::function<void(CProperty&, const std::string&)>;

const std::map<std::string, CSetter, std::less<>>& Setters()
{
    // Built once on the first call and shared after that. std::less<> lets ApplyTextAttribute look
    // names up by std::string_view without building a std::string.
    static const std::map<std::string, CSetter, std::less<>> setters = {
        {"left", [](CProperty& p, const std::string& v) { p.left = Int(v); }},
        {"top", [](CProperty& p, const std::string& v) { p.top = Int(v); }},
        {"width", [](CProperty& p, const std::string& v) { p.width = Int(v); }},
        {"height", [](CProperty& p, const std::string& v) { p.height = Int(v); }},
        {"entireanchorx", [](CProperty& p, const std::string& v) { p.entireAnchorX = Int(v); }},
        {"entireanchory", [](CProperty& p, const std::string& v) { p.entireAnchorY = Int(v); }},
        {"anchorcenter", [](CProperty& p, const std::string& v) { p.anchorCenter = Int(v) != 0; }},
        {"entirealpha", [](CProperty& p, const std::string& v) { p.entireAlpha = Int(v); }},
        {"entirexscale", [](CProperty& p, const std::string& v) { p.entireXScale = Scale(v); }},
        {"entireyscale", [](CProperty& p, const std::string& v) { p.entireYScale = Scale(v); }},
        {"entirerotate", [](CProperty& p, const std::string& v) { p.entireRotate = Int(v); }},
        {"layermode", [](CProperty& p, const std::string& v) {
             // An unknown word keeps the current mode; "screen" is 4 and no word gives 3.
             p.layerMode = Named(v, {{"normal", 0}, {"add", 1}, {"multiply", 2}, {"screen", 4}}, p.layerMode);
         }},
        {"visible", [](CProperty& p, const std::string& v) { p.visible = Int(v) != 0; }},
        {"alpha", [](CProperty& p, const std::string& v) { p.alpha = Int(v); }},
        {"xscale", [](CProperty& p, const std::string& v) { p.xScale = Scale(v); }},
        {"yscale", [](CProperty& p, const std::string& v) { p.yScale = Scale(v); }},
        {"rotate", [](CProperty& p, const std::string& v) { p.rotate = Int(v); }},
        {"face", [](CProperty& p, const std::string& v) { p.face = v; }},
        {"rubyface", [](CProperty& p, const std::string& v) { p.rubyFace = v; }},
        {"size", [](CProperty& p, const std::string& v) { p.size = static_cast<uint8_t>(Int(v)); }},
        {"rubysize", [](CProperty& p, const std::string& v) { p.rubySize = static_cast<uint8_t>(Int(v)); }},
        {"spacetop", [](CProperty& p, const std::string& v) { p.spaceTop = Int(v); }},
        {"spacemiddle", [](CProperty& p, const std::string& v) { p.spaceMiddle = Int(v); }},
        {"spacebottom", [](CProperty& p, const std::string& v) { p.spaceBottom = Int(v); }},
        {"kerning", [](CProperty& p, const std::string& v) { p.kerning = Int(v); }},
        {"rubykerning", [](CProperty& p, const std::string& v) { p.rubyKerning = Int(v); }},
        {"color", [](CProperty& p, const std::string& v) { p.color = std::strtoul(v.c_str(), nullptr, 16); }},
        {"shadowcolor", [](CProperty& p, const std::string& v) { p.shadowColor = std::strtoul(v.c_str(), nullptr, 16); }},
        {"outlinecolor", [](CProperty& p, const std::string& v) { p.outlineColor = std::strtoul(v.c_str(), nullptr, 16); }},
        {"align", [](CProperty& p, const std::string& v) {
             // An unknown word keeps the current alignment.
             p.align = Named(v, {{"left", 0}, {"center", 1}, {"right", 2}, {"equalize", 3}}, p.align);
         }},
        {"style", [](CProperty& p, const std::string& v) { p.style = ParseStyle(v); }},
        {"vertical", [](CProperty& p, const std::string& v) { p.vertical = Int(v) != 0; }},
        {"hung", [](CProperty& p, const std::string& v) { p.hung = Int(v) != 0; }},
    };
    return setters;
}

// Each append writes ",name,value", so after the leading "font" the text alternates between names
// and values.
void AppendInt(std::string& out, const char* name, int64_t value)
{
    out += ',';
    out += name;
    out += ',';
    out += std::to_string(value);
}

void AppendColor(std::string& out, const char* name, uint32_t value)
{
    char text[24];
    // Writes uppercase hex with a 0x prefix: 0xFF8000 becomes "0xFF8000", which the colour setters
    // read back because strtoul in base 16 accepts the prefix.
    std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
    out += ',';
    out += name;
    out += ',';
    out += text;
}

void AppendText(std::string& out, const char* name, const std::string& value)
{
    out += ',';
    out += name;
    out += ',';
    out += value;
}

}

void CFontProperty::Serialize(CSerializer& s) const
{
    // Each field is written under a fixed number and Deserialize reads it under the same number.
    // Change both lists together, or a field gets read into another. The numbers are not in field
    // order: 10 comes before 7.
    s.WriteInt(3, left);
    s.WriteInt(4, top);
    s.WriteInt(5, width);
    s.WriteInt(6, height);
    s.WriteInt(10, entireAlpha);
    s.WriteInt(7, entireAnchorX);
    s.WriteInt(8, entireAnchorY);
    s.WriteBool(9, anchorCenter);
    s.WriteInt(11, entireXScale);
    s.WriteInt(12, entireYScale);
    s.WriteInt(13, entireRotate);
    s.WriteInt(14, layerMode);
    s.WriteBool(15, visible);
    s.WriteInt(16, alpha);
    s.WriteInt(17, xScale);
    s.WriteInt(18, yScale);
    s.WriteInt(19, rotate);
    s.WriteString(1, face);
    s.WriteString(2, rubyFace);
    // Written as bytes to match the uint8_t fields; the "size" setter already cuts its value to a
    // byte, so "size,300" stores 300 mod 256 = 44.
    s.WriteByte(20, size);
    s.WriteByte(21, rubySize);
    s.WriteInt(22, spaceTop);
    s.WriteInt(23, spaceMiddle);
    s.WriteInt(24, spaceBottom);
    s.WriteInt(33, kerning);
    s.WriteInt(34, rubyKerning);
    s.WriteUnsigned(25, color);
    s.WriteUnsigned(26, shadowColor);
    s.WriteUnsigned(27, outlineColor);
    s.WriteInt(28, align);
    s.WriteInt(29, style);
    s.WriteBool(30, vertical);
    s.WriteBool(31, hung);
}

void CFontProperty::Deserialize(CSerializer& s)
{
    // Mirrors Serialize, number for number.
    s.ReadInt(3, left);
    s.ReadInt(4, top);
    s.ReadInt(5, width);
    s.ReadInt(6, height);
    s.ReadInt(10, entireAlpha);
    s.ReadInt(7, entireAnchorX);
    s.ReadInt(8, entireAnchorY);
    s.ReadBool(9, anchorCenter);
    s.ReadInt(11, entireXScale);
    s.ReadInt(12, entireYScale);
    s.ReadInt(13, entireRotate);
    s.ReadInt(14, layerMode);
    s.ReadBool(15, visible);
    s.ReadInt(16, alpha);
    s.ReadInt(17, xScale);
    s.ReadInt(18, yScale);
    s.ReadInt(19, rotate);
    s.ReadString(1, face);
    s.ReadString(2, rubyFace);
    s.ReadByte(20, size);
    s.ReadByte(21, rubySize);
    s.ReadInt(22, spaceTop);
    s.ReadInt(23, spaceMiddle);
    s.ReadInt(24, spaceBottom);
    s.ReadInt(33, kerning);
    s.ReadInt(34, rubyKerning);
    s.ReadUnsigned(25, color);
    s.ReadUnsigned(26, shadowColor);
    s.ReadUnsigned(27, outlineColor);
    s.ReadInt(28, align);
    s.ReadInt(29, style);
    s.ReadBool(30, vertical);
    s.ReadBool(31, hung);
}

// The lookup is exact and case-sensitive. A known name is applied even when its value is empty or
// malformed: "size" with "" sets size 0.
bool ApplyTextAttribute(CTextLayer::CProperty& property, std::string_view name, const std::string& value)
{
    const auto& setters = Setters();
    const auto found = setters.find(name);
    // Returning false lets the caller handle names that are not property attributes; `property` is
    // left untouched in that case.
    if (found == setters.end()) return false;
    found->second(property, value);
    return true;
}

std::string FormatTextProperty(const CTextLayer::CProperty& p)
{
    // Lists every field after the tag name: whole numbers first, then scales as percent, colours
    // in hex, face names, and flags as "1" or "0".
    std::string out = "font";
    AppendInt(out, "left", p.left);
    AppendInt(out, "top", p.top);
    AppendInt(out, "width", p.width);
    AppendInt(out, "height", p.height);
    AppendInt(out, "entirealpha", p.entireAlpha);
    AppendInt(out, "entireanchorx", p.entireAnchorX);
    AppendInt(out, "entireanchory", p.entireAnchorY);
    AppendInt(out, "entirerotate", p.entireRotate);
    AppendInt(out, "alpha", p.alpha);
    AppendInt(out, "rotate", p.rotate);
    AppendInt(out, "size", p.size);
    AppendInt(out, "rubysize", p.rubySize);
    AppendInt(out, "spacetop", p.spaceTop);
    AppendInt(out, "spacemiddle", p.spaceMiddle);
    AppendInt(out, "spacebottom", p.spaceBottom);
    AppendInt(out, "kerning", p.kerning);
    AppendInt(out, "rubykerning", p.rubyKerning);
    // Scales are written as whole percent so the scale setters can read them back: 98304 becomes
    // 150.
    AppendInt(out, "entirexscale", Percent(p.entireXScale));
    AppendInt(out, "entireyscale", Percent(p.entireYScale));
    AppendInt(out, "xscale", Percent(p.xScale));
    AppendInt(out, "yscale", Percent(p.yScale));
    AppendColor(out, "color", p.color);
    AppendColor(out, "shadowcolor", p.shadowColor);
    AppendColor(out, "outlinecolor", p.outlineColor);
    AppendText(out, "face", p.face);
    AppendText(out, "rubyface", p.rubyFace);
    AppendText(out, "anchorcenter", p.anchorCenter ? "1" : "0");
    AppendText(out, "visible", p.visible ? "1" : "0");
    AppendText(out, "vertical", p.vertical ? "1" : "0");
    AppendText(out, "hung", p.hung ? "1" : "0");
    // A mode with no word (anything but 0, 1, 2 or 4) is left out, so reading the text back keeps
    // whatever mode is current; align works the same way below.
    switch (p.layerMode) {
    case 0: out += ",layermode,normal"; break;
    case 1: out += ",layermode,add"; break;
    case 2: out += ",layermode,multiply"; break;
    case 4: out += ",layermode,screen"; break;
    default: break;
    }
    switch (p.align) {
    case 0: out += ",align,left"; break;
    case 1: out += ",align,center"; break;
    case 2: out += ",align,right"; break;
    case 3: out += ",align,equalize"; break;
    default: break;
    }
    // "style," is always written, with nothing after it when no bit is set. Names follow
    // styleNames order and are joined by a backslash-escaped comma: SHADOW and BOLD give
    // "shadow\,bold".
    out += ",style,";
    bool first = true;
    for (const auto& [name, bit] : styleNames) {
        if (!(p.style & bit)) continue;
        if (!first) out += "\\,";
        out += name;
        first = false;
    }
    return out;
}
