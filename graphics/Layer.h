// CLayer: the software image layer. It shows one surface through an optional clip rectangle
// and 8-bit mask with the display properties of its display object, resamples the image
// through its world matrix into a cached surface only when the shape changes, blends that
// onto the renderer's render target, answers hit tests against its pixels and runs the six
// pointer events and dragging.
#pragma once

#include <memory>

#include "display/DisplayObject.h"
#include "display/ILayer.h"
#include "display/Rect.h"

class IGraphicsRenderer;

class CLayer : public ILayer, public CDisplayObject {
public:
    explicit CLayer(std::shared_ptr<IGraphicsRenderer> renderer);

    // Size: the clip rectangle's when it has one, else the image's; 0 without an image.
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetRight() const override { return GetLeft() + GetWidth() - 1; }
    int32_t GetBottom() const override { return GetTop() + GetHeight() - 1; }
    // A new layer of the same class and renderer; with copyValues every field is copied
    // (image, mask and cached image shared, handlers copied).
    std::shared_ptr<IDisplayObject> Clone(bool copyValues) override;

    // ILayer.
    std::shared_ptr<ISurface> GetSurface() const override { return image; }
    // A rule mask is brought up to its position first (it is made only when read).
    std::shared_ptr<ISurface> GetMask() const override;
    int32_t GetColorKey() const override { return colorKey; }
    int32_t GetClickableThreshold() const override { return clickableThreshold; }
    bool IsDraggable() const override { return draggable; }
    CCallback GetEventHandler(EVENT_TYPE type) const override;
    bool IsEventEnabled(EVENT_TYPE type) const override;
    void SetSurface(std::shared_ptr<ISurface> surface) override;
    void SetMask(std::shared_ptr<ISurface> surface) override;
    void SetColorKey(int32_t key) override;
    void SetClickableThreshold(int32_t threshold) override { clickableThreshold = threshold; }
    void SetDraggable(bool value) override { draggable = value; }
    void SetEventHandler(EVENT_TYPE type, CCallback handler) override;
    void SetEventEnabled(EVENT_TYPE type, bool enabled) override;
    void BeginDrag() override;

    // Masks the layer for a rule transition: `mask` (the image's size, BITS_8 or BITS_32) is
    // made from `rule` (BITS_8, the same size) at that position and vague width (see
    // BuildRuleMask) and becomes the layer's mask. Called again each time the position moves.
    // The mask's pixels are made only when something reads them: drawn straight onto the
    // screen, the layer works the mask out from the rule as it blends.
    virtual void SetRuleMask(const std::shared_ptr<ISurface>& rule, const std::shared_ptr<ISurface>& mask, int position,
                             int vague);
    // The resampled image drawn last (or the image itself when no resampling was needed).
    virtual std::shared_ptr<ISurface> GetCachedImage() const { return cachedImage; }
    virtual void SetRolloutHandler(CCallback handler);
    // Whether the pointer is over a pixel of the layer whose alpha reaches the threshold.
    virtual bool HitTest();
    // Rebuilds the cached image and the destination rectangle when the shape changed.
    virtual void PrepareCachedImage(const CMatrix2D& world, int32_t dirtyFlags, bool smooth);

    // CDisplayObject: the inverse matrix follows the world matrix; the update pass runs the
    // pointer events, the draw pass blends the cached image.
    void RecomputeWorldMatrix() override;
    void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

    const CRect& GetDestinationRect() const { return destination; }
    bool WasClipped() const { return clipped; }

protected:
    // A new layer of this class for Clone (same renderer, default fields).
    virtual std::shared_ptr<CLayer> NewLayer() const;
    void CopyFieldsTo(CLayer& copy) const;
    // Calls the handler of `type` when it is set and enabled.
    void Fire(EVENT_TYPE type);
    // A handler of `type` is set and enabled.
    bool HasHandler(EVENT_TYPE type) const;
    const std::shared_ptr<IGraphicsRenderer>& Renderer() const { return renderer; }
    const CMatrix2D& InverseMatrix() const { return inverse; }
    // Mask formats SetMask accepts (ISurface::PIXEL_BITS); the software layer takes BITS_8 only.
    virtual bool AcceptsMaskFormat(int bits) const;
    // The mask when it still fits the image (accepted format, same size, colour image); a mask
    // or image recreated since SetMask with another size or format is ignored, never read past.
    std::shared_ptr<ISurface> UsableMask() const;
    // UsableMask's test alone: a rule mask is not brought up to date.
    bool MaskFits() const;
    // A layer under a rule mask, unscaled, unclipped, normal and at full opacity, is drawn
    // straight through the rule's mask onto a BITS_24 target, the mask worked out from the rule
    // as it blends: the mask changes every frame, so a masked copy of the image would be made
    // anew every frame. False when the layer is not
    // such a layer (the caller then draws the cached copy).
    bool DrawThroughMask(const CMatrix2D& world, float alpha);
    // The clip rectangle takes effect only when its width and height are both non-zero.
    bool HasClip() const;

private:
    // The step of a drag in progress: follow the pointer, then drag or drop.
    void Drag();

    std::shared_ptr<IGraphicsRenderer> renderer;
    std::shared_ptr<ISurface> image;
    std::shared_ptr<ISurface> mask;
    bool ruleMask = false;   // the mask is a rule mask (SetRuleMask), remade as it moves
    // A rule mask's rule, position and vague width, and whether the mask's pixels are still to
    // be made from them.
    std::shared_ptr<ISurface> rule;
    int rulePosition = 0;
    int ruleVague = 0;
    mutable bool ruleMaskStale = false;
    void MakeStaleRuleMask() const;
    int32_t colorKey = 0;
    int32_t clickableThreshold = 0;
    bool draggable = false;
    CCallback handlers[EVENT_COUNT];
    bool enabled[EVENT_COUNT] = {true, true, true, true, true, true};
    bool wasOver = false;
    CPoint dragStartPointer{-1, -1};
    CPoint dragStartPosition;
    CMatrix2D inverse;
    CRect destination;
    std::shared_ptr<ISurface> cachedImage;
    bool geometryChanged = false;
    bool clipped = false;
    // Raised whenever the pixels this layer shows change while its image stays the same object.
    uint64_t contentVersion = 0;
};
