// Shared by the OpenGL renderer tests: a desktop window with the OpenGL renderer (the test is
// skipped where no display exists), the software renderer of the same size on a headless
// window, surfaces filled from a pixel function, and pictures compared channel by channel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/scene/ReferencePictures.h"
#include "graphics/GdiRenderer.h"
#include "graphics/MemorySurface.h"
#include "graphics/gl/GpuRenderer.h"
#include "platform/IPlatform.h"
#include "platform/headless/HeadlessWindow.h"

namespace gltest {

// Blue, green, red bytes of each pixel, rows top first (the fourth byte is left out: it is
// undefined in a BITS_24 copy).
struct CPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;
    const uint8_t* At(int x, int y) const { return &bgr[(static_cast<size_t>(y) * width + x) * 3]; }
};

inline CPicture ReadPicture(ISurface& surface)
{
    CPicture picture{surface.GetWidth(), surface.GetHeight(), {}};
    CSurfaceLock lock(surface);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* line = surface.GetLine(y);
        for (int x = 0; x < picture.width; ++x) picture.bgr.insert(picture.bgr.end(), line + x * 4, line + x * 4 + 3);
    }
    return picture;
}

inline CPicture CopyScreen(IGraphicsRenderer& renderer)
{
    auto copy = std::make_shared<CSurface>();
    renderer.CopyScreen(copy);
    return ReadPicture(*copy);
}

// The first pixel (within `consider`, all by default) where a channel differs by more than
// tolerance, as "(x, y) channel c: a vs b", with the count of such pixels; empty when none.
inline std::string FirstDifference(const CPicture& a, const CPicture& b, int tolerance,
                                   const std::function<bool(int, int)>& consider = {})
{
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    std::string first;
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (consider && !consider(x, y)) continue;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) <= tolerance) continue;
                if (first.empty())
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(c) + ": " +
                            std::to_string(a.At(x, y)[c]) + " vs " + std::to_string(b.At(x, y)[c]);
                ++count;
                break;
            }
        }
    }
    return first.empty() ? first : first + " (" + std::to_string(count) + " pixels)";
}

// A surface of the renderer's kind filled from pixel(x, y) = 0xAARRGGBB (the low byte for
// BITS_8).
inline std::shared_ptr<ISurface> MakeImage(IGraphicsRenderer& renderer, int width, int height, ISurface::PIXEL_BITS bits,
                                           const std::function<uint32_t(int, int)>& pixel)
{
    return ReferencePictures::FromFunction(renderer, width, height, bits, pixel);
}

inline uint32_t Rgb(int r, int g, int b, int a = 255)
{
    return static_cast<uint32_t>(a & 255) << 24 | (r & 255) << 16 | (g & 255) << 8 | (b & 255);
}

// The OpenGL renderer on a desktop window of width x height, and the software renderer on a
// headless window of the same size. Members are destroyed in reverse order: the renderer before
// the window it draws on.
template <int W, int H>
class TGlFixture : public testing::Test {
protected:
    static constexpr int width = W;
    static constexpr int height = H;

    void SetUp() override
    {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        platform = CreatePlatform("sdl");
        ASSERT_TRUE(platform);
        ASSERT_FALSE(platform->GetWindow().Create(0, 0, width, height, {}, "velmora gl test"));
        ASSERT_FALSE(gpu->Init(platform->GetWindow())) << "no OpenGL 3.3 core context on this display";
        ASSERT_FALSE(headless.Create(0, 0, width, height, {}, ""));
        ASSERT_FALSE(software->Init(headless));
    }

    std::unique_ptr<IPlatform> platform;
    std::shared_ptr<CGpuRenderer> gpu = std::make_shared<CGpuRenderer>();
    CHeadlessWindow headless;
    std::shared_ptr<CGdiRenderer> software = std::make_shared<CGdiRenderer>();
};
using CGlFixture = TGlFixture<64, 48>;

}
