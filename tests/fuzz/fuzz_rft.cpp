// Fuzz target: any bytes as a prerendered font file, opened as a font and asked for glyphs of
// every range (and the spaces), each entry decoded by the PNG decoder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/image/Png.h"
#include "tests/support/MemoryFile.h"
#include "text/RenderedFont.h"
#include "text/RenderedFontFile.h"

namespace {
// A glyph must lie inside its cell and its bitmap must be addressable to the last byte.
void CheckGlyph(const CGlyph& glyph)
{
    if (glyph.cellWidth < glyph.left + glyph.bitmapWidth || glyph.cellHeight < glyph.top + glyph.bitmapRows) __builtin_trap();
    if (!glyph.bitmap) return;
    volatile uint8_t touch = glyph.bitmap[(glyph.bitmapRows - 1) * glyph.pitch + glyph.bitmapWidth * glyph.bytesPerPixel - 1];
    (void)touch;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto files = std::make_shared<CMemoryFileFactory>("font_12.rft", std::string(reinterpret_cast<const char*>(data), size));
    CRenderedFont font(files, std::make_shared<CPng>());
    if (font.Open("font", 128, 12, false, false)) return 0;
    for (int mode : {0, 2}) {
        font.SetCharset(mode);
        for (int code : {0x20, 0x21, 0x41, 0xB1, 0x8140, 0x82A0, 0xE040, 0xF9FC, 0x3000, 0x3042, 0xFFFF}) {
            CGlyph glyph;
            if (!font.GetGlyph(code, glyph)) CheckGlyph(glyph);
        }
    }
    // The entry as a file: reads and seeks never leave it.
    CRenderedFontFile file(files);
    if (!file.Open("font_12.rft", 0x41)) {
        uint8_t buffer[64];
        file.Seek(-8, SEEK_END);
        if (file.Read(buffer, sizeof buffer) > 8) __builtin_trap();
        file.Seek(1, SEEK_CUR);
        if (file.Tell() > file.GetSize()) __builtin_trap();
    }
    return 0;
}
