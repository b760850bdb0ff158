// Message tag attributes: characters, effect list names and effect descriptions.
#include "script/core/MessageAttributes.h"

#include "base/Charset.h"
#include "display/Easing.h"
#include "text/FontProperty.h"
#include "script/core/LayerAttributes.h"

namespace {
const char* const LAYER_LISTS[] = {"in", "out", "show", "hide"};
const char* const BACKLOG_LISTS[] = {"backlog_down_in", "backlog_down_out", "backlog_up_in", "backlog_up_out"};
// The properties an effect can drive, in their numbering; "entire" + name drives whole blocks.
const char* const PARAMS[] = {"left", "top", "alpha", "xscale", "yscale", "rotate"};
const int XSCALE = 3, YSCALE = 4;

// Linear search that returns the position of the first equal name, or -1 when there is none; for
// example, "show" in LAYER_LISTS gives 2.
template <size_t N> int IndexOf(const char* const (&names)[N], const std::string& name)
{
    for (size_t k = 0; k < N; ++k)
        if (name == names[k]) return static_cast<int>(k);
    return -1;
}

// Decimal, held within 32 bits (atoi of a huge number is undefined).
int Number(const CScriptBlock& block, const char* name)
{
    return LayerAttributes::ToInt(block.Get(name));
}
}

namespace MessageAttributes {

std::vector<std::string> SplitCharacters(const std::string& text, int charset)
{
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        // Each step takes as many bytes as CharLength reports for the character at at, limited to
        // the bytes left in text.
        const size_t length = CCharset::CharLength(charset, text.data() + at, text.size() - at);
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

int LayerListIndex(const std::string& type)
{
    return IndexOf(LAYER_LISTS, type);
}

int BacklogListIndex(const std::string& type)
{
    return IndexOf(BACKLOG_LISTS, type);
}

CTextLayer::CTweenInfo ParseEffect(const CScriptBlock& block)
{
    CTextLayer::CTweenInfo effect;
    const std::string& param = block.Get("param");
    // A param shorter than six bytes compares unequal here; "entirealpha" becomes "alpha" (index
    // 2) with entire set, and an unknown name leaves the effect's default param and entire
    // untouched.
    const bool entire = param.compare(0, 6, "entire") == 0;
    const int index = IndexOf(PARAMS, entire ? param.substr(6) : param);
    if (index >= 0) {
        effect.param = index;
        effect.entire = entire;
    }
    const std::string& ease = block.Get("ease");
    // "none" forces ease 0, a name FindEase knows (nonzero) replaces the default, and any other
    // name keeps the default.
    if (ease == "none") effect.ease = 0;
    else if (const int curve = Easing::FindEase(ease)) effect.ease = curve;
    effect.diff = Number(block, "diff");
    // Scale diffs are written in percent and become fixed point; the other params keep diff as
    // written.
    if (effect.param == XSCALE || effect.param == YSCALE) effect.diff = LayerAttributes::PercentToFixed(effect.diff);
    // time wins over msec when both are given.
    effect.time = block.Has("time") ? Number(block, "time") : Number(block, "msec");
    effect.delay = Number(block, "delay");
    effect.randomDelay = block.Has("randomdelay") && block.Get("randomdelay") != "0";
    const std::string& type = block.Get("type");
    // Any type other than the four in-types counts as out, empty and unknown types included.
    effect.out = !(type == "in" || type == "show" || type == "backlog_down_in" || type == "backlog_up_in");
    return effect;
}

void ApplyFont(CTextLayer::CProperty& property, const CScriptBlock& block)
{
    ApplyTextAttributes(property, block.GetAttributes());
}

}
