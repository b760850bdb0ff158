// CGpuRenderer: the hardware renderer on OpenGL 3.3 core. The back buffer is a render-target
// CGpuSurface of the client size (so its pixels survive the frame and read back the same on
// every display); ending a frame copies it to the window's framebuffer, scaled to the drawable
// size, and swaps. Image layers (CGpuLayer) draw as textured quads into the current target.
#pragma once

#include <memory>

#include "graphics/IGraphicsRenderer.h"

class CGlContext;
class CGpuSurface;

class CGpuRenderer : public IGraphicsRenderer, public std::enable_shared_from_this<CGpuRenderer> {
public:
    CGpuRenderer();
    // Surfaces and layers may outlive the renderer; the context goes with the last of them.
    // The window given to Init must outlive all of them.
    ~CGpuRenderer() override;

    // Makes an OpenGL context on the window; true when the window has no OpenGL 3.3 (the caller
    // then uses the software renderer).
    bool Init(IWindow& window) override;
    void BeginFrame() override {}
    void EndFrame() override;
    void ClearScreen() override;
    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    std::shared_ptr<ISurface> GetRenderTarget() override;
    void SetRenderTarget(const std::shared_ptr<ISurface>& surface) override;
    void CopyScreen(const std::shared_ptr<ISurface>& target) override;
    int GetOffscreenMode() const override { return offscreenMode; }
    void SetOffscreenMode(int mode) override { offscreenMode = mode; }
    std::shared_ptr<ILayer> CreateLayer() override;
    std::shared_ptr<ISurface> CreateSurface() override;

    // The current target when OpenGL can draw into it, else null (a surface of another kind:
    // layers then draw in software).
    CGpuSurface* GetDrawTarget();
    const std::shared_ptr<CGlContext>& GetContext() const { return context; }

private:
    void Release();
    bool ResizeBackBuffer(int clientWidth, int clientHeight);

    std::shared_ptr<CGlContext> context;
    std::shared_ptr<CGpuSurface> backBuffer;
    std::shared_ptr<ISurface> target;   // null: the back buffer
    int width = 0;
    int height = 0;
    int offscreenMode = OFFSCREEN_NONE;
};
