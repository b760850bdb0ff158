// CDisplayObject: the common implementation of display objects. It keeps the properties and
// dirty flags, composes the world matrix and runs the shared visit of the update and draw
// passes; subclasses do their work in OnUpdate and OnDraw.
#pragma once

#include "display/IDisplayObject.h"
#include "display/Matrix2D.h"

class CDisplayObject : public virtual IDisplayObject {
public:
    CDisplayObject() = default;
    CDisplayObject(const CDisplayObject&) = default;
    CDisplayObject& operator=(const CDisplayObject&) = default;

    int32_t GetLeft() const override { return left; }
    int32_t GetTop() const override { return top; }
    // A plain display object has no size.
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }
    int32_t GetRight() const override { return 0; }
    int32_t GetBottom() const override { return 0; }

    std::shared_ptr<IDisplayObject> Clone(bool copyValues) override;
    void Update(const CMatrix2D& parent, float parentAlpha) override { Traverse(parent, parentAlpha, false); }
    void Draw(const CMatrix2D& parent, float parentAlpha) override { Traverse(parent, parentAlpha, true); }

    int32_t GetAlpha() const override { return alpha; }
    int32_t GetAnchorX() const override { return anchorX; }
    int32_t GetAnchorY() const override { return anchorY; }
    int32_t GetXScale() const override { return xScale; }
    int32_t GetYScale() const override { return yScale; }
    int32_t GetRotate() const override { return rotate; }
    bool GetReverseX() const override { return reverseX; }
    bool GetReverseY() const override { return reverseY; }
    CRect GetClip() const override { return clip; }
    int32_t GetLayerMode() const override { return layerMode; }
    bool GetVisible() const override { return visible; }
    int32_t GetDirtyFlags() const override { return dirtyFlags; }

    // Setters raise dirty bits and the change signal only when the value really changes.
    void SetLeft(int32_t v) override;
    void SetTop(int32_t v) override;
    void SetAlpha(int32_t v) override;
    void SetAnchorX(int32_t v) override;
    void SetAnchorY(int32_t v) override;
    void SetXScale(int32_t v) override;
    void SetYScale(int32_t v) override;
    void SetRotate(int32_t v) override;
    void SetReverseX(bool v) override;
    void SetReverseY(bool v) override;
    void SetClip(const CRect& v) override;
    void SetLayerMode(int32_t v) override;
    void SetVisible(bool v) override;

    void CollectBounds(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn) override;

    // Multiplies m by the local transform: position, anchor, rotation, scale, mirroring.
    virtual void ApplyLocalTransform(CMatrix2D& m) const;
    // The visit shared by Update (draw false) and Draw (draw true).
    virtual void Traverse(const CMatrix2D& parent, float parentAlpha, bool draw);
    // world = parent matrix x local transform; clears DIRTY_MATRIX.
    virtual void RecomputeWorldMatrix();

    // The subclass's work in each pass; alpha is the effective opacity (0 to 255 as float).
    virtual void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags);
    virtual void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags);

    const CMatrix2D& GetWorldMatrix() const { return world; }

protected:

    void AddDirtyFlags(int32_t bits) { dirtyFlags |= bits; }
    void ClearDirtyFlags(int32_t bits) { dirtyFlags &= ~bits; }
    // Mutable for subclasses that adjust the matrix within a frame (dragging).
    CMatrix2D& WorldMatrix() { return world; }

private:
    // Stores v in field and raises bits when it differs.
    template <class T> void Change(T& field, T v, int32_t bits);

    int32_t left = 0;
    int32_t top = 0;
    int32_t alpha = 255;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    int32_t xScale = 65536;
    int32_t yScale = 65536;
    int32_t rotate = 0;
    bool reverseX = false;
    bool reverseY = false;
    CRect clip;
    int32_t layerMode = MODE_NORMAL;
    bool visible = true;
    int32_t dirtyFlags = DIRTY_MATRIX | DIRTY_SHAPE;
    CMatrix2D world;
    CMatrix2D parentMatrix;
};
