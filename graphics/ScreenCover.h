// The parts of the screen that one opaque draw through a mask replaces whole, row by row, so the
// draws under it need not be composed there (a rule transition hides the old picture this way).
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/Blend.h"

class ISurface;

class CScreenCover {
public:
    // The groups of four pixels of `rect` that BlendMasked copies from `source` without reading
    // the screen (all four mask bytes 255), joined into runs of at least `minimumRun` pixels.
    // Nothing is covered unless `source` is BITS_24 and `rect` lies inside it (then BlendMasked
    // groups its pixels from the rectangle's left edge as here).
    void Build(ISurface& source, ISurface& mask, const CBlitRect& rect, int minimumRun);
    // The same for the mask a rule gives: its levels 0 to `fullLevel` (CRuleRows::FullLevel)
    // stand for mask bytes of 255.
    void BuildFromRule(ISurface& source, ISurface& rule, int fullLevel, const CBlitRect& rect, int minimumRun);

    // Calls visit(x, y, width, height) for the parts of [left, right) x [firstRow, endRow)
    // outside the covered runs: whole bands of rows where no row has a run, row pieces elsewhere.
    template <class TVisit>
    void ForEachUncovered(int left, int firstRow, int right, int endRow, TVisit&& visit) const;

private:
    // `full` -1: a mask; 0 to 255: a rule's last level of 255. A negative `minimumRun` covers nothing.
    void Build(ISurface& source, ISurface& mask, int full, const CBlitRect& rect, int minimumRun);
    bool HasRuns(int y) const { return y >= top && y < top + rows && rowFirst[y - top] != rowFirst[y - top + 1]; }

    int top = 0, rows = 0;
    std::vector<uint32_t> rowFirst;             // runs of row top + i: rowFirst[i] to rowFirst[i + 1]
    std::vector<std::pair<int, int>> runs;      // screen columns [first, second), left to right
};

template <class TVisit>
void CScreenCover::ForEachUncovered(int left, int firstRow, int right, int endRow, TVisit&& visit) const
{
    if (right <= left) return;
    int y = firstRow;
    while (y < endRow) {
        if (!HasRuns(y)) {
            int end = y + 1;
            while (end < endRow && !HasRuns(end)) ++end;
            visit(left, y, right - left, end - y);
            y = end;
            continue;
        }
        int x = left;
        for (uint32_t i = rowFirst[y - top]; i < rowFirst[y - top + 1] && x < right; ++i) {
            const auto [first, last] = runs[i];
            if (first > x) visit(x, y, std::min(first, right) - x, 1);
            x = std::max(x, last);
        }
        if (x < right) visit(x, y, right - x, 1);
        ++y;
    }
}
