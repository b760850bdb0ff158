// CUISlider: a knob dragged along a track by the pointer, for a scenario variable such as a
// volume. The stage keeps it among its overlay objects, above the layer tree.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "display/DisplayObject.h"

class CImageLoaders;
class IGraphicsRenderer;
class ILayer;

class CUISlider : public CDisplayObject {
public:
    // Settings by name: integers, texts, and "onslide" a CSlideCallback.
    using CParameters = std::map<std::string, std::any>;
    using CSlideCallback = std::function<void(int32_t)>;

    CUISlider(std::shared_ptr<IGraphicsRenderer> renderer, std::shared_ptr<CImageLoaders> loaders);

    // Reads the place, images, value range, current value and callback; true when one is
    // missing or an image does not decode (the slider is then unusable).
    virtual bool Configure(const CParameters& parameters);
    // Follows a drag that started on the knob and reports each new value.
    void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    // The track, then the knob.
    void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

    const std::shared_ptr<ILayer>& GetBackground() const { return background; }
    const std::shared_ptr<ILayer>& GetController() const { return controller; }
    bool IsVertical() const { return vertical; }
    int32_t GetTrack() const { return track; }

private:
    bool LoadImage(const std::shared_ptr<ILayer>& layer, const std::any* name);
    // The knob's start along the axis for `value`.
    int32_t PositionOf(int64_t value) const;
    void Slide(float p);

    std::shared_ptr<IGraphicsRenderer> renderer;
    std::shared_ptr<CImageLoaders> imageLoaders;
    bool vertical = false;
    std::shared_ptr<ILayer> background;
    std::shared_ptr<ILayer> controller;
    int32_t track = 0;
    int32_t minimum = 0;
    // Wider than the ends: var_max - var_min may not fit in 32 bits.
    int64_t range = 0;
    CSlideCallback onSlide;
    bool dragging = false;
    float lastPosition = 0;
};
