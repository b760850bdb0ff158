// CMatrix2D: the 2D affine matrix of display objects, mapping (x, y) to
// (a*x + b*y + tx, c*x + d*y + ty). Every modifying operation multiplies on the right, so it
// applies to coordinates before the operations already in the matrix.
#pragma once

struct CPointF {
    float x = 0;
    float y = 0;
};

class CMatrix2D {
public:
    // Components closer to 0 than this are snapped to 0; also the tolerance of Equals.
    static constexpr float EPSILON = 1.1920929e-7f;

    CMatrix2D() = default;
    CMatrix2D(const CMatrix2D& other) = default;
    // A copy, inverted when `invert` is set.
    CMatrix2D(const CMatrix2D& other, bool invert);
    CMatrix2D& operator=(const CMatrix2D& other) = default;

    void Translate(float x, float y);
    void Scale(float sx, float sy);
    // Positive angles turn clockwise on screen (y grows downwards).
    void Rotate(float radians);
    // Leaves a singular matrix unchanged.
    void Invert();

    CPointF TransformPoint(float x, float y) const;
    bool Equals(const CMatrix2D& other) const;
    bool EqualsLinear(const CMatrix2D& other) const;
    bool HasLinearPart() const;

    float a = 1, b = 0, tx = 0;
    float c = 0, d = 1, ty = 0;

private:
    void SnapToZero();
};
