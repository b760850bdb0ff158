// Rectangles (both construction forms, moving and resizing setters) and the affine matrix
// (operation order, clockwise rotation with exact zeros, inversion, tolerant comparison).
#include <gtest/gtest.h>

#include <functional>

#include "display/Matrix2D.h"
#include "display/Rect.h"

// The five-argument form with false takes right and bottom instead of width and height; edges are
// inclusive, so right = 10 + 5 − 1 = 14 and bottom = 20 + 3 − 1 = 22, and area is 5 × 3 = 15.
TEST(Rect, BothConstructionFormsDescribeOneRectangle)
{
    const CRect sized(10, 20, 5, 3);
    const CRect edged(10, 20, 14, 22, false);
    EXPECT_EQ(sized, edged);
    EXPECT_EQ(edged.GetWidth(), 5);
    EXPECT_EQ(edged.GetHeight(), 3);
    EXPECT_EQ(sized.GetRight(), 14);
    EXPECT_EQ(sized.GetBottom(), 22);
    EXPECT_EQ(sized.GetArea(), 15);
    EXPECT_FALSE(CRect(0, 0, 1, 1) == CRect(0, 0, 2, 1));
    const CRect zero;
    EXPECT_EQ(zero.GetX() | zero.GetWidth() | zero.GetRight() | zero.GetBottom(), 0);
}

// With true the rectangle moves and keeps its size; without it only that edge moves and the
// opposite edge stays. From (10, 20, 5, 3): SetX(12) keeps right 14 so width becomes 14 − 12 + 1 =
// 3, and SetRight(20, true) moves x to 20 − 5 + 1 = 16.
TEST(Rect, SettersMoveTheRectangleOrOneEdge)
{
    struct Case {
        const char* what;
        std::function<void(CRect&)> apply;
        int32_t x, y, width, height, right, bottom;
    };
    const Case cases[] = {
        {"SetX keep", [](CRect& r) { r.SetX(12, true); }, 12, 20, 5, 3, 16, 22},
        {"SetX edge", [](CRect& r) { r.SetX(12); }, 12, 20, 3, 3, 14, 22},
        {"SetY keep", [](CRect& r) { r.SetY(18, true); }, 10, 18, 5, 3, 14, 20},
        {"SetY edge", [](CRect& r) { r.SetY(18); }, 10, 18, 5, 5, 14, 22},
        {"SetRight keep", [](CRect& r) { r.SetRight(20, true); }, 16, 20, 5, 3, 20, 22},
        {"SetRight edge", [](CRect& r) { r.SetRight(20); }, 10, 20, 11, 3, 20, 22},
        {"SetBottom keep", [](CRect& r) { r.SetBottom(30, true); }, 10, 28, 5, 3, 14, 30},
        {"SetBottom edge", [](CRect& r) { r.SetBottom(30); }, 10, 20, 5, 11, 14, 30},
        {"SetWidth", [](CRect& r) { r.SetWidth(8); }, 10, 20, 8, 3, 17, 22},
        {"SetHeight", [](CRect& r) { r.SetHeight(1); }, 10, 20, 5, 1, 14, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRect r(10, 20, 5, 3);
        c.apply(r);
        EXPECT_EQ(r.GetX(), c.x);
        EXPECT_EQ(r.GetY(), c.y);
        EXPECT_EQ(r.GetWidth(), c.width);
        EXPECT_EQ(r.GetHeight(), c.height);
        EXPECT_EQ(r.GetRight(), c.right);
        EXPECT_EQ(r.GetBottom(), c.bottom);
    }
}

// Each call multiplies on the right, so the last one, Scale, acts first on a point and Translate
// last.
TEST(Matrix2D, LaterOperationsApplyFirstAndRotationIsClockwise)
{
    CMatrix2D m;
    m.Translate(10, 20);
    m.Rotate(3.1415927f / 2);
    m.Scale(2, 3);
    // (1, 1) scales to (2, 3), turns clockwise to (-3, 2), moves to (7, 22).
    const CPointF p = m.TransformPoint(1, 1);
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 22);
    // A right angle leaves exact zeros, so the matrix is recognised as axis-aligned.
    EXPECT_EQ(m.a, 0.0f);
    EXPECT_EQ(m.d, 0.0f);
    // True once the matrix rotates or scales, false for a pure translation.
    EXPECT_TRUE(m.HasLinearPart());
    CMatrix2D moved;
    moved.Translate(3, 4);
    EXPECT_FALSE(moved.HasLinearPart());
}

// CMatrix2D(m, true) builds the inverse; the round trip is checked to 1e-4 because
// single-precision rounding builds up through rotation and scaling.
TEST(Matrix2D, InversionUndoesTheMatrixAndLeavesSingularOnesAlone)
{
    CMatrix2D m;
    m.Translate(5, -3);
    m.Rotate(0.3f);
    m.Scale(2, 0.5f);
    const CMatrix2D inverse(m, true);
    const CPointF there = m.TransformPoint(7, 11);
    const CPointF back = inverse.TransformPoint(there.x, there.y);
    EXPECT_NEAR(back.x, 7, 1e-4);
    EXPECT_NEAR(back.y, 11, 1e-4);
    CMatrix2D inverted(m);
    inverted.Invert();
    // Equals is tolerant, so the constructor and Invert must agree only up to rounding.
    EXPECT_TRUE(inverted.Equals(inverse));

    CMatrix2D singular;
    singular.Translate(4, 4);
    // A zero x scale makes the determinant zero, so no inverse exists and Invert must leave every
    // element, the translation included, as it was.
    singular.Scale(0, 1);
    const CMatrix2D before(singular);
    singular.Invert();
    EXPECT_TRUE(singular.Equals(before));
    EXPECT_EQ(singular.tx, 4.0f);
}

// A difference of 1e-7 counts as equal but 1e-6 does not; EqualsLinear ignores the translation, so
// moved still matches while a 1e-6 change in b does not.
TEST(Matrix2D, ComparisonToleratesOnlyRoundingNoise)
{
    CMatrix2D m, near, moved, turned;
    near.tx = 1e-7f;
    moved.tx = 1e-6f;
    turned.b = 1e-6f;
    EXPECT_TRUE(m.Equals(near));
    EXPECT_FALSE(m.Equals(moved));
    EXPECT_TRUE(m.EqualsLinear(moved));
    EXPECT_FALSE(m.EqualsLinear(turned));
}
