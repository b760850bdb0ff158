// Shared pieces of the stage tests: a software renderer on a headless window of a given size,
// solid-colour surfaces, and reading a pixel of the presented picture.
#pragma once

#include <memory>

#include "display/ILayer.h"
#include "graphics/GdiRenderer.h"
#include "graphics/MemorySurface.h"
#include "platform/headless/HeadlessWindow.h"

struct CSoftwareScreen {
    CSoftwareScreen(int width, int height)
    {
        window.Create(0, 0, width, height, {}, "");
        renderer->Init(window);
    }
    // The 32-bit pixel (0xAARRGGBB) of the last presented picture.
    uint32_t Presented(int x, int y)
    {
        int w = 0, h = 0;
        const std::vector<uint8_t>& picture = window.GetPicture(w, h);
        const uint8_t* p = &picture[(static_cast<size_t>(y) * w + x) * 4];
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    }

    CHeadlessWindow window;
    std::shared_ptr<CGdiRenderer> renderer = std::make_shared<CGdiRenderer>();
};

inline std::shared_ptr<ISurface> SolidSurface(int w, int h, uint32_t color, ISurface::PIXEL_BITS bits = ISurface::BITS_32)
{
    auto surface = std::make_shared<CSurface>();
    surface->Create(w, h, bits, 0);
    surface->Fill(color);
    return surface;
}

// Whether every channel of two 0xAARRGGBB pixels differs by at most `tolerance`.
inline bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

// A software image layer showing a solid w x h rectangle at (x, y): opaque colours as a 24-bit
// image (drawn as an exact copy), others as a 32-bit one.
inline std::shared_ptr<ILayer> SolidLayer(IGraphicsRenderer& renderer, int x, int y, int w, int h, uint32_t color)
{
    std::shared_ptr<ILayer> layer = renderer.CreateLayer();
    layer->SetSurface(SolidSurface(w, h, color, color >> 24 == 255 ? ISurface::BITS_24 : ISurface::BITS_32));
    layer->SetLeft(x);
    layer->SetTop(y);
    return layer;
}
