// Point, size and rectangle interfaces shared by display objects and rectangles, and the
// integer point. Coordinates are game pixels, x to the right and y downwards.
#pragma once

#include <cstdint>

class IPoint {
public:
    virtual ~IPoint() = default;
    virtual int32_t GetX() const = 0;
    virtual int32_t GetY() const = 0;
};

class ISize {
public:
    virtual ~ISize() = default;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
};

// Right and bottom are inclusive: right = x + width - 1.
class IRect : public IPoint, public ISize {
public:
    virtual int32_t GetRight() const = 0;
    virtual int32_t GetBottom() const = 0;
};

class CPoint : public IPoint {
public:
    CPoint() = default;
    CPoint(int32_t x, int32_t y) : x(x), y(y) {}

    int32_t GetX() const override { return x; }
    int32_t GetY() const override { return y; }
    virtual void SetX(int32_t v) { x = v; }
    virtual void SetY(int32_t v) { y = v; }

    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }

private:
    int32_t x = 0;
    int32_t y = 0;
};
