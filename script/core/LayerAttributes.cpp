// Attribute reading for the layer tags.
#include "script/core/LayerAttributes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/IDisplayObject.h"
#include "display/Rect.h"

namespace LayerAttributes {

int EventIndex(const std::string& name)
{
    // Linear search; the index is the position in EVENT_SUFFIXES, so "drag" gives 4, which is
    // below POINTER_EVENTS.
    int index = 0;
    for (const char* suffix : EVENT_SUFFIXES) {
        if (name == suffix) return index;
        ++index;
    }
    return -1;
}

int32_t ToInt(const std::string& text)
{
    // strtoll skips leading spaces, reads a sign and digits, and stops at the first other
    // character: "12px" gives 12, "abc" gives 0. Values beyond long long saturate there, then are
    // clamped: "3000000000" gives INT32_MAX.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool ParseColor(const std::string& text, uint32_t& color)
{
    size_t start = 0;
    // "#ff8000" starts at 1 and leaves six digits, giving 0xff8000; "#" or "0x" alone leaves zero
    // digits and fails.
    if (text.size() > 0 && text[0] == '#') start = 1;
    else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) start = 2;
    const size_t digits = text.size() - start;
    // Nine or more digits would not fit in 32 bits.
    if (digits == 0 || digits > 8) return true;
    uint32_t value = 0;
    for (size_t i = start; i < text.size(); i++) {
        const char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return true;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    // On failure the colour argument keeps its previous value.
    color = value;
    return false;
}

int32_t PercentToFixed(int32_t percent)
{
    // In 64 bits: a large percentage wraps like the 32-bit field instead of overflowing.
    const int64_t v = percent;
    // Whole and remainder are scaled separately to keep the fraction: 150 gives 65536 +
    // 50*65536/100 = 98304 (1.5). -150 gives -98304.
    return static_cast<int32_t>((v / 100) * 65536 + (v % 100) * 65536 / 100);
}

namespace {
// "x,y,width,height"; false unless exactly four items.
bool ParseClip(const std::string& text, CRect& clip)
{
    std::vector<int32_t> items;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // Each item goes through ToInt, so an empty item becomes 0. "1,2,3" gives three items and
        // the clip is left unset.
        items.push_back(ToInt(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (items.size() != 4) return false;
    clip = CRect(items[0], items[1], items[2], items[3]);
    return true;
}

int LayerModeOf(const std::string& name)
{
    if (name == "normal") return 0;
    if (name == "add") return 1;
    if (name == "multiply") return 2;
    if (name == "screen") return 4;
    // Unknown names give -1, and the caller then sets no mode.
    return -1;
}
}

void ApplyDisplayProperties(IDisplayObject& object, const CScriptBlock& block)
{
    // A setter runs only when its attribute is present; absent ones leave the object unchanged.
    auto number = [&block](const char* key, auto set) {
        if (block.Has(key)) set(ToInt(block.Get(key)));
    };
    auto flag = [&block](const char* key, auto set) {
        if (block.Has(key)) set(block.Get(key) != "0");
    };
    number("left", [&](int32_t v) { object.SetLeft(v); });
    number("top", [&](int32_t v) { object.SetTop(v); });
    number("alpha", [&](int32_t v) { object.SetAlpha(v); });
    number("anchorx", [&](int32_t v) { object.SetAnchorX(v); });
    number("anchory", [&](int32_t v) { object.SetAnchorY(v); });
    number("rotate", [&](int32_t v) { object.SetRotate(v); });
    number("xscale", [&](int32_t v) { object.SetXScale(PercentToFixed(v)); });
    number("yscale", [&](int32_t v) { object.SetYScale(PercentToFixed(v)); });
    flag("reversex", [&](bool v) { object.SetReverseX(v); });
    flag("reversey", [&](bool v) { object.SetReverseY(v); });
    flag("visible", [&](bool v) { object.SetVisible(v); });
    CRect clip;
    // A clip without exactly four items is ignored silently.
    if (block.Has("clip") && ParseClip(block.Get("clip"), clip)) object.SetClip(clip);
    const int mode = block.Has("layermode") ? LayerModeOf(block.Get("layermode")) : -1;
    if (mode >= 0) object.SetLayerMode(mode);
}

}
