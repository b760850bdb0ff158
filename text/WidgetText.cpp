// CWidgetText: glyph runs and boxes for the engine's own widgets.
#include "text/WidgetText.h"

#include "base/Charset.h"
#include "display/ILayer.h"
#include "display/Matrix2D.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"
#include "text/FontRenderer.h"

void CWidgetText::Set(CFontRenderer* fonts, IGraphicsRenderer& renderer, const std::string& value,
                      const std::string& face, int size, uint32_t color)
{
    // The height is the requested size, not a measured one.
    chars.clear();
    text = value;
    width = 0;
    height = size;
    // Byte lengths follow the font renderer's charset when there is one, else the game's mode.
    const int mode = fonts ? fonts->GetCharset() : CCharset::GetGameMode();
    if (fonts) {
        // The renderer is shared with the message layers, which choose their own font each time.
        fonts->SetFont(face, 128, size, false, false, false, false);
        fonts->SetShadow(false);
        fonts->SetOutline(false);
    }
    // Without a font renderer, every character keeps width 0 and no sprite, but its byte offset
    // and x are still recorded.
    for (size_t at = 0; at < text.size();) {
        CChar c;
        c.byte = at;
        c.x = width;
        if (fonts) {
            const CFontRenderer::CClippedSurface glyph = fonts->RenderGlyph(fonts->GetCharCode(text.c_str() + at), color, 0, 0);
            // An empty glyph leaves the character 0 wide.
            if (!glyph.IsEmpty()) {
                c.width = glyph.rect.GetWidth();
                c.sprite = renderer.CreateLayer();
                if (c.sprite) {
                    c.sprite->SetSurface(glyph.surface);
                    c.sprite->SetClip(glyph.rect);
                }
            }
        }
        width += c.width;
        chars.push_back(std::move(c));
        at += CCharset::CharLength(mode, text.data() + at, text.size() - at);
    }
}

int32_t CWidgetText::XOf(size_t byte) const
{
    // An offset inside a character maps to the start of the next one. Past the last character, the
    // text's width is returned.
    for (const CChar& c : chars)
        if (c.byte >= byte) return c.x;
    return width;
}

size_t CWidgetText::ByteAt(int32_t x) const
{
    // A character is chosen while x lies left of its midpoint. Example: a character at 20, 10
    // wide: x 24 gives its own byte, x 25 the next.
    for (const CChar& c : chars)
        if (x < c.x + c.width / 2) return c.byte;
    return text.size();
}

void CWidgetText::Draw(const CMatrix2D& world, float alpha, int32_t x, int32_t y, int32_t left, int32_t right) const
{
    for (const CChar& c : chars) {
        // Characters are clipped whole: any that would cross `left` or `right` are skipped. Each
        // sprite's place is set on every draw.
        if (!c.sprite || x + c.x < left || x + c.x + c.width > right) continue;
        c.sprite->SetLeft(x + c.x);
        c.sprite->SetTop(y);
        c.sprite->Draw(world, alpha);
    }
}

std::shared_ptr<ILayer> CWidgetText::MakeBox(IGraphicsRenderer& renderer, int32_t x, int32_t y, int32_t w, int32_t h,
                                             uint32_t color)
{
    std::shared_ptr<ILayer> layer = renderer.CreateLayer();
    std::shared_ptr<ISurface> surface = renderer.CreateSurface();
    // A nonzero result from Create counts as failure, as does a box under 1 pixel on either side.
    if (!layer || !surface || w < 1 || h < 1 || surface->Create(w, h, ISurface::BITS_24, 0)) return nullptr;
    {
        CSurfaceLock lock(*surface);
        // The top byte is forced on, so the box is always opaque.
        surface->Fill(color | 0xFF000000u);
        surface->Commit();
    }
    layer->SetSurface(surface);
    layer->SetLeft(x);
    layer->SetTop(y);
    return layer;
}
