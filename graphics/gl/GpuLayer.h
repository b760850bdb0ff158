// CGpuLayer: the image layer of the OpenGL renderer. It draws its image as one textured quad
// through the world matrix, with opacity, mask and the layer modes done by blending; while the
// renderer fills an offscreen surface (offscreen mode not 0), or the target is not an OpenGL
// surface, it draws through CLayer's software path instead.
#pragma once

#include <memory>

#include "graphics/Layer.h"

class CGpuRenderer;
class CGpuSurface;

class CGpuLayer : public CLayer {
public:
    explicit CGpuLayer(std::shared_ptr<CGpuRenderer> renderer);

    void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    // A rule mask is worked out by the layer program from the rule's texture at every draw; the
    // mask surface is filled only when the layer draws in software.
    void SetRuleMask(const std::shared_ptr<ISurface>& rule, const std::shared_ptr<ISurface>& mask, int position,
                     int vague) override;
    // Any other mask (or none) ends a rule mask.
    void SetMask(std::shared_ptr<ISurface> surface) override;

protected:
    std::shared_ptr<CLayer> NewLayer() const override;
    // Masks may be 8-bit or 32-bit (its alpha byte is the mask value).
    bool AcceptsMaskFormat(int bits) const override;

private:
    // Colour key: pixels equal to the key get alpha 0, all others 255, written into the image
    // once per image and key.
    void ApplyColorKey(ISurface& image, int32_t dirtyFlags);
    // The texture of a surface; one of another kind is copied into a scratch surface first.
    CGpuSurface* TextureSurface(ISurface& surface, int slot);

    // The rule of a rule mask (null: none), its position and vague width.
    std::shared_ptr<ISurface> rule;
    int rulePosition = 0;
    int ruleVague = 0;
    std::shared_ptr<CGpuRenderer> gpu;
    std::shared_ptr<CGpuSurface> scratch[2];   // image, mask
    std::weak_ptr<ISurface> keyedImage;
    int32_t keyedColor = -1;
    // A shape change seen by the OpenGL path that the software cache has not seen yet.
    bool softwareStale = false;
};
