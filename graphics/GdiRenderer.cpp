// The software renderer's back buffer, render-target switch, presenting and screen copy.
#include "graphics/GdiRenderer.h"

#include <cstring>

#include "graphics/Layer.h"
#include "platform/IWindow.h"

bool CGdiRenderer::Init(IWindow& targetWindow)
{
    int width = 0, height = 0;
    targetWindow.GetClientSize(width, height);
    if (width <= 0 || height <= 0 || Create(width, height, BITS_32, 0)) return true;
    window = &targetWindow;
    target.reset();
    return false;
}

void CGdiRenderer::EndFrame()
{
    if (window && GetLine(0)) window->Present(GetLine(0), CSurface::GetWidth(), CSurface::GetHeight(), GetPitch());
}

std::shared_ptr<ISurface> CGdiRenderer::GetRenderTarget()
{
    if (target) return target;
    return std::shared_ptr<ISurface>(shared_from_this(), static_cast<CSurface*>(this));
}

void CGdiRenderer::CopyScreen(const std::shared_ptr<ISurface>& copy)
{
    int width = CSurface::GetWidth(), height = CSurface::GetHeight();
    if (!copy || copy->Create(width, height, BITS_24, 0)) return;
    CSurfaceLock lock(*copy);
    for (int y = 0; y < height; ++y) {
        uint8_t* into = copy->GetLine(y);
        const uint8_t* from = GetLine(y);
        if (into && from) std::memcpy(into, from, static_cast<size_t>(width) * 4);
    }
}

std::shared_ptr<ILayer> CGdiRenderer::CreateLayer() { return std::make_shared<CLayer>(shared_from_this()); }
