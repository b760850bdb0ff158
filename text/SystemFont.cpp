// Installed fonts: opening the face fontconfig chose, its metrics and glyphs.
#include "text/SystemFont.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "base/Charset.h"
#include "text/CharCode.h"

bool CSystemFont::Open(const std::string& name, int charset, int newSize, bool bold, bool italic)
{
    (void)charset;
    if (!IsValidSize(newSize)) return true;
    // Bytes that are not valid in the game's charset become "?" and the lookup falls back.
    const std::string family = CCharset::ConvertLenient(name, CCharset::EncodingName(charsetMode), "UTF-8");
    bool needBold = bold, needItalic = italic;
    const std::string found = FindFaceFile(family, needBold, needItalic);
    if (found.empty()) return true;
    if ((found != file || !face.HasFace()) && face.OpenPath(found.c_str())) {
        file.clear();
        return true;
    }
    file = found;
    if (face.SetCellSize(newSize)) return true;
    synthBold = needBold;
    synthItalic = needItalic;
    size = newSize;
    ReadMetrics();
    return false;
}

void CSystemFont::ReadMetrics()
{
    FT_Face ft = face.GetFace();
    ascent = face.GetBaseline();
    underlineSize = std::max(1, face.Scale(ft->underline_thickness));
    // FreeType gives the underline's centre, counted upwards from the baseline.
    underlinePosition = ascent - face.Scale(ft->underline_position) - underlineSize / 2;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 && os2->yStrikeoutSize > 0) {
        strikeoutSize = std::max(1, face.Scale(os2->yStrikeoutSize));
        strikeoutPosition = ascent - face.Scale(os2->yStrikeoutPosition);
    } else {
        strikeoutSize = underlineSize;
        strikeoutPosition = ascent - ascent * 3 / 10;
    }
    // Lines stay inside the glyph cell, where they can be drawn at all.
    underlinePosition = std::clamp(underlinePosition, 0, std::max(0, size - underlineSize));
    strikeoutPosition = std::clamp(strikeoutPosition, 0, std::max(0, size - strikeoutSize));
    // The half-width space is as wide as the face's space (the average width of a fixed-pitch
    // Japanese face); the full-width space twice that.
    halfAdvance = (size + 1) / 2;
    if (FT_Load_Char(ft, ' ', FT_LOAD_NO_HINTING) == 0 && ft->glyph->advance.x > 0)
        halfAdvance = static_cast<int>(ft->glyph->advance.x / 64);
    fullAdvance = halfAdvance * 2;
}

bool CSystemFont::GetGlyph(int code, CGlyph& glyph)
{
    if (!face.HasFace() || size == 0) return true;
    const uint32_t unicode = CCharCode::ToUnicode(code, charsetMode);
    CGlyph drawn;
    if (unicode && !face.Render(unicode, size, ascent, synthBold, synthItalic, drawn) && drawn.bitmap) {
        if (drawn.cellWidth < 1 || drawn.cellHeight < 1) return true;
        glyph = drawn;
        return false;
    }
    // Characters without ink: the spaces have fixed advances, anything else is missing.
    if (code == 0x20) glyph = CGlyph::Blank(halfAdvance, size);
    else if (code == 0x3000 || (code == 0x8140 && charsetMode == CCharset::SHIFT_JIS)) glyph = CGlyph::Blank(fullAdvance, size);
    else return true;
    return false;
}
