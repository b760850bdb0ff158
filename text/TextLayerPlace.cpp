// CTextLayer line breaking: wrapping by width, keeping line-end prohibited blocks with what
// follows, hanging or pulling down for line-head prohibited blocks, indentation spacers,
// explicit line breaks and the alignment of a finished line.
#include "text/TextLayer.h"

#include <algorithm>

#include "display/ChangeSignal.h"

void CTextLayer::COneLine::Append(std::unique_ptr<COneBlock> block)
{
    // A line that had no blocks carries the default height: its first block sets it.
    height = blocks.empty() ? block->height : std::max(height, block->height);
    width += block->width;
    charCount += static_cast<int32_t>(block->baseChars.size());
    blocks.push_back(std::move(block));
}

std::unique_ptr<CTextLayer::COneBlock> CTextLayer::COneLine::TakeLast()
{
    // Needs at least one block. A line emptied here gets height 0.
    std::unique_ptr<COneBlock> block = std::move(blocks.back());
    blocks.pop_back();
    width -= block->width;
    charCount -= static_cast<int32_t>(block->baseChars.size());
    RecomputeHeight(0);
    return block;
}

void CTextLayer::COneLine::RecomputeHeight(int32_t emptyHeight)
{
    // An empty line takes `emptyHeight`. Otherwise its height is its tallest block.
    height = blocks.empty() ? emptyHeight : 0;
    for (const auto& block : blocks) height = std::max(height, block->height);
}

bool CTextLayer::PlaceBlock(std::unique_ptr<COneBlock> block)
{
    // True means the block did not fit on the page and was dropped. False means it was placed.
    return Place(std::move(block));
}

bool CTextLayer::Place(std::unique_ptr<COneBlock> block)
{
    layoutClean = false;
    CChangeSignal::Raise();
    const int32_t W = property.width;
    const int32_t H = property.height;
    COneLine* line = &CurrentLine();

    // The block would pass the width, so it wraps to a new line.
    if (line->width + block->width > W) {
        // The blocks that must not end a line go down with the block.
        std::vector<std::unique_ptr<COneBlock>> kept;
        // At least one block always stays on the line. `kept` keeps the blocks' original order,
        // because each one taken is inserted at the front.
        while (line->blocks.size() >= 2 && (line->blocks.back()->flags & COneBlock::FOOT_PROHIBITED))
            kept.insert(kept.begin(), line->TakeLast());
        int32_t below = block->height;
        for (const auto& k : kept) below = std::max(below, k->height);
        if (y + (line->blocks.empty() ? property.BlockHeight() : line->height) + below > H) {
            // No room for another line: the page stays as it was.
            for (auto& k : kept) line->Append(std::move(k));
            return true;
        }
        StartNextLine();
        if (!indentStack.empty()) {
            // An indent that leaves no room for the block is closed, with its expected closer, so
            // the new line starts at the left edge.
            if (indentStack.back() + block->width > W) {
                indentStack.pop_back();
                if (!expectedClosers.empty()) expectedClosers.pop_back();
            } else {
                AddIndentSpacer(CurrentLine());
            }
        }
        // The kept blocks are placed before the block, and each may wrap again.
        for (auto& k : kept) Place(std::move(k));
        return Place(std::move(block));
    }

    // Even a block that fits the width is refused once it would pass the page height.
    if (y + block->height > H) return true;

    // True when the current line is empty or holds nothing but the indent spacer.
    const bool onlySpacer = line->blocks.empty() ||
                            (line->blocks.size() == 1 && line->blocks[0]->IsEmpty() && !indentStack.empty());
    if (lineIndex > 0 && (block->flags & COneBlock::HEAD_PROHIBITED) && onlySpacer) {
        COneLine& previous = *lines[lineIndex - 1];
        const int32_t before = previous.height;
        // With hanging, a line-head prohibited block joins the previous line, even past the width,
        // and `y` follows that line's change in height.
        if (property.hung && !rewrapGuard && !previous.blocks.empty() && previous.width <= W) {
            previous.Append(std::move(block));
            FinishLine(previous);
            y += previous.height - before;
            return false;
        }
        // Otherwise the previous line's last block comes down first. The guard stops the recursive
        // Place calls from hanging again. The previous line must keep at least one block.
        if (previous.blocks.size() > 1) {
            rewrapGuard = true;
            std::unique_ptr<COneBlock> last = previous.TakeLast();
            FinishLine(previous);
            y += previous.height - before;
            Place(std::move(last));
            return Place(std::move(block));
        }
    }
    // Any ordinary placement lifts the guard.
    rewrapGuard = false;
    line->Append(std::move(block));
    return false;
}

void CTextLayer::StartNextLine()
{
    COneLine& line = CurrentLine();
    FinishLine(line);
    // `y` advances by the finished line's height, after alignment has settled it.
    y += line.height;
    lines.push_back(CreateLine());
    lineIndex = static_cast<int32_t>(lines.size()) - 1;
}

void CTextLayer::AddIndentSpacer(COneLine& line)
{
    auto spacer = std::make_unique<COneBlock>();
    // Needs an open indent. The spacer is as wide as the innermost indent. It takes the whole-text
    // values so a reset treats it like any other block.
    spacer->width = indentStack.back();
    spacer->height = property.BlockHeight();
    spacer->entireAlpha = property.entireAlpha;
    spacer->entireXScale = property.entireXScale;
    spacer->entireYScale = property.entireYScale;
    spacer->entireRotate = property.entireRotate;
    spacer->style = property.style;
    line.Append(std::move(spacer));
}

void CTextLayer::NewLine()
{
    layoutClean = false;
    newlinePending = true;
    CChangeSignal::Raise();
    StartNextLine();
    if (!indentStack.empty()) AddIndentSpacer(CurrentLine());
}

void CTextLayer::FinishLine(COneLine& line)
{
    const int32_t W = property.width;
    const size_t count = line.blocks.size();
    int32_t align = property.align;
    // Equalizing needs two or more blocks. With fewer, the line is laid left.
    if (align == CProperty::ALIGN_EQUALIZE && count < 2) align = CProperty::ALIGN_LEFT;
    if (align == CProperty::ALIGN_EQUALIZE) {
        const double gap = static_cast<double>(W - line.width) / static_cast<double>(count - 1);
        double position = 0;
        for (const auto& block : line.blocks) {
            block->x = static_cast<int32_t>(position);
            position += block->width + gap;
        }
    } else {
        int32_t x = 0;
        if (align == CProperty::ALIGN_CENTER) x = (W - line.width) / 2;
        else if (align == CProperty::ALIGN_RIGHT) x = W - line.width;
        for (const auto& block : line.blocks) {
            block->x = x;
            x += block->width;
        }
    }
    // Blocks are aligned to the bottom of the line. An empty line takes the default block height.
    if (line.blocks.empty()) line.height = property.BlockHeight();
    for (const auto& block : line.blocks) block->y = line.height - block->height;
    if (property.vertical) line.SetRotate(90);
}
