// CGpuRenderer: start-up on the window's OpenGL context, the back buffer, render targets,
// presenting and the screen copy.
#include "graphics/gl/GpuRenderer.h"

#include <cstring>
#include <vector>

#include "graphics/gl/GlApi.h"
#include "graphics/gl/GlContext.h"
#include "graphics/gl/GpuLayer.h"
#include "graphics/gl/GpuSurface.h"
#include "platform/IWindow.h"

CGpuRenderer::CGpuRenderer() = default;

CGpuRenderer::~CGpuRenderer()
{
    Release();
}

void CGpuRenderer::Release()
{
    target.reset();
    backBuffer.reset();
    context.reset();
    width = height = 0;
}

bool CGpuRenderer::Init(IWindow& window)
{
    int clientWidth = 0, clientHeight = 0;
    window.GetClientSize(clientWidth, clientHeight);
    if (context && &context->GetWindow() == &window) return ResizeBackBuffer(clientWidth, clientHeight);
    Release();
    if (clientWidth <= 0 || clientHeight <= 0 || window.CreateGlContext()) return true;
    // From here the context belongs to `context`: dropping it destroys the window's context,
    // so a failed start leaves the window free for the software renderer.
    context = std::make_shared<CGlContext>(window);
    backBuffer = std::make_shared<CGpuSurface>(context);
    // Like a display back buffer, it has no alpha that matters: it composites as a 24-bit target.
    if (context->Init() || backBuffer->Create(clientWidth, clientHeight, ISurface::BITS_24, ISurface::RENDER_TARGET) ||
        backBuffer->MakeTextureNow()) {
        Release();
        return true;
    }
    width = clientWidth;
    height = clientHeight;
    backBuffer->Fill(0);
    return false;
}

// The same window at a new client size: a new back buffer, while the context and every
// texture made in it stay. True on failure (the old back buffer is kept).
bool CGpuRenderer::ResizeBackBuffer(int clientWidth, int clientHeight)
{
    if (clientWidth <= 0 || clientHeight <= 0) return true;
    if (clientWidth == width && clientHeight == height) return false;
    auto resized = std::make_shared<CGpuSurface>(context);
    if (resized->Create(clientWidth, clientHeight, ISurface::BITS_24, ISurface::RENDER_TARGET) ||
        resized->MakeTextureNow())
        return true;
    if (target == backBuffer) target.reset();   // null keeps meaning the back buffer
    backBuffer = resized;
    width = clientWidth;
    height = clientHeight;
    backBuffer->Fill(0);
    return false;
}

void CGpuRenderer::EndFrame()
{
    if (!backBuffer) return;
    IWindow& window = context->GetWindow();
    int drawableWidth = 0, drawableHeight = 0;
    window.GetGlDrawableSize(drawableWidth, drawableHeight);
    if (drawableWidth > 0 && drawableHeight > 0) {
        uint32_t fill = 0;
        // A cleared frame (the first one, say) costs a clear rather than a window-sized draw.
        // GetTexture first uploads whatever software wrote into the back buffer's memory.
        if (backBuffer->GetFillColor(fill)) context->PresentColor(fill);
        else if (const unsigned texture = backBuffer->GetTexture())
            context->PresentTexture(texture, width, height, drawableWidth, drawableHeight);
    }
    window.SwapGl();
}

void CGpuRenderer::ClearScreen()
{
    if (backBuffer) backBuffer->Fill(0);
}

std::shared_ptr<ISurface> CGpuRenderer::GetRenderTarget()
{
    if (target) return target;
    return backBuffer;
}

void CGpuRenderer::SetRenderTarget(const std::shared_ptr<ISurface>& surface)
{
    target = surface == backBuffer ? nullptr : surface;
}

CGpuSurface* CGpuRenderer::GetDrawTarget()
{
    if (!target) return backBuffer.get();
    auto* surface = dynamic_cast<CGpuSurface*>(target.get());
    return surface && surface->HasTexture() ? surface : nullptr;
}

void CGpuRenderer::CopyScreen(const std::shared_ptr<ISurface>& copy)
{
    if (!backBuffer || !copy || copy->Create(width, height, ISurface::BITS_24, 0)) return;
    std::vector<uint8_t> pixels;
    backBuffer->ReadPixels(pixels);
    CSurfaceLock lock(*copy);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        uint8_t* into = copy->GetLine(y);
        if (into) std::memcpy(into, pixels.data() + y * rowBytes, rowBytes);
    }
}

std::shared_ptr<ILayer> CGpuRenderer::CreateLayer()
{
    return std::make_shared<CGpuLayer>(shared_from_this());
}

std::shared_ptr<ISurface> CGpuRenderer::CreateSurface()
{
    return std::make_shared<CGpuSurface>(context);
}
