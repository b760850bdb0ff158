// IDisplayObject: the interface of everything in the display tree: position, anchor, scale,
// rotation, mirroring, opacity, clip, blend mode and visibility, and the update and draw passes.
#pragma once

#include <memory>
#include <vector>

#include "display/Rect.h"

class CMatrix2D;
struct CQuad;

class IDisplayObject : public IRect {
public:
    // Bits of the dirty flags.
    enum DIRTY {
        DIRTY_MATRIX = 1,     // the world matrix must be recomputed
        DIRTY_SHAPE = 2,      // scale, rotation, mirroring, clip or the parent's linear part changed
        DIRTY_COLOR_KEY = 4,  // the content must be rebuilt for colour keying
    };
    // Blend modes.
    enum LAYER_MODE { MODE_NORMAL = 0, MODE_ADD = 1, MODE_MULTIPLY = 2, MODE_COLOR_KEY = 3, MODE_SCREEN = 4 };

    // The IRect position is the object's left and top.
    int32_t GetX() const override { return GetLeft(); }
    int32_t GetY() const override { return GetTop(); }
    virtual int32_t GetLeft() const = 0;
    virtual int32_t GetTop() const = 0;

    // A new object of the same class; with copyValues the properties are copied too.
    virtual std::shared_ptr<IDisplayObject> Clone(bool copyValues) = 0;
    virtual void Update(const CMatrix2D& parent, float parentAlpha) = 0;
    virtual void Draw(const CMatrix2D& parent, float parentAlpha) = 0;

    virtual int32_t GetAlpha() const = 0;
    virtual int32_t GetAnchorX() const = 0;
    virtual int32_t GetAnchorY() const = 0;
    // 16.16 fixed point: 65536 is 1.0.
    virtual int32_t GetXScale() const = 0;
    virtual int32_t GetYScale() const = 0;
    // Degrees clockwise, in (-360, 360).
    virtual int32_t GetRotate() const = 0;
    virtual bool GetReverseX() const = 0;
    virtual bool GetReverseY() const = 0;
    // All zero means the whole content.
    virtual CRect GetClip() const = 0;
    virtual int32_t GetLayerMode() const = 0;
    virtual bool GetVisible() const = 0;
    virtual int32_t GetDirtyFlags() const = 0;

    virtual void SetLeft(int32_t v) = 0;
    virtual void SetTop(int32_t v) = 0;
    virtual void SetAlpha(int32_t v) = 0;
    virtual void SetAnchorX(int32_t v) = 0;
    virtual void SetAnchorY(int32_t v) = 0;
    virtual void SetXScale(int32_t v) = 0;
    virtual void SetYScale(int32_t v) = 0;
    virtual void SetRotate(int32_t v) = 0;
    virtual void SetReverseX(bool v) = 0;
    virtual void SetReverseY(bool v) = 0;
    virtual void SetClip(const CRect& v) = 0;
    virtual void SetLayerMode(int32_t v) = 0;
    virtual void SetVisible(bool v) = 0;

    // Adds the screen quadrilateral of this object (of a container: of its children) to out.
    // m is the parent's matrix, or the object's own matrix when mIsOwn is set.
    virtual void CollectBounds(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn) = 0;
};
