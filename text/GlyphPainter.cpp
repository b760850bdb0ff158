// Painting one glyph into its atlas rectangle: shadow, outline, body, underline and strikeout,
// all in straight-alpha blue, green, red, alpha pixels.
#include <algorithm>
#include <vector>

#include "graphics/Surface.h"
#include "text/FontRenderer.h"

namespace {
struct CColor {
    int r, g, b;
    explicit CColor(uint32_t rgb) : r((rgb >> 16) & 0xFF), g((rgb >> 8) & 0xFF), b(rgb & 0xFF) {}
    CColor(int r, int g, int b) : r(r), g(g), b(b) {}
};

// The pixels of one rectangle of a locked page, addressed relative to the rectangle; writes
// outside it are dropped.
class CCanvas {
public:
    CCanvas(ISurface& surface, const CRect& rect) : width(rect.GetWidth()), height(rect.GetHeight())
    {
        rows.reserve(height);
        for (int y = 0; y < height; ++y) {
            uint8_t* line = surface.GetLine(rect.GetY() + y);
            rows.push_back(line ? line + rect.GetX() * 4 : nullptr);
        }
    }
    int Width() const { return width; }
    int Height() const { return height; }
    uint8_t* At(int x, int y)
    {
        if (x < 0 || y < 0 || x >= width || y >= height || !rows[y]) return nullptr;
        return rows[y] + x * 4;
    }
    void Put(int x, int y, const CColor& c, int alpha)
    {
        if (uint8_t* p = At(x, y)) {
            p[0] = static_cast<uint8_t>(c.b);
            p[1] = static_cast<uint8_t>(c.g);
            p[2] = static_cast<uint8_t>(c.r);
            p[3] = static_cast<uint8_t>(alpha);
        }
    }
    void Row(int y, const CColor& c)
    {
        for (int x = 0; x < width; ++x) Put(x, y, c, 255);
    }

private:
    int width;
    int height;
    // Start of each row of the rectangle on the page (null where the page has none).
    std::vector<uint8_t*> rows;
};

// Coverage of bitmap pixel (x, y): the byte itself, or the alpha of a colour pixel.
int Coverage(const CGlyph& glyph, int x, int y)
{
    const uint8_t* row = glyph.bitmap + static_cast<ptrdiff_t>(y) * glyph.pitch;
    return glyph.bytesPerPixel == 4 ? row[x * 4 + 3] : row[x];
}

// Runs `draw(row)` for the rows of a line `thickness` thick starting at row `first`, stopping
// at the first row outside 0 to height - 1.
template <typename F>
void ForLineRows(int first, int thickness, int height, F draw)
{
    for (int i = 0; i < thickness; ++i) {
        const int r = first + i;
        if (r < 0 || r >= height) break;
        draw(r);
    }
}

void PaintShadow(const CGlyph& glyph, CCanvas& canvas, const CColor& shadow, int k)
{
    for (int y = 0; y < glyph.bitmapRows; ++y)
        for (int x = 0; x < glyph.bitmapWidth; ++x) {
            const int c = Coverage(glyph, x, y);
            canvas.Put(glyph.left + k + x, glyph.top + k + y, CColor(shadow.r * c / 256, shadow.g * c / 256, shadow.b * c / 256), c);
        }
}

// The outline: every inked pixel raises its eight neighbours to its coverage, so each mask
// pixel is the largest coverage around it, the pixel itself left out. Computed as the 3-wide
// maximum of the rows above and below and the 2-neighbour maximum of its own row.
std::vector<uint8_t> OutlineMask(const CGlyph& glyph, int width, int height)
{
    // Coverage placed at (left + 1, top + 1) with a clear border of one pixel all round.
    const int w = width + 2, h = height + 2;
    std::vector<uint8_t> ink(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < glyph.bitmapRows; ++y) {
        const int ty = glyph.top + 2 + y;
        for (int x = 0; x < glyph.bitmapWidth; ++x) {
            const int tx = glyph.left + 2 + x;
            if (tx < w && ty < h) ink[static_cast<size_t>(ty) * w + tx] = static_cast<uint8_t>(Coverage(glyph, x, y));
        }
    }
    std::vector<uint8_t> wide(ink.size(), 0), sides(ink.size(), 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &ink[static_cast<size_t>(y) * w];
        for (int x = 1; x + 1 < w; ++x) {
            const uint8_t around = std::max(row[x - 1], row[x + 1]);
            sides[static_cast<size_t>(y) * w + x] = around;
            wide[static_cast<size_t>(y) * w + x] = std::max(around, row[x]);
        }
    }
    std::vector<uint8_t> mask(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y + 1) * w + x + 1;
            mask[static_cast<size_t>(y) * width + x] = std::max({wide[at - w], wide[at + w], sides[at]});
        }
    return mask;
}

void MaskLine(std::vector<uint8_t>& mask, int width, int height, int position, int thickness)
{
    ForLineRows(position, thickness, height, [&](int r) {
        std::fill_n(mask.begin() + static_cast<ptrdiff_t>(r) * width, width, uint8_t{255});
        if (r + 2 < height) std::fill_n(mask.begin() + static_cast<ptrdiff_t>(r + 2) * width, width, uint8_t{255});
    });
}

void CombineOutline(CCanvas& canvas, const std::vector<uint8_t>& mask, const CColor& outline, bool overShadow)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            uint8_t* p = canvas.At(x, y);
            if (!p) continue;
            const int o = mask[static_cast<size_t>(y) * canvas.Width() + x];
            if (!overShadow) {
                canvas.Put(x, y, CColor(outline.r * o / 256, outline.g * o / 256, outline.b * o / 256), o);
                continue;
            }
            const int keep = 255 - o;
            p[0] = static_cast<uint8_t>(outline.b * o / 256 + p[0] * keep / 256);
            p[1] = static_cast<uint8_t>(outline.g * o / 256 + p[1] * keep / 256);
            p[2] = static_cast<uint8_t>(outline.r * o / 256 + p[2] * keep / 256);
            p[3] = static_cast<uint8_t>(o + keep * p[3] / 256);
        }
}

// Blends one source pixel over a straight-alpha pixel; channels that the division by the new
// alpha pushes past 255 are held at 255.
void BlendOver(uint8_t* p, const CColor& source, int c)
{
    const int alpha = c + p[3] * (255 - c) / 256;
    if (alpha <= 0) return;
    const double scale = alpha / 255.0;
    auto channel = [&](int s, int old) {
        const int mixed = s * c / 256 + old * (255 - c) / 256;
        // Opaque results (most of a glyph) divide by exactly 1.
        const int value = alpha == 255 ? mixed : static_cast<int>(mixed / scale);
        return static_cast<uint8_t>(std::min(value, 255));
    };
    p[0] = channel(source.b, p[0]);
    p[1] = channel(source.g, p[1]);
    p[2] = channel(source.r, p[2]);
    p[3] = static_cast<uint8_t>(alpha);
}

void PaintBody(const CGlyph& glyph, CCanvas& canvas, const CColor& text, int offset, bool blend)
{
    for (int y = 0; y < glyph.bitmapRows; ++y) {
        const uint8_t* row = glyph.bitmap + static_cast<ptrdiff_t>(y) * glyph.pitch;
        for (int x = 0; x < glyph.bitmapWidth; ++x) {
            const int px = glyph.left + offset + x, py = glyph.top + offset + y;
            uint8_t* p = canvas.At(px, py);
            if (!p) continue;
            const bool colour = glyph.bytesPerPixel == 4;
            const int c = colour ? row[x * 4 + 3] : row[x];
            const CColor source = colour ? CColor(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]) : text;
            if (blend) BlendOver(p, source, c);
            else canvas.Put(px, py, source, c);
        }
    }
}
}

void CFontRenderer::Paint(const CGlyph& glyph, ISurface& target, const CRect& rect, uint32_t text, uint32_t shadow,
                          uint32_t outline) const
{
    CCanvas canvas(target, rect);
    const int sh = IsShadow() ? 1 : 0;
    const int ol = IsOutline() ? 1 : 0;
    const int height = canvas.Height();
    const int underlineSize = IsUnderline() ? current->GetUnderlineSize() : 0;
    const int strikeoutSize = IsStrikeout() ? current->GetStrikeoutSize() : 0;
    const int underlineAt = current->GetUnderlinePosition();
    const int strikeoutAt = current->GetStrikeoutPosition();
    const bool inked = glyph.bitmap && glyph.bitmapWidth > 0 && glyph.bitmapRows > 0;

    if (sh) {
        const CColor color(shadow);
        if (inked) PaintShadow(glyph, canvas, color, ol ? 3 : 1);
        ForLineRows(underlineAt + 1 + 2 * ol, underlineSize, height, [&](int r) { canvas.Row(r, color); });
        ForLineRows(strikeoutAt + 1 + 2 * ol, strikeoutSize, height, [&](int r) { canvas.Row(r, color); });
    }
    if (ol) {
        std::vector<uint8_t> mask = inked ? OutlineMask(glyph, canvas.Width(), height)
                                          : std::vector<uint8_t>(static_cast<size_t>(canvas.Width()) * height, 0);
        MaskLine(mask, canvas.Width(), height, underlineAt, underlineSize);
        MaskLine(mask, canvas.Width(), height, strikeoutAt, strikeoutSize);
        CombineOutline(canvas, mask, CColor(outline), sh != 0);
    }
    if (inked) {
        const bool blend = sh || ol;
        if (!blend && glyph.bytesPerPixel == 4) {
            // A colour glyph without effects is copied as it is.
            for (int y = 0; y < glyph.bitmapRows; ++y)
                for (int x = 0; x < glyph.bitmapWidth; ++x)
                    if (uint8_t* p = canvas.At(glyph.left + x, glyph.top + y))
                        std::copy_n(glyph.bitmap + static_cast<ptrdiff_t>(y) * glyph.pitch + x * 4, 4, p);
        } else {
            PaintBody(glyph, canvas, CColor(text), ol, blend);
        }
    }
    const CColor body(text);
    ForLineRows(underlineAt + ol, underlineSize, height, [&](int r) { canvas.Row(r, body); });
    ForLineRows(strikeoutAt + ol, strikeoutSize, height, [&](int r) { canvas.Row(r, body); });
}
