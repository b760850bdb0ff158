// CFontRenderer: a chain of fonts (font file, prerendered file, installed face), the current
// face, size and style, character code decoding and glyph rendering with shadow, outline,
// underline and strikeout onto shared atlas pages. Every rendered glyph is kept for the life of
// the process, so a text layer asks for one glyph per character and draws the returned
// rectangle of a page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/Rect.h"
#include "text/Font.h"

class IGraphicsRenderer;
class ISurface;

class CFontRenderer {
public:
    // A rectangle of a surface; without a surface it means there is nothing to draw.
    struct CClippedSurface {
        std::shared_ptr<ISurface> surface;
        CRect rect;
        bool IsEmpty() const { return !surface; }
    };

    // Hands out rectangles of 512 x 512 pages in shelves: glyphs left to right with one clear
    // column between them, shelves one clear row apart, a fresh page when one is full.
    class CAtlas {
    public:
        CAtlas(std::shared_ptr<IGraphicsRenderer> renderer, int width, int height);
        // A w x h rectangle on the current page; empty when it cannot fit on any page (or
        // no page could be made).
        CClippedSurface Allocate(int w, int h);

    private:
        // A new cleared page; true on failure.
        bool NewPage();

        std::shared_ptr<IGraphicsRenderer> renderer;
        int pageWidth;
        int pageHeight;
        std::shared_ptr<ISurface> page;
        int cursorX = 0;
        int shelfTop = 0;
        int shelfHeight = 0;
    };

    enum FLAGS { BOLD = 1, ITALIC = 2, UNDERLINE = 4, STRIKEOUT = 8, SHADOW = 16, OUTLINE = 32 };

    CFontRenderer(std::vector<std::shared_ptr<CFont>> chain, std::shared_ptr<IGraphicsRenderer> renderer);

    void SetCharset(int mode);
    int GetCharset() const { return charsetMode; }
    // Opens the face on the first chain member that accepts it; true when none does (the
    // current font, face, size and style then stay as they were).
    bool SetFont(const std::string& face, int charset, int size, bool bold, bool italic, bool underline, bool strikeout);
    void SetShadow(bool on) { SetFlag(SHADOW, on); }
    void SetOutline(bool on) { SetFlag(OUTLINE, on); }
    bool IsBold() const { return flags & BOLD; }
    bool IsItalic() const { return flags & ITALIC; }
    bool IsUnderline() const { return flags & UNDERLINE; }
    bool IsStrikeout() const { return flags & STRIKEOUT; }
    bool IsShadow() const { return flags & SHADOW; }
    bool IsOutline() const { return flags & OUTLINE; }
    std::string GetFace() const { return face; }
    uint8_t GetSize() const { return size; }
    const std::shared_ptr<CFont>& GetCurrentFont() const { return current; }

    // The code of the character starting at `text` (NUL-terminated) in the charset mode.
    int GetCharCode(const char* text) const;
    // Whether byte `b` starts a multi-byte character in `mode`; `follow` gets the number of
    // bytes after it.
    static bool IsLeadByte(unsigned char b, int mode, int& follow);

    // The finished picture of `code` in 0xRRGGBB colours, from the cache or rendered now;
    // empty for code 0, no font or a missing glyph.
    CClippedSurface RenderGlyph(int code, uint32_t text, uint32_t shadow, uint32_t outline);

    // Bytes of every atlas page made so far in this process.
    static int64_t GetFontTextureBytes();
    // Number of glyphs in the process-wide cache.
    static size_t GetCachedGlyphCount();

private:
    void SetFlag(int flag, bool on) { flags = static_cast<uint8_t>(on ? flags | flag : flags & ~flag); }
    // Draws `glyph` into `target` (rectangle `rect` of a locked page).
    void Paint(const CGlyph& glyph, ISurface& target, const CRect& rect, uint32_t text, uint32_t shadow, uint32_t outline) const;

    std::vector<std::shared_ptr<CFont>> chain;
    std::shared_ptr<IGraphicsRenderer> renderer;
    std::shared_ptr<CFont> current;
    int charsetMode = 0;
    std::string face;
    uint8_t size = 0;
    uint8_t flags = 0;
};
