// CWidgetText: a line of game text as the engine's own widgets draw it: one glyph sprite per
// character from the font renderer, with each character's byte offset and place, so carets
// and selections can be put between characters. Also the plain boxes widgets are made of.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFontRenderer;
class CMatrix2D;
class IGraphicsRenderer;
class ILayer;

class CWidgetText {
public:
    struct CChar {
        size_t byte = 0;   // where the character starts in the text
        int32_t x = 0;     // its left edge, from the start of the line
        int32_t width = 0;
        std::shared_ptr<ILayer> sprite;
    };

    // Sets `text` (game charset) in `face` at `size` pixels and colour 0xRRGGBB.
    void Set(CFontRenderer* fonts, IGraphicsRenderer& renderer, const std::string& text, const std::string& face,
             int size, uint32_t color);
    const std::vector<CChar>& GetChars() const { return chars; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    // x of the place before the character starting at `byte` (the end for the text's length).
    int32_t XOf(size_t byte) const;
    // The byte offset of the character boundary nearest to x.
    size_t ByteAt(int32_t x) const;
    // Draws the characters lying wholly inside [left, right) with their line starting at
    // (x, y) of the world.
    void Draw(const CMatrix2D& world, float alpha, int32_t x, int32_t y, int32_t left, int32_t right) const;

    // A w x h box of 0xRRGGBB at (x, y); null when it cannot be made.
    static std::shared_ptr<ILayer> MakeBox(IGraphicsRenderer& renderer, int32_t x, int32_t y, int32_t w, int32_t h,
                                           uint32_t color);

private:
    std::vector<CChar> chars;
    std::string text;
    int32_t width = 0;
    int32_t height = 0;
};
