// CGdiRenderer: the software renderer. Its back buffer is itself, a 32-bit system-memory
// surface; ending a frame hands the picture to the window (a streaming texture on the desktop,
// kept in memory when headless).
#pragma once

#include <memory>

#include "graphics/IGraphicsRenderer.h"
#include "graphics/MemorySurface.h"

class CGdiRenderer : public CSurface, public IGraphicsRenderer, public std::enable_shared_from_this<CGdiRenderer> {
public:
    bool Init(IWindow& window) override;
    void BeginFrame() override {}
    void EndFrame() override;
    void ClearScreen() override { CSurface::Clear(); }
    int GetWidth() const override { return CSurface::GetWidth(); }
    int GetHeight() const override { return CSurface::GetHeight(); }
    std::shared_ptr<ISurface> GetRenderTarget() override;
    // The renderer itself selects the back buffer too (it is what GetRenderTarget hands out);
    // it is not kept, or the renderer would own itself.
    void SetRenderTarget(const std::shared_ptr<ISurface>& surface) override
    {
        target = surface.get() == static_cast<ISurface*>(this) ? nullptr : surface;
    }
    void CopyScreen(const std::shared_ptr<ISurface>& copy) override;
    int GetOffscreenMode() const override { return offscreenMode; }
    void SetOffscreenMode(int mode) override { offscreenMode = mode; }
    // A software image layer drawing through this renderer.
    std::shared_ptr<ILayer> CreateLayer() override;
    std::shared_ptr<ISurface> CreateSurface() override { return std::make_shared<CSurface>(); }

private:
    IWindow* window = nullptr;
    std::shared_ptr<ISurface> target;   // null: the back buffer (this renderer)
    int offscreenMode = OFFSCREEN_NONE;
};
