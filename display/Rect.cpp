// CRect edge arithmetic. Sums are taken in 64 bits and wrapped back to 32, so extreme values
// from scripts never overflow a signed int.
#include "display/Rect.h"

namespace {

// a + b - 1, the inclusive far edge of a span starting at a with length b.
int32_t FarEdge(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} + b - 1); }
// The length of a span from a to the inclusive edge b, or the start of a span of length b
// ending at a: both are b - a + 1.
int32_t Span(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{b} - a + 1); }

}

CRect::CRect(int32_t x, int32_t y, int32_t third, int32_t fourth, bool sizeForm) : x(x), y(y)
{
    if (sizeForm) {
        SetWidth(third);
        SetHeight(fourth);
    } else {
        SetRight(third, false);
        SetBottom(fourth, false);
    }
}

void CRect::SetX(int32_t v, bool keepSize)
{
    x = v;
    if (keepSize) right = FarEdge(x, width);
    else width = Span(x, right);
}

void CRect::SetY(int32_t v, bool keepSize)
{
    y = v;
    if (keepSize) bottom = FarEdge(y, height);
    else height = Span(y, bottom);
}

void CRect::SetRight(int32_t v, bool keepSize)
{
    right = v;
    if (keepSize) x = Span(width, v);
    else width = Span(x, v);
}

void CRect::SetBottom(int32_t v, bool keepSize)
{
    bottom = v;
    if (keepSize) y = Span(height, v);
    else height = Span(y, v);
}

void CRect::SetWidth(int32_t v)
{
    width = v;
    right = FarEdge(x, v);
}

void CRect::SetHeight(int32_t v)
{
    height = v;
    bottom = FarEdge(y, v);
}
