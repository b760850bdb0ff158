// CTextLayer layout and traversal: the lazy layout of lines, blocks and characters with the
// pivot of the whole-text transform, the update and draw visits, and the click-wait glyph.
#include "text/TextLayer.h"

#include <algorithm>

#include "display/ChangeSignal.h"
#include "display/ILayer.h"

namespace {

// Visits an attached object placed at (x, y) of its holder.
void VisitAttached(IDisplayObject& object, const CMatrix2D& world, int32_t x, int32_t y, float alpha, bool draw)
{
    // The world matrix is copied and moved by the offset, so the object's own left and top are not
    // changed.
    CMatrix2D at(world);
    at.Translate(static_cast<float>(x), static_cast<float>(y));
    if (draw) object.Draw(at, alpha);
    else object.Update(at, alpha);
}

// Moves a laid-out coordinate: absolutely on a reset, else by the change of its layout, so a
// value an effect is moving keeps its offset.
template <class TGet, class TSet> void Follow(int32_t& laid, int32_t value, bool reset, TGet get, TSet set)
{
    // `laid` holds the layout value last applied. Example: laid 10, new value 16, left now 13
    // after an effect moved it by 3. Without reset the left becomes 13 + 16 - 10 = 19, keeping the
    // offset of 3. With reset it becomes 16.
    if (reset) set(value);
    else if (laid != value) set(get() + value - laid);
    // Recorded even when nothing moved, so the next call measures from this layout.
    laid = value;
}

}

void CTextLayer::COneLine::COneBlock::COneChar::OnUpdate(const CMatrix2D&, float, int32_t) {}

void CTextLayer::COneLine::COneBlock::COneChar::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    // A character without a sprite draws nothing.
    if (sprite) sprite->Draw(world, alpha);
}

void CTextLayer::COneLine::COneBlock::OnUpdate(const CMatrix2D& world, float alpha, int32_t)
{
    // Ruby characters are visited before base characters, then the glyph at its offset.
    for (const auto& c : rubyChars) c->Update(world, alpha);
    for (const auto& c : baseChars) c->Update(world, alpha);
    if (attached) VisitAttached(*attached, world, attachedX, attachedY, alpha, false);
}

void CTextLayer::COneLine::COneBlock::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    for (const auto& c : rubyChars) c->Draw(world, alpha);
    for (const auto& c : baseChars) c->Draw(world, alpha);
    if (attached) VisitAttached(*attached, world, attachedX, attachedY, alpha, true);
}

void CTextLayer::COneLine::OnUpdate(const CMatrix2D& world, float alpha, int32_t)
{
    for (const auto& block : blocks) block->Update(world, alpha);
    // A glyph held by the line itself is visited at the line's origin, with no offset.
    if (attached) attached->Update(world, alpha);
}

void CTextLayer::COneLine::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    for (const auto& block : blocks) block->Draw(world, alpha);
    if (attached) attached->Draw(world, alpha);
}

void CTextLayer::OnUpdate(const CMatrix2D& world, float alpha, int32_t)
{
    // Layout is done lazily, on the first visit after anything marked it dirty.
    if (!layoutClean) UpdateLayout();
    // Leaving lines come before the current page, so the current page is drawn over them.
    for (const auto& line : leavingLines) line->Update(world, alpha);
    for (const auto& line : lines) line->Update(world, alpha);
}

void CTextLayer::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    if (!layoutClean) UpdateLayout();
    for (const auto& line : leavingLines) line->Draw(world, alpha);
    for (const auto& line : lines) line->Draw(world, alpha);
}

int32_t CTextLayer::GetTextWidth()
{
    int32_t widest = 0;
    // `lineIndex` is the last line, so this takes the widest of all lines. For the current line,
    // that is the sum of its block widths.
    for (int32_t i = 0; i <= lineIndex; ++i) widest = std::max(widest, lines[i]->width);
    return widest;
}

int32_t CTextLayer::GetTextHeight()
{
    // `y` is the top of the current line: the sum of the heights of the lines before it.
    return y + CurrentLine().height;
}

void CTextLayer::UpdateLayout()
{
    if (layoutClean) return;
    COneLine& current = CurrentLine();
    // The current line is aligned here only when it holds blocks. Finished lines keep their
    // placement.
    if (!current.blocks.empty()) FinishLine(current);

    int32_t total = 0, widest = 0;
    for (const auto& line : lines) {
        line->SetLeft(property.left);
        line->SetTop(property.top + total);
        // Vertical text turns each line about the text origin.
        line->SetAnchorX(0);
        // Example: after lines of heights 20 and 24, the third line sits at `property.top` + 44
        // with anchor y -44.
        line->SetAnchorY(-total);
        total += line->height;
        widest = std::max(widest, line->width);
    }
    const int32_t W = property.width;
    if (property.anchorCenter) {
        if (property.align == CProperty::ALIGN_LEFT) property.entireAnchorX = widest / 2;
        else if (property.align == CProperty::ALIGN_RIGHT) property.entireAnchorX = W - widest / 2;
        else property.entireAnchorX = W / 2;
        property.entireAnchorY = total / 2;
    }
    // The reset request is used by a single layout only. Later layouts move coordinates
    // relatively.
    ApplyLayout(resetValues);
    resetValues = false;
    layoutClean = true;
}

void CTextLayer::ApplyLayout(bool reset)
{
    // Block coordinates are relative to their line, so `lineTop` is taken off to reach the text
    // pivot. Example: pivot x 200 and block x 50 give anchor x 150.
    int32_t lineTop = 0;
    for (const auto& line : lines) {
        for (const auto& blockPtr : line->blocks) {
            COneBlock& block = *blockPtr;
            // The pivot of the whole text, in the block's own coordinates.
            block.SetAnchorX(property.entireAnchorX - block.x);
            block.SetAnchorY(property.entireAnchorY - lineTop - block.y);
            Follow(block.laidX, block.x, reset, [&] { return block.GetLeft(); }, [&](int32_t v) { block.SetLeft(v); });
            Follow(block.laidY, block.y, reset, [&] { return block.GetTop(); }, [&](int32_t v) { block.SetTop(v); });
            // Alpha, scale and rotation are put back only on a reset. Otherwise values an effect
            // is changing are kept.
            if (reset) {
                block.SetAlpha(block.entireAlpha);
                block.SetXScale(block.entireXScale);
                block.SetYScale(block.entireYScale);
                block.SetRotate(block.entireRotate);
            }
            for (auto* row : {&block.rubyChars, &block.baseChars}) {
                for (const auto& charPtr : *row) {
                    COneChar& c = *charPtr;
                    Follow(c.laidX, c.x, reset, [&] { return c.GetLeft(); }, [&](int32_t v) { c.SetLeft(v); });
                    Follow(c.laidY, c.y, reset, [&] { return c.GetTop(); }, [&](int32_t v) { c.SetTop(v); });
                    if (!reset) continue;
                    c.SetAlpha(c.charAlpha);
                    c.SetXScale(c.charXScale);
                    c.SetYScale(c.charYScale);
                    c.SetRotate(c.charRotate);
                }
            }
        }
        lineTop += line->height;
    }
}

void CTextLayer::SetGlyph(std::shared_ptr<IDisplayObject> glyph)
{
    // The change is signalled and every glyph on the page is removed, even when `glyph` is null. A
    // null glyph only removes.
    CChangeSignal::Raise();
    for (const auto& line : lines) {
        line->attached = nullptr;
        for (const auto& block : line->blocks) block->attached = nullptr;
    }
    if (!glyph) return;
    COneLine& line = CurrentLine();
    // On an empty current line, the line itself holds the glyph at its origin.
    if (line.blocks.empty()) {
        line.attached = std::move(glyph);
        return;
    }
    const int32_t W = property.width;
    const bool fits = property.hung ? line.width <= W : line.width + glyph->GetWidth() <= W;
    COneBlock& block = fits ? *line.blocks.back() : *line.blocks.front();
    block.attachedX = fits ? block.width : 0;
    block.attachedY = fits ? 0 : block.height;
    block.attached = std::move(glyph);
}
