// CRect: an integer rectangle that keeps x, y, width, height and the inclusive right and
// bottom edges consistent, with setters that either move the rectangle or move one edge.
#pragma once

#include "display/Geometry.h"

class CRect : public IRect {
public:
    CRect() = default;
    // sizeForm: (x, y, width, height); otherwise (x, y, right, bottom).
    CRect(int32_t x, int32_t y, int32_t third, int32_t fourth, bool sizeForm = true);

    int32_t GetX() const override { return x; }
    int32_t GetY() const override { return y; }
    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }
    int32_t GetRight() const override { return right; }
    int32_t GetBottom() const override { return bottom; }
    virtual int32_t GetArea() const { return static_cast<int32_t>(int64_t{width} * height); }

    // keepSize: move the whole rectangle; otherwise move that edge only and resize.
    virtual void SetX(int32_t v, bool keepSize);
    virtual void SetX(int32_t v) { SetX(v, false); }
    virtual void SetY(int32_t v, bool keepSize);
    virtual void SetY(int32_t v) { SetY(v, false); }
    virtual void SetRight(int32_t v, bool keepSize);
    virtual void SetRight(int32_t v) { SetRight(v, false); }
    virtual void SetBottom(int32_t v, bool keepSize);
    virtual void SetBottom(int32_t v) { SetBottom(v, false); }
    // Keep x and y; right and bottom follow.
    virtual void SetWidth(int32_t v);
    virtual void SetHeight(int32_t v);

    // Equal edges; width and height follow from them.
    bool operator==(const CRect& other) const
    {
        return x == other.x && y == other.y && right == other.right && bottom == other.bottom;
    }

private:
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
