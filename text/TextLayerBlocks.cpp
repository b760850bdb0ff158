// CTextLayer's factories: a block's prohibition and bracket flags, its base and ruby characters
// with ruby spread over the wider row, and a character with its glyph sprite.
#include "text/TextLayer.h"

#include "base/Charset.h"
#include "display/ILayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "text/FontRenderer.h"

namespace {

// Puts characters one after another from x = 0.
void Sequence(std::vector<std::unique_ptr<CTextLayer::COneChar>>& chars)
{
    int32_t x = 0;
    for (const auto& c : chars) {
        c->x = x;
        x += c->advance;
    }
}

// Spreads characters over a wider row: equal gaps before, between and after them.
void Spread(std::vector<std::unique_ptr<CTextLayer::COneChar>>& chars, int32_t narrow, int32_t wide)
{
    // For example, narrow 24 and wide 48 over two characters of advance 12 give a gap of 8: x = 8
    // and 28, ending at 40 with 8 to spare.
    const double gap = static_cast<double>(wide - narrow) / static_cast<double>(chars.size() + 1);
    double position = gap;
    for (const auto& c : chars) {
        // Fractions are truncated per character, not accumulated.
        c->x = static_cast<int32_t>(position);
        position += c->advance + gap;
    }
}

}

std::unique_ptr<CTextLayer::COneLine> CTextLayer::CreateLine()
{
    return std::make_unique<COneLine>();
}

std::unique_ptr<CTextLayer::COneBlock> CTextLayer::CreateBlock(const std::string& base, const std::string& ruby)
{
    auto block = std::make_unique<COneBlock>();
    // The block keeps these values; later SetProperty calls do not change printed blocks.
    block->entireAlpha = property.entireAlpha;
    block->entireXScale = property.entireXScale;
    block->entireYScale = property.entireYScale;
    block->entireRotate = property.entireRotate;
    block->style = property.style;

    // Prohibition and bracket flags only apply when the whole base is exactly one character.
    const bool single = !base.empty() && CCharset::CharLength(charsetMode, base.data(), base.size()) == base.size();
    if (single) {
        // The first block after a line break gets no prohibition flags.
        if (!newlinePending) {
            if (headSet.count(base)) block->flags |= COneBlock::HEAD_PROHIBITED;
            if (footSet.count(base)) block->flags |= COneBlock::FOOT_PROHIBITED;
        }
        if (brackets.count(base)) block->flags |= COneBlock::OPENS_BRACKET;
        else if (!expectedClosers.empty() && expectedClosers.back() == base) block->flags |= COneBlock::CLOSES_BRACKET;
    }
    // Cleared after every block, flagged or not.
    newlinePending = false;

    int32_t baseWidth = 0, rubyWidth = 0;
    if (property.size != 0 && !base.empty()) {
        SelectFont(property.face, property.size);
        baseWidth = MakeChars(base, false, block->baseChars);
    }
    if (property.rubySize != 0 && !ruby.empty()) {
        SelectFont(property.rubyFace, property.rubySize);
        rubyWidth = MakeChars(ruby, true, block->rubyChars);
    }
    // The kerning after the last character takes no room.
    const int32_t baseEffective = block->baseChars.empty() ? 0 : baseWidth - property.kerning;
    const int32_t rubyEffective = block->rubyChars.empty() ? 0 : rubyWidth - property.rubyKerning;
    // For example, a base of advance 24 under three ruby glyphs of width 8 with ruby kerning 2
    // gives ruby width 30 and effective 28, so the block is 30 wide and the base moves to x = 2.
    if (rubyEffective > baseEffective) {
        block->width = rubyWidth;
        Sequence(block->rubyChars);
        Spread(block->baseChars, baseEffective, rubyEffective);
    } else {
        block->width = baseWidth;
        Sequence(block->baseChars);
        // Rows of equal effective width are both set from x = 0.
        if (baseEffective > rubyEffective) Spread(block->rubyChars, rubyEffective, baseEffective);
        else Sequence(block->rubyChars);
    }

    block->height = property.BlockHeight();
    // The ruby row sits at spaceTop; the base row goes below it and spaceMiddle, shifted by half
    // the extra height shadow (2) and outline (4) add.
    int32_t baseY = property.rubySize + property.spaceTop + property.spaceMiddle;
    if (property.Has(CProperty::STYLE_SHADOW)) baseY += 1;
    if (property.Has(CProperty::STYLE_OUTLINE)) baseY += 2;
    for (const auto& c : block->baseChars) c->y = baseY;
    for (const auto& c : block->rubyChars) c->y = property.spaceTop;
    return block;
}

void CTextLayer::SelectFont(const std::string& face, int size)
{
    if (!fontRenderer) return;
    const bool bold = property.Has(CProperty::STYLE_BOLD);
    const bool italic = property.Has(CProperty::STYLE_ITALIC);
    const bool underline = property.Has(CProperty::STYLE_UNDERLINE);
    const bool strikeout = property.Has(CProperty::STYLE_STRIKEOUT);
    // SetFont is called only when some setting differs from the renderer's current font.
    if (fontRenderer->GetFace() != face || fontRenderer->GetSize() != size || fontRenderer->IsBold() != bold ||
        fontRenderer->IsItalic() != italic || fontRenderer->IsUnderline() != underline ||
        fontRenderer->IsStrikeout() != strikeout)
        fontRenderer->SetFont(face, 128, size, bold, italic, underline, strikeout);
    // Shadow and outline are set on every call, since SetFont is skipped when the font matches.
    fontRenderer->SetShadow(property.Has(CProperty::STYLE_SHADOW));
    fontRenderer->SetOutline(property.Has(CProperty::STYLE_OUTLINE));
}

int32_t CTextLayer::MakeChars(const std::string& text, bool isRuby, std::vector<std::unique_ptr<COneChar>>& out)
{
    int32_t width = 0;
    const char* p = text.c_str();
    const char* end = p + text.size();
    // Stops at an embedded NUL as well as at the end.
    while (p < end && *p) {
        // Without a font renderer the code is the raw byte.
        const int code = fontRenderer ? fontRenderer->GetCharCode(p) : static_cast<unsigned char>(*p);
        std::unique_ptr<COneChar> c = CreateChar(code, isRuby);
        width += c->advance;
        out.push_back(std::move(c));
        // Steps by the character's byte length in the layer's charset.
        p += CCharset::CharLength(charsetMode, p, static_cast<size_t>(end - p));
    }
    return width;
}

std::unique_ptr<CTextLayer::COneChar> CTextLayer::CreateChar(int code, bool isRuby)
{
    auto c = std::make_unique<COneChar>();
    FillChar(*c, code, isRuby);
    return c;
}

void CTextLayer::FillChar(COneChar& made, int code, bool isRuby)
{
    COneChar* c = &made;
    // Every character, ruby included, takes the next number and raises the layer's count.
    c->number = characterCount++;
    c->code = code;
    c->isRuby = isRuby;
    c->charAlpha = property.alpha;
    c->charXScale = property.xScale;
    c->charYScale = property.yScale;
    c->charRotate = property.rotate;
    c->SetAlpha(c->charAlpha);
    c->SetXScale(c->charXScale);
    c->SetYScale(c->charYScale);
    c->SetRotate(c->charRotate);
    // Without a font renderer or a glyph the character keeps advance 0 and has no sprite.
    if (!fontRenderer) return;
    const CFontRenderer::CClippedSurface glyph =
        fontRenderer->RenderGlyph(code, property.color, property.shadowColor, property.outlineColor);
    if (glyph.IsEmpty()) return;
    const int32_t w = glyph.rect.GetWidth(), h = glyph.rect.GetHeight();
    // The advance includes the kerning, which CreateBlock removes again for the last character of
    // a row.
    c->advance = w + (isRuby ? property.rubyKerning : property.kerning);
    // Scales and rotation of the character turn the glyph about its centre.
    c->SetAnchorX(w / 2);
    c->SetAnchorY(h / 2);
    if (!renderer) return;
    // The sprite shares the character's centre anchor, so both turn about the same point.
    c->sprite = renderer->CreateLayer();
    if (!c->sprite) return;
    c->sprite->SetSurface(glyph.surface);
    c->sprite->SetClip(glyph.rect);
    c->sprite->SetLayerMode(property.layerMode);
    c->sprite->SetAnchorX(w / 2);
    c->sprite->SetAnchorY(h / 2);
}
