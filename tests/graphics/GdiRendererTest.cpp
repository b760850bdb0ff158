// The software renderer on the headless window: back buffer at the client size, clearing,
// presenting, render targets and the screen copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "display/IDisplayObject.h"
#include "graphics/Blend.h"
#include "graphics/GdiRenderer.h"
#include "graphics/RuleMask.h"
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
    renderer->EndFrame();   // outside a frame: the back buffer is presented as it stands
    int width, height;
    const std::vector<uint8_t>& picture = window.GetPicture(width, height);
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 3);
    EXPECT_EQ(std::vector<uint8_t>(picture.begin(), picture.begin() + 4), (std::vector<uint8_t>{0x30, 0x20, 0x10, 0xFF}));
    // A frame shows what it draws and black elsewhere, whatever the back buffer held.
    renderer->BeginFrame();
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

namespace {
std::shared_ptr<CSurface> RandomSurface(int width, int height, ISurface::PIXEL_BITS bits, std::mt19937& random)
{
    auto surface = std::make_shared<CSurface>();
    EXPECT_FALSE(surface->Create(width, height, bits, 0));
    for (int y = 0; y < height; y++)
        for (int i = 0; i < surface->GetPitch(); i++) surface->GetLine(y)[i] = static_cast<uint8_t>(random());
    return surface;
}
}

// The draws under an opaque picture drawn through a mask (a rule transition over the old
// picture) are left out where the mask shows it whole; the screen must still be byte for byte
// what drawing everything in order gives. The masked draw sits at another offset in its source
// than on the screen, over an odd width, with long and short runs of 255 at unaligned places (some
// across the 256th pixel of the row, where the cover keeps its next word of groups).
TEST(GdiRenderer, MaskedDrawGivesTheSamePictureAsDrawingEverythingUnderIt)
{
    const int width = 301, height = 7;
    CHeadlessWindow window;
    ASSERT_FALSE(window.Create(0, 0, width, height, {}, ""));
    auto renderer = std::make_shared<CGdiRenderer>();
    ASSERT_FALSE(renderer->Init(window));
    std::mt19937 random(11);
    auto back = RandomSurface(width, height, ISurface::BITS_24, random);
    auto sprite = RandomSurface(60, 4, ISurface::BITS_32, random);
    auto lowerPicture = RandomSurface(30, height, ISurface::BITS_24, random);
    auto lowerMask = RandomSurface(30, height, ISurface::BITS_8, random);
    auto picture = RandomSurface(296, height, ISurface::BITS_24, random);
    auto mask = RandomSurface(296, height, ISurface::BITS_8, random);
    auto run = [&](int y, int from, int count, uint8_t value) { std::fill_n(mask->GetLine(y) + from, count, value); };
    run(0, 0, 296, 255);
    run(1, 6, 45, 255);
    run(2, 3, 33, 255), run(2, 40, 31, 255), run(2, 75, 21, 255);
    run(3, 0, 296, 0);
    run(4, 200, 90, 255);
    run(5, 0, 50, 0), run(5, 50, 246, 255);
    const CBlitRect backRect{0, 0, 0, 0, width, height}, spriteRect{0, 0, 9, 2, 60, 4};
    const CBlitRect lowerRect{0, 0, 20, 0, 30, height}, top{4, 0, 3, 0, 292, height};
    for (bool clear : {false, true}) {
        CSurface expected;
        ASSERT_FALSE(expected.Create(width, height, ISurface::BITS_24, 0));
        renderer->InvalidateAll();
        renderer->BeginFrame();
        if (clear) renderer->ClearScreen();
        else renderer->DrawImage(*renderer, back, backRect, IDisplayObject::MODE_NORMAL, 255, 0, nullptr, 0);
        renderer->DrawImage(*renderer, sprite, spriteRect, IDisplayObject::MODE_ADD, 200, 0, nullptr, 0);
        renderer->DrawMaskedImage(*renderer, lowerPicture, lowerMask, lowerRect, nullptr, 0);
        renderer->DrawMaskedImage(*renderer, picture, mask, top, nullptr, 0);
        renderer->EndFrame();
        // Clearing sets all four bytes of the screen to 0.
        for (int y = 0; y < height; y++) std::fill_n(expected.GetLine(y), expected.GetPitch(), uint8_t(0));
        if (!clear) {
            ASSERT_FALSE(Blend(expected, *back, backRect, IDisplayObject::MODE_NORMAL, 255, 0));
        }
        ASSERT_FALSE(Blend(expected, *sprite, spriteRect, IDisplayObject::MODE_ADD, 200, 0));
        ASSERT_FALSE(BlendMasked(expected, *lowerPicture, *lowerMask, lowerRect));
        ASSERT_FALSE(BlendMasked(expected, *picture, *mask, top));
        int shownWidth, shownHeight;
        const std::vector<uint8_t>& shown = window.GetPicture(shownWidth, shownHeight);
        ASSERT_EQ(shownWidth, width);
        ASSERT_EQ(shownHeight, height);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                ASSERT_TRUE(std::equal(expected.GetLine(y) + x * 4, expected.GetLine(y) + x * 4 + 4,
                    shown.begin() + (y * width + x) * 4))
                    << "clear " << clear << " at " << x << "," << y;
    }
}

// A rule draw (a rule transition) composes as drawing everything under it and then the new
// picture through the rule's mask: over one plain picture with the rule draw covering the whole
// screen (mixed in one pass), over a stack of draws (the parts shown whole skip them), over part
// of the screen only, and on a cleared screen; at the sweep's ends and in its middle.
TEST(GdiRenderer, RuleDrawGivesTheSamePictureAsDrawingEverythingUnderIt)
{
    const int width = 301, height = 7;
    CHeadlessWindow window;
    ASSERT_FALSE(window.Create(0, 0, width, height, {}, ""));
    auto renderer = std::make_shared<CGdiRenderer>();
    ASSERT_FALSE(renderer->Init(window));
    std::mt19937 random(13);
    auto back = RandomSurface(width + 4, height + 1, ISurface::BITS_24, random);
    auto sprite = RandomSurface(60, 4, ISurface::BITS_32, random);
    auto picture = RandomSurface(width, height, ISurface::BITS_24, random);
    auto rule = RandomSurface(width, height, ISurface::BITS_8, random);
    for (int x = 0; x < width; x++) {
        rule->GetLine(1)[x] = static_cast<uint8_t>(x < 150 ? 20 : 230);
        rule->GetLine(2)[x] = static_cast<uint8_t>(x * 255 / width);
    }
    CSurface mask;
    ASSERT_FALSE(mask.Create(width, height, ISurface::BITS_8, 0));
    const CBlitRect backRect{4, 1, 0, 0, width, height}, spriteRect{0, 0, 9, 2, 60, 4};
    const CBlitRect whole{0, 0, 0, 0, width, height}, part{5, 0, 0, 0, width - 5, height};
    const struct { const char* name; bool clear, withSprite, partly; } cases[] = {
        {"over one picture", false, false, false}, {"over a stack", false, true, false},
        {"over part of the screen", false, false, true}, {"on a cleared screen", true, true, false},
    };
    for (const auto& c : cases) {
        for (int position : {-40, 60, 127, 300}) {
            const CBlitRect& top = c.partly ? part : whole;
            renderer->InvalidateAll();
            renderer->BeginFrame();
            if (c.clear) renderer->ClearScreen();
            else renderer->DrawImage(*renderer, back, backRect, IDisplayObject::MODE_NORMAL, 255, 0, nullptr, 0);
            if (c.withSprite)
                renderer->DrawImage(*renderer, sprite, spriteRect, IDisplayObject::MODE_ADD, 200, 0, nullptr, 0);
            renderer->DrawRuleImage(*renderer, picture, rule, position, 32, top, nullptr, 0);
            renderer->EndFrame();

            CSurface expected;
            ASSERT_FALSE(expected.Create(width, height, ISurface::BITS_24, 0));
            for (int y = 0; y < height; y++) std::fill_n(expected.GetLine(y), expected.GetPitch(), uint8_t(0));
            if (!c.clear) {
                ASSERT_FALSE(Blend(expected, *back, backRect, IDisplayObject::MODE_NORMAL, 255, 0));
            }
            if (c.withSprite) {
                ASSERT_FALSE(Blend(expected, *sprite, spriteRect, IDisplayObject::MODE_ADD, 200, 0));
            }
            ASSERT_FALSE(BuildRuleMask(mask, *rule, position, 32));
            ASSERT_FALSE(BlendMasked(expected, *picture, mask, top));
            int shownWidth, shownHeight;
            const std::vector<uint8_t>& shown = window.GetPicture(shownWidth, shownHeight);
            ASSERT_EQ(shownWidth, width);
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    ASSERT_TRUE(std::equal(expected.GetLine(y) + x * 4, expected.GetLine(y) + x * 4 + 4,
                        shown.begin() + (y * width + x) * 4))
                        << c.name << " position " << position << " at " << x << "," << y;
        }
    }
}

TEST(GdiRenderer, InitFailsWithoutAClientArea)
{
    CHeadlessWindow window;   // never created: no client area
    CGdiRenderer renderer;
    EXPECT_TRUE(renderer.Init(window));
}
