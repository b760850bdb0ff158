// CFont: one source of glyph pictures (a font file, a prerendered font file or an installed
// face) and CGlyph, the coverage bitmap and cell metrics it hands out for one character code.
#pragma once

#include <cstdint>
#include <string>

// One glyph as a font produces it. The bitmap belongs to the font and stays valid until its
// next GetGlyph or Open; a blank glyph has no bitmap and 0 bytes per pixel.
struct CGlyph {
    const uint8_t* bitmap = nullptr;
    int cellWidth = 0;
    int cellHeight = 0;
    int left = 0;
    int top = 0;
    int bitmapWidth = 0;
    int bitmapRows = 0;
    int bytesPerPixel = 0;  // 1: coverage; 4: blue, green, red, alpha
    int pitch = 0;

    // Clamps the bitmap origin to the cell and grows the cell to hold the bitmap.
    void FitCell()
    {
        if (left < 0) left = 0;
        if (top < 0) top = 0;
        if (cellWidth < left + bitmapWidth) cellWidth = left + bitmapWidth;
        if (cellHeight < top + bitmapRows) cellHeight = top + bitmapRows;
    }
    // A glyph with nothing to draw, `advance` wide and `height` tall.
    static CGlyph Blank(int advance, int height)
    {
        CGlyph glyph;
        glyph.cellWidth = advance;
        glyph.cellHeight = height;
        return glyph;
    }
};

class CFont {
public:
    virtual ~CFont() = default;
    // Opens `face` at `size` pixels (cell height, 1 to 255); `charset` is the Windows character
    // set number. True on failure.
    virtual bool Open(const std::string& face, int charset, int size, bool bold, bool italic) = 0;
    // Fills `glyph` for character `code` (in the charset mode); true on failure.
    virtual bool GetGlyph(int code, CGlyph& glyph) = 0;
    virtual uint8_t GetSize() const { return static_cast<uint8_t>(size); }
    virtual int GetStrikeoutSize() const { return strikeoutSize; }
    virtual int GetStrikeoutPosition() const { return strikeoutPosition; }
    virtual int GetUnderlineSize() const { return underlineSize; }
    virtual int GetUnderlinePosition() const { return underlinePosition; }

    void SetCharset(int mode) { charsetMode = mode; }
    int GetCharset() const { return charsetMode; }

    // Sizes a font accepts; anything else is refused by Open.
    static bool IsValidSize(int size) { return size >= 1 && size <= 255; }

protected:
    int size = 0;
    int strikeoutSize = 0;
    int strikeoutPosition = 0;
    int underlineSize = 0;
    int underlinePosition = 0;
    int charsetMode = 0;
};
