// The software renderer on the headless window: back buffer at the client size, clearing,
// presenting, render targets and the screen copy.
#include <gtest/gtest.h>

#include "display/IDisplayObject.h"
#include "graphics/GdiRenderer.h"
#include "display/Geometry.h"
#include "platform/headless/HeadlessWindow.h"

namespace {
class CRendererFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(window.Create(0, 0, 4, 3, {}, ""));
        ASSERT_FALSE(renderer->Init(window));
    }
    CHeadlessWindow window;
    std::shared_ptr<CGdiRenderer> renderer = std::make_shared<CGdiRenderer>();
};
}

TEST_F(CRendererFixture, BackBufferMatchesTheClientAreaAndIsPresented)
{
    EXPECT_EQ(renderer->GetWidth(), 4);
    EXPECT_EQ(renderer->GetHeight(), 3);
    EXPECT_EQ(renderer->GetPixelBits(), ISurface::BITS_24);
    renderer->Fill(0xFF102030u);
    renderer->BeginFrame();
    renderer->EndFrame();
    int width, height;
    const std::vector<uint8_t>& picture = window.GetPicture(width, height);
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 3);
    EXPECT_EQ(std::vector<uint8_t>(picture.begin(), picture.begin() + 4), (std::vector<uint8_t>{0x30, 0x20, 0x10, 0xFF}));
    renderer->ClearScreen();
    renderer->EndFrame();
    EXPECT_EQ(window.GetPicture(width, height), std::vector<uint8_t>(4 * 3 * 4, 0));
}

TEST_F(CRendererFixture, RenderTargetDefaultsToTheBackBuffer)
{
    EXPECT_EQ(renderer->GetRenderTarget().get(), static_cast<ISurface*>(renderer.get()));
    std::shared_ptr<ISurface> offscreen = renderer->CreateSurface();
    renderer->SetRenderTarget(offscreen);
    EXPECT_EQ(renderer->GetRenderTarget(), offscreen);
    renderer->SetRenderTarget(nullptr);
    EXPECT_EQ(renderer->GetRenderTarget().get(), static_cast<ISurface*>(renderer.get()));
    renderer->SetOffscreenMode(IGraphicsRenderer::OFFSCREEN_START);
    EXPECT_EQ(renderer->GetOffscreenMode(), 1);
}

TEST_F(CRendererFixture, CopyScreenMakesA24BitCopy)
{
    renderer->Fill(0x80AABBCCu);
    std::shared_ptr<ISurface> copy = renderer->CreateSurface();
    renderer->CopyScreen(copy);
    EXPECT_EQ(copy->GetWidth(), 4);
    EXPECT_EQ(copy->GetHeight(), 3);
    EXPECT_EQ(copy->GetPixelBits(), ISurface::BITS_24);
    EXPECT_EQ(static_cast<uint32_t>(copy->GetPixel(CPoint(3, 2))), 0x80AABBCCu);
}

TEST_F(CRendererFixture, ScreenBlendsAsAnOpaquePicture)
{
    auto image = std::make_shared<CSurface>();
    ASSERT_FALSE(image->Create(1, 1, ISurface::BITS_32, 0));
    const CBlitRect rect{0, 0, 0, 0, 1, 1};
    const struct { uint32_t source, expected; } cases[] = {
        // Half-transparent white over black: 127 a channel, as the window shows it (compositing
        // with the screen's own alpha would give 253).
        {0x80FFFFFFu, 0x7F7F7Fu},
        // An opaque pixel of a 32-bit picture lands exactly, not a step darker.
        {0xFFC08040u, 0xC08040u},
        {0xFFFFFFFFu, 0xFFFFFFu},
    };
    for (const auto& c : cases) {
        renderer->ClearScreen();
        image->Fill(c.source);
        renderer->DrawImage(*renderer, image, rect, IDisplayObject::MODE_NORMAL, 255, 0, nullptr, 0);
        EXPECT_EQ(static_cast<uint32_t>(renderer->GetPixel(CPoint(0, 0))) & 0xFFFFFFu, c.expected) << std::hex << c.source;
    }
}

TEST(GdiRenderer, InitFailsWithoutAClientArea)
{
    CHeadlessWindow window;   // never created: no client area
    CGdiRenderer renderer;
    EXPECT_TRUE(renderer.Init(window));
}
