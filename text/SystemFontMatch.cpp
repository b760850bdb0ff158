// Finding installed faces with fontconfig: Windows Japanese face names, fallback to a
// Japanese-capable face, and the list of installed families. The only user of fontconfig.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "text/SystemFont.h"

namespace {
struct CFaceAlias {
    const char* windows;
    const char* installed;
};

// The Windows Japanese faces games name, in their Japanese and English spellings, and the
// installed faces of the same design family (fixed or proportional, gothic or mincho).
const CFaceAlias aliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},      {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},   {"MS PGothic", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"},      {"メイリオ", "IPAPGothic"},
    {"Meiryo", "IPAPGothic"},            {"Meiryo UI", "IPAPGothic"},
    {"游ゴシック", "IPAPGothic"},        {"Yu Gothic", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},          {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},       {"MS PMincho", "IPAPMincho"},
    {"游明朝", "IPAPMincho"},            {"Yu Mincho", "IPAPMincho"},
};

bool SameName(const std::string& a, const char* b)
{
    const std::string other(b);
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
}

struct CPatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using CPattern = std::unique_ptr<FcPattern, CPatternFree>;
}

std::string CSystemFont::MapWindowsFace(const std::string& family)
{
    for (const CFaceAlias& alias : aliases)
        if (SameName(family, alias.windows)) return alias.installed;
    return std::string();
}

std::string CSystemFont::FindFaceFile(const std::string& family, bool& bold, bool& italic)
{
    const std::string mapped = MapWindowsFace(family);
    const std::string wanted = mapped.empty() ? family : mapped;
    CPattern pattern(FcPatternCreate());
    if (!pattern) return std::string();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
    // A name nobody has is matched by language: the substitute can draw Japanese text.
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    CPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch || !path) return std::string();
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    bold = bold && weight < FC_WEIGHT_BOLD;
    italic = italic && slant == FC_SLANT_ROMAN;
    return reinterpret_cast<const char*>(path);
}

std::vector<std::string> CSystemFont::ListFaces(bool monospace)
{
    std::vector<std::string> names;
    CPattern pattern(FcPatternCreate());
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_FONTFORMAT, nullptr);
    if (pattern) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcFontSet* fonts = pattern && objects ? FcFontList(nullptr, pattern.get(), objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* family = nullptr;
        FcChar8* format = nullptr;
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch ||
            FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch)
            continue;
        // Scalable outline faces only, as the game's face lists expect.
        const std::string kind = reinterpret_cast<const char*>(format);
        if ((kind != "TrueType" && kind != "CFF") || (monospace && spacing != FC_MONO && spacing != FC_DUAL)) continue;
        const std::string name = reinterpret_cast<const char*>(family);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (fonts) FcFontSetDestroy(fonts);
    if (objects) FcObjectSetDestroy(objects);
    return names;
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps a few bytes of its parsed configuration for good; leak checks of sanitized
// builds are told not to count them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
