// IGraphicsRenderer: what the stage draws through. A renderer owns the window's back buffer,
// switches render targets, clears, begins and ends frames (ending presents the picture), copies
// the screen for screenshots and makes image layers and surfaces of its own kind.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Blend.h"  // Blend and CBlitRect for DrawImage

class ILayer;
class IPointer;
class ISurface;
class IWindow;

class IGraphicsRenderer {
public:
    // Offscreen modes used by intermediate rendering.
    enum OFFSCREEN_MODE { OFFSCREEN_NONE = 0, OFFSCREEN_START = 1, OFFSCREEN_FILLING = 2 };

    virtual ~IGraphicsRenderer() = default;
    // Creates the back buffer for the window's client area; true on failure.
    virtual bool Init(IWindow& window) = 0;
    virtual void BeginFrame() = 0;
    // Ends the frame and shows it in the window.
    virtual void EndFrame() = 0;
    // The back buffer becomes transparent black.
    virtual void ClearScreen() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The surface drawn into; the back buffer when none was set.
    virtual std::shared_ptr<ISurface> GetRenderTarget() = 0;
    // Draw into `surface` from now on; null selects the back buffer.
    virtual void SetRenderTarget(const std::shared_ptr<ISurface>& surface) = 0;
    // Makes `target` a back-buffer-sized BITS_24 surface holding a copy of the back buffer.
    virtual void CopyScreen(const std::shared_ptr<ISurface>& target) = 0;
    virtual int GetOffscreenMode() const = 0;
    virtual void SetOffscreenMode(int mode) = 0;
    // A new image layer of this renderer's kind.
    virtual std::shared_ptr<ILayer> CreateLayer() = 0;
    // A new empty surface of this renderer's kind.
    virtual std::shared_ptr<ISurface> CreateSurface() = 0;

    // Draws `rect` of `image` onto `target` as Blend does. `owner` (the drawing layer) and
    // `version` (raised by the layer whenever its pixels change without a new image) let the
    // software renderer defer what goes onto its screen and compose only what changed.
    virtual void DrawImage(ISurface& target, const std::shared_ptr<ISurface>& image, const CBlitRect& rect, int layerMode,
                           int opacity, uint32_t colorKey, const void* owner, uint64_t version)
    {
        (void)owner;
        (void)version;
        Blend(target, *image, rect, layerMode, opacity, colorKey);
    }
    // Draws `rect` of `image` onto `target` through an 8-bit mask of the image's size, in normal
    // mode at full opacity, as BlendMasked does (`owner` and `version` as for DrawImage).
    virtual void DrawMaskedImage(ISurface& target, const std::shared_ptr<ISurface>& image,
                                 const std::shared_ptr<ISurface>& mask, const CBlitRect& rect, const void* owner,
                                 uint64_t version)
    {
        (void)owner;
        (void)version;
        BlendMasked(target, *image, *mask, rect);
    }
    // Draws `rect` of `image` onto `target` through the mask of a rule transition: the one
    // BuildRuleMask makes of `rule` (BITS_8, the image's size) at `position` and `vague`, as
    // BlendRule does (`owner` and `version` as for DrawImage).
    virtual void DrawRuleImage(ISurface& target, const std::shared_ptr<ISurface>& image,
                               const std::shared_ptr<ISurface>& rule, int position, int vague, const CBlitRect& rect,
                               const void* owner, uint64_t version)
    {
        (void)owner;
        (void)version;
        BlendRule(target, *image, *rule, position, vague, rect);
    }
    // The next frame is composed and presented whole (after a resize, an expose or pixels
    // edited in place).
    virtual void InvalidateAll() {}
    // The pixels of `image` were drawn anew in place (the back page of a transition): what shows
    // it must be drawn again. By default the whole next frame is.
    virtual void ImageChanged(const ISurface& image)
    {
        (void)image;
        InvalidateAll();
    }
    // A picture kept off the screen (the back page of a transition) is about to be drawn again,
    // and the renderer may keep it: false when it does, and then the draws onto it until
    // EndPage are only listed and EndPage draws the part where they differ from the last time
    // (the caller neither clears the page nor names it to ImageChanged). By default it does not.
    virtual bool BeginPage(const std::shared_ptr<ISurface>& page)
    {
        (void)page;
        return true;
    }
    virtual void EndPage() {}

    // The pointer that image layers of this renderer hit-test against (null: no pointer events).
    // The stage sets it once; layers ask for it at each update.
    void SetPointer(IPointer* value) { pointer = value; }
    IPointer* GetPointer() const { return pointer; }

private:
    IPointer* pointer = nullptr;
};
