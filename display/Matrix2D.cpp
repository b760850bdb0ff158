// CMatrix2D operations. Rotations by right angles leave tiny sine and cosine residues; they
// are snapped to exact zeros so such matrices compare and draw as axis-aligned.
#include "display/Matrix2D.h"

#include <cmath>
#include <initializer_list>

namespace {

// Used by Equals and EqualsLinear, so components that drift by less than EPSILON still compare
// equal.
bool Near(float x, float y) { return std::fabs(x - y) < CMatrix2D::EPSILON; }

}

// Copies first, then inverts in place; a singular source gives an unchanged copy.
CMatrix2D::CMatrix2D(const CMatrix2D& other, bool invert) : CMatrix2D(other)
{
    if (invert) Invert();
}

void CMatrix2D::Translate(float x, float y)
{
    // The offset goes through the current linear part before it is added: with a = d = 2,
    // Translate(3, 0) adds 6 to tx.
    tx += a * x + b * y;
    ty += c * x + d * y;
    SnapToZero();
}

void CMatrix2D::Scale(float sx, float sy)
{
    // Right multiplication scales columns: sx scales a and c, sy scales b and d, and tx and ty
    // stay.
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    SnapToZero();
}

void CMatrix2D::Rotate(float radians)
{
    const float s = std::sin(radians);
    const float k = std::cos(radians);
    // For the identity turned by pi/2: s = 1 and k is a tiny residue, giving a ≈ 0, b = -1, c = 1,
    // d ≈ 0; SnapToZero clears a and d, so (1, 0) maps to (0, 1), downward on screen.
    const float na = a * k + b * s, nb = b * k - a * s;
    const float nc = c * k + d * s, nd = d * k - c * s;
    a = na;
    b = nb;
    c = nc;
    d = nd;
    SnapToZero();
}

void CMatrix2D::Invert()
{
    const float det = a * d - b * c;
    // Only an exact zero is refused; a nearly singular determinant still divides.
    if (det == 0) return;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The inverse translation is the inverse linear part applied to the old offset, negated.
    const float itx = -(ia * tx + ib * ty), ity = -(ic * tx + id * ty);
    a = ia;
    b = ib;
    c = ic;
    d = id;
    tx = itx;
    ty = ity;
    SnapToZero();
}

CPointF CMatrix2D::TransformPoint(float x, float y) const
{
    return {a * x + b * y + tx, c * x + d * y + ty};
}

bool CMatrix2D::Equals(const CMatrix2D& other) const
{
    return EqualsLinear(other) && Near(tx, other.tx) && Near(ty, other.ty);
}

bool CMatrix2D::EqualsLinear(const CMatrix2D& other) const
{
    return Near(a, other.a) && Near(b, other.b) && Near(c, other.c) && Near(d, other.d);
}

// These are exact comparisons, not Near.
bool CMatrix2D::HasLinearPart() const { return a != 1 || b != 0 || c != 0 || d != 1; }

void CMatrix2D::SnapToZero()
{
    // Translation components are snapped too, so offsets below EPSILON become 0.
    for (float* v : {&a, &b, &tx, &c, &d, &ty})
        if (std::fabs(*v) < EPSILON) *v = 0;
}
