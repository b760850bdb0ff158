// CDisplayObject: property setters with their dirty bits, the local transform, the visit of
// the update and draw passes, and the bounds of a sized object.
#include "display/DisplayObject.h"

#include "display/ChangeSignal.h"
#include "display/Quad.h"

namespace {

constexpr float PI = 3.1415927f;

}

std::shared_ptr<IDisplayObject> CDisplayObject::Clone(bool copyValues)
{
    return copyValues ? std::make_shared<CDisplayObject>(*this) : std::make_shared<CDisplayObject>();
}

template <class T> void CDisplayObject::Change(T& field, T v, int32_t bits)
{
    if (field == v) return;
    field = v;
    dirtyFlags |= bits;
    CChangeSignal::Raise();
}

void CDisplayObject::SetLeft(int32_t v) { Change(left, v, DIRTY_MATRIX); }
void CDisplayObject::SetTop(int32_t v) { Change(top, v, DIRTY_MATRIX); }
void CDisplayObject::SetAnchorX(int32_t v) { Change(anchorX, v, DIRTY_MATRIX); }
void CDisplayObject::SetAnchorY(int32_t v) { Change(anchorY, v, DIRTY_MATRIX); }
void CDisplayObject::SetXScale(int32_t v) { Change(xScale, v, DIRTY_MATRIX | DIRTY_SHAPE); }
void CDisplayObject::SetYScale(int32_t v) { Change(yScale, v, DIRTY_MATRIX | DIRTY_SHAPE); }
// C remainder: -90 stays -90, 450 becomes 90.
void CDisplayObject::SetRotate(int32_t v) { Change(rotate, v % 360, DIRTY_MATRIX | DIRTY_SHAPE); }
void CDisplayObject::SetReverseX(bool v) { Change(reverseX, v, DIRTY_MATRIX | DIRTY_SHAPE); }
void CDisplayObject::SetReverseY(bool v) { Change(reverseY, v, DIRTY_MATRIX | DIRTY_SHAPE); }
void CDisplayObject::SetClip(const CRect& v) { Change(clip, v, DIRTY_SHAPE); }

void CDisplayObject::SetLayerMode(int32_t v)
{
    if (layerMode == v) return;
    if (v == MODE_COLOR_KEY) dirtyFlags |= DIRTY_COLOR_KEY;
    layerMode = v;
    CChangeSignal::Raise();
}

// Opacity and visibility raise no dirty bit (nothing is recomputed), but the picture changes.
void CDisplayObject::SetAlpha(int32_t v) { Change(alpha, v, 0); }
void CDisplayObject::SetVisible(bool v) { Change(visible, v, 0); }

void CDisplayObject::ApplyLocalTransform(CMatrix2D& m) const
{
    m.Translate(static_cast<float>(left), static_cast<float>(top));
    m.Translate(static_cast<float>(anchorX), static_cast<float>(anchorY));
    m.Rotate(static_cast<float>(rotate) / 180.0f * PI);
    m.Scale(static_cast<float>(xScale) / 65536.0f, static_cast<float>(yScale) / 65536.0f);
    if (reverseX) m.Scale(-1, 1);
    if (reverseY) m.Scale(1, -1);
    m.Translate(static_cast<float>(-anchorX), static_cast<float>(-anchorY));
}

void CDisplayObject::Traverse(const CMatrix2D& parent, float parentAlpha, bool draw)
{
    // A zero or negative scale hides the object and its whole subtree.
    if (xScale < 1 || yScale < 1) return;
    int32_t flags = dirtyFlags;
    if (!parent.Equals(parentMatrix)) {
        // A parent that only moved keeps the shape; a new linear part changes it. The shape
        // bit is kept on the object until its next draw, which the update pass precedes.
        const int32_t bits = parent.EqualsLinear(parentMatrix) ? DIRTY_MATRIX : DIRTY_MATRIX | DIRTY_SHAPE;
        flags |= bits;
        dirtyFlags |= bits & DIRTY_SHAPE;
        parentMatrix = parent;
    }
    if (flags & DIRTY_MATRIX) RecomputeWorldMatrix();
    if (!visible) return;
    const float effective = static_cast<float>(alpha) * parentAlpha / 255.0f;
    if (!draw) {
        OnUpdate(world, effective, flags);
    } else if (effective >= CMatrix2D::EPSILON) {
        OnDraw(world, effective, flags);
        dirtyFlags &= ~DIRTY_SHAPE;
    }
}

void CDisplayObject::RecomputeWorldMatrix()
{
    world = parentMatrix;
    ApplyLocalTransform(world);
    dirtyFlags &= ~DIRTY_MATRIX;
}

void CDisplayObject::OnUpdate(const CMatrix2D&, float, int32_t) {}
void CDisplayObject::OnDraw(const CMatrix2D&, float, int32_t) {}

void CDisplayObject::CollectBounds(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn)
{
    const int32_t width = GetWidth(), height = GetHeight();
    if (width == 0 || height == 0) return;
    CMatrix2D own(m);
    if (!mIsOwn) ApplyLocalTransform(own);
    const float w = static_cast<float>(width - 1), h = static_cast<float>(height - 1);
    out.push_back({{own.TransformPoint(0, 0), own.TransformPoint(w, 0), own.TransformPoint(w, h),
                    own.TransformPoint(0, h)}});
}
