// Test fixture generator: prerendered font files of every version built in memory from glyph
// pictures that FreeType renders from an installed font file, encoded as PNG.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/MemorySurface.h"
#include "graphics/image/Png.h"
#include "text/FreeTypeFace.h"

namespace rft {
inline const char* const gothicFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline const char* const latinFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using CRanges = std::vector<std::pair<int, int>>;

// The code ranges of each layout, written out independently of the reader.
inline CRanges Ranges(const std::string& signature, bool utf8)
{
    const CRanges sjis1 = {{0x21, 0x7E}, {0xA1, 0xDF}, {0x8140, 0x9FFC}, {0xE040, 0xEAA4}, {0xF040, 0xF9FC}};
    if (signature == "rft0") return {{0x21, 0x7E}, {0xA1, 0xDF}, {0x8141, 0x9FFC}, {0xE040, 0xEAA4}, {0xF040, 0xF9FC}};
    if (signature != "rft3") return sjis1;
    if (utf8) return {{0, 0}, {0x21, 0x7E}, {0x80, 0xD7FF}, {0xE000, 0xFFFF}};
    CRanges all = {{0, 0}};
    all.insert(all.end(), sjis1.begin(), sjis1.end());
    return all;
}

inline void Put32(std::string& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(v >> (8 * i));
}

// A whole file: the signature, the dense index and the entries (code -> bytes); for "rft3"
// the header goes into entry 0.
inline std::string Build(const std::string& signature, bool utf8, std::map<int, std::string> entries,
                         const std::string& header = std::string())
{
    if (signature == "rft3") entries[0] = header;
    const CRanges ranges = Ranges(signature, utf8);
    size_t count = 0;
    for (const auto& range : ranges) count += range.second - range.first + 1;
    std::string out = signature;
    out.resize(4 + 8 * count, '\0');
    size_t index = 0;
    for (const auto& range : ranges)
        for (int code = range.first; code <= range.second; ++code, ++index) {
            auto found = entries.find(code);
            if (found == entries.end()) continue;
            Put32(out, 4 + 8 * index, static_cast<uint32_t>(out.size()));
            Put32(out, 8 + 8 * index, static_cast<uint32_t>(found->second.size()));
            out += found->second;
        }
    return out;
}

// The glyph cell of `unicode` at `size` as a PNG: 8-bit coverage, or with `color32` a BGRA
// picture of colour `rgb` with the coverage as alpha.
inline std::string GlyphPng(CFreeTypeFace& face, uint32_t unicode, int size, bool color32, uint32_t rgb = 0xFF8000)
{
    CGlyph glyph;
    if (face.SetCellSize(size) || face.Render(unicode, size, face.GetBaseline(), false, false, glyph)) return {};
    auto picture = std::make_shared<CSurface>();
    picture->Create(glyph.cellWidth, glyph.cellHeight, color32 ? ISurface::BITS_32 : ISurface::BITS_8, 0);
    picture->Clear();
    for (int y = 0; y < glyph.bitmapRows; ++y)
        for (int x = 0; x < glyph.bitmapWidth; ++x) {
            const uint8_t c = glyph.bitmap[y * glyph.pitch + x];
            uint8_t* p = picture->GetLine(glyph.top + y) + (glyph.left + x) * (color32 ? 4 : 1);
            if (!color32) {
                *p = c;
                continue;
            }
            p[0] = rgb & 0xFF;
            p[1] = (rgb >> 8) & 0xFF;
            p[2] = (rgb >> 16) & 0xFF;
            p[3] = c;
        }
    CPng::CBuffer buffer;
    CPng().Save(picture, buffer, 6);
    return std::string(buffer.data.begin(), buffer.data.end());
}
}
