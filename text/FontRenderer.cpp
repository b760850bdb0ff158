// The font renderer: choosing the font, decoding codes and the process-wide glyph cache.
#include "text/FontRenderer.h"

#include <map>
#include <tuple>

#include "base/Charset.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"
#include "text/CharCode.h"

namespace {
// (face, text colour, shadow colour, outline colour, flags << 24 | size << 16 | code).
using CGlyphKey = std::tuple<std::string, uint32_t, uint32_t, uint32_t, uint32_t>;

// One cache for the whole process, shared by every CFontRenderer. Nothing here removes entries, so
// a glyph once made is returned for the rest of the run.
std::map<CGlyphKey, CFontRenderer::CClippedSurface>& GlyphCache()
{
    static std::map<CGlyphKey, CFontRenderer::CClippedSurface> cache;
    return cache;
}

// One atlas per size bucket (size / 8), so glyphs of similar height share pages.
std::map<int, std::shared_ptr<CFontRenderer::CAtlas>>& AtlasTable()
{
    // Keyed by size / 8, so sizes 16 to 23 share bucket 2.
    static std::map<int, std::shared_ptr<CFontRenderer::CAtlas>> table;
    return table;
}

constexpr int pageSize = 512;

// RenderGlyph allocates room for these codes but paints them only when underline or strikeout is
// on.
bool IsSpace(int code, int mode)
{
    return code == 0x20 || code == 0x3000 || (code == 0x8140 && mode == CCharset::SHIFT_JIS);
}
}

CFontRenderer::CFontRenderer(std::vector<std::shared_ptr<CFont>> chain, std::shared_ptr<IGraphicsRenderer> renderer)
    : chain(std::move(chain)), renderer(std::move(renderer))
{
}

void CFontRenderer::SetCharset(int mode)
{
    charsetMode = mode;
    // The mode is pushed to every font in the chain, so whichever font SetFont picks later decodes
    // codes the same way.
    for (const auto& font : chain)
        if (font) font->SetCharset(mode);
}

bool CFontRenderer::SetFont(const std::string& newFace, int charset, int newSize, bool bold, bool italic, bool underline,
                            bool strikeout)
{
    // Fonts are tried in chain order; the first whose Open succeeds becomes current.
    for (const auto& font : chain) {
        if (font && !font->Open(newFace, charset, newSize, bold, italic)) {
            current = font;
            face = newFace;
            size = static_cast<uint8_t>(newSize);
            SetFlag(BOLD, bold);
            SetFlag(ITALIC, italic);
            SetFlag(UNDERLINE, underline);
            SetFlag(STRIKEOUT, strikeout);
            return false;
        }
    }
    // Face, size and style keep describing the current font, so that the glyphs it draws
    // are cached under its own key.
    return true;
}

int CFontRenderer::GetCharCode(const char* text) const
{
    return CCharCode::Decode(text, charsetMode);
}

bool CFontRenderer::IsLeadByte(unsigned char b, int mode, int& follow)
{
    // `follow` is set even when `b` is not a lead byte.
    follow = CCharset::TrailByteCount(mode, b);
    return CCharset::IsLeadByte(mode, b);
}

size_t CFontRenderer::GetCachedGlyphCount()
{
    return GlyphCache().size();
}

CFontRenderer::CClippedSurface CFontRenderer::RenderGlyph(int code, uint32_t text, uint32_t shadow, uint32_t outline)
{
    if (!current || code == 0) return {};
    // For example, flags 1, size 16 and code 0x41 pack to 0x01100041. Only the low 16 bits of the
    // code are kept.
    const uint32_t packed = uint32_t{flags} << 24 | uint32_t{size} << 16 | (static_cast<uint32_t>(code) & 0xFFFF);
    CGlyphKey key(face, text, shadow, outline, packed);
    auto cached = GlyphCache().find(key);
    if (cached != GlyphCache().end()) return cached->second;

    CGlyph glyph;
    if (current->GetGlyph(code, glyph)) return {};
    const int sh = IsShadow() ? 1 : 0;
    const int ol = IsOutline() ? 1 : 0;
    // Adds 1 pixel for the shadow and 1 on each side for the outline: a 16 x 16 cell with both
    // becomes 19 x 19.
    const int width = glyph.cellWidth + sh + 2 * ol;
    const int height = glyph.cellHeight + sh + 2 * ol;
    auto& atlas = AtlasTable()[size / 8];
    if (!atlas) atlas = std::make_shared<CAtlas>(renderer, pageSize, pageSize);
    CClippedSurface result = atlas->Allocate(width, height);
    // Failures here and at GetGlyph are not cached, so the glyph is tried again on the next call.
    if (result.IsEmpty()) return {};
    // The surface lock is held only while painting.
    if (!IsSpace(code, charsetMode) || IsUnderline() || IsStrikeout()) {
        CSurfaceLock lock(*result.surface);
        Paint(glyph, *result.surface, result.rect, text, shadow, outline);
    }
    GlyphCache().emplace(std::move(key), result);
    return result;
}
