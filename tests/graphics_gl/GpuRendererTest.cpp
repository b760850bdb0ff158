// The OpenGL renderer's back buffer, screen copy, render targets, and how a surface's memory and
// texture hand pixels to each other.
#include "tests/graphics_gl/GlTestSupport.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "display/ILayer.h"
#include "display/Matrix2D.h"
#include "graphics/gl/GpuSurface.h"
#include "platform/sdl/SdlWindow.h"

using namespace gltest;

namespace {
// Draws `image` at (left, top) in normal mode onto the renderer's current target.
void DrawAt(IGraphicsRenderer& renderer, const std::shared_ptr<ISurface>& image, int left, int top)
{
    std::shared_ptr<ILayer> layer = renderer.CreateLayer();
    layer->SetSurface(image);
    layer->SetLeft(left);
    layer->SetTop(top);
    layer->Draw(CMatrix2D(), 255.0f);
}

std::shared_ptr<ISurface> Solid(IGraphicsRenderer& renderer, int width, int height, uint32_t color)
{
    return MakeImage(renderer, width, height, ISurface::BITS_24, [=](int, int) { return color; });
}

// A desktop window that keeps what its OpenGL back buffer holds when it is swapped, rows top
// first: what the window shows next.
class CSwapCapturingWindow : public CSdlWindow {
public:
    CPicture shown;

    void SwapGl() override
    {
        int width = 0, height = 0;
        GetGlDrawableSize(width, height);
        std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        shown = {width, height, {}};
        for (int y = height - 1; y >= 0; --y) {   // the framebuffer's row 0 is its bottom row
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = &rows[(static_cast<size_t>(y) * width + x) * 4];
                shown.bgr.insert(shown.bgr.end(), p, p + 3);
            }
        }
        CSdlWindow::SwapGl();
    }
};

using CGpuRendererTest = CGlFixture;
}

TEST_F(CGpuRendererTest, CopiesTheBackBufferTopRowFirstUntilCleared)
{
    EXPECT_EQ(gpu->GetWidth(), width);
    EXPECT_EQ(gpu->GetHeight(), height);
    gpu->BeginFrame();
    DrawAt(*gpu, Solid(*gpu, width, height, 0x102030), 0, 0);
    DrawAt(*gpu, Solid(*gpu, 3, 2, 0xA0B0C0), 0, 0);
    gpu->EndFrame();
    // Presenting keeps the picture for screenshots.
    CPicture shot = CopyScreen(*gpu);
    ASSERT_EQ(shot.width, width);
    ASSERT_EQ(shot.height, height);
    EXPECT_EQ(std::vector<uint8_t>(shot.At(2, 1), shot.At(2, 1) + 3), (std::vector<uint8_t>{0xC0, 0xB0, 0xA0}));
    EXPECT_EQ(std::vector<uint8_t>(shot.At(3, 0), shot.At(3, 0) + 3), (std::vector<uint8_t>{0x30, 0x20, 0x10}));
    EXPECT_EQ(std::vector<uint8_t>(shot.At(0, height - 1), shot.At(0, height - 1) + 3), (std::vector<uint8_t>{0x30, 0x20, 0x10}));

    gpu->ClearScreen();
    auto copy = std::make_shared<CSurface>();
    gpu->CopyScreen(copy);
    EXPECT_EQ(copy->GetPixelBits(), ISurface::BITS_24);
    CSurfaceLock lock(*copy);
    std::vector<uint8_t> bytes(copy->GetLine(0), copy->GetLine(0) + copy->GetMemorySize());
    EXPECT_EQ(bytes, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0));
}

// The window shows the back buffer pixel for pixel and the right way up: a back buffer that
// is only a fill, one that software wrote into after the fill, and one drawn on after a fill.
TEST(CGpuPresentTest, PresentsTheBackBufferExactlyOnTheWindow)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const int width = 64, height = 48;
    std::unique_ptr<IPlatform> platform = CreatePlatform("sdl");
    ASSERT_TRUE(platform);
    CSwapCapturingWindow window;
    ASSERT_FALSE(window.Create(0, 0, width, height, {}, "velmora present test"));
    auto renderer = std::make_shared<CGpuRenderer>();
    ASSERT_FALSE(renderer->Init(window));
    const std::shared_ptr<ISurface> back = renderer->GetRenderTarget();
    const CPicture& shown = window.shown;
    auto presentMatches = [&] {
        renderer->EndFrame();
        return shown.width == width && FirstDifference(shown, CopyScreen(*renderer), 0).empty();
    };
    auto colorAt = [&](int x, int y) { return std::vector<uint8_t>(shown.At(x, y), shown.At(x, y) + 3); };

    back->Fill(0xFF336699u);
    EXPECT_TRUE(presentMatches());
    EXPECT_EQ(colorAt(width - 1, height - 1), (std::vector<uint8_t>{0x99, 0x66, 0x33}));
    {
        CSurfaceLock lock(*back);
        uint8_t* pixel = back->GetLine(height - 2) + 1 * 4;
        pixel[0] = 0x11, pixel[1] = 0x22, pixel[2] = 0x33;
    }
    EXPECT_TRUE(presentMatches());
    EXPECT_EQ(colorAt(1, height - 2), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    EXPECT_EQ(colorAt(0, height - 2), (std::vector<uint8_t>{0x99, 0x66, 0x33}));

    back->Fill(0xFF000000u);
    auto gradient = [](int x, int y) { return Rgb(x * 4, y * 5, x ^ y); };
    DrawAt(*renderer, MakeImage(*renderer, width, height, ISurface::BITS_24, gradient), 0, 0);
    EXPECT_TRUE(presentMatches());
    EXPECT_EQ(shown.At(width - 1, 0)[2], (width - 1) * 4);
    EXPECT_EQ(shown.At(0, height - 1)[1], (height - 1) * 5);
}

TEST_F(CGpuRendererTest, RenderTargetFillIsReadBackInEachFormat)
{
    struct CCase {
        ISurface::PIXEL_BITS bits;
        uint32_t fill;
        int32_t expected;
        int32_t compared;   // bits of GetPixel that the format defines
    };
    const CCase cases[] = {
        {ISurface::BITS_8, 0x12345678u, 0x78, 0xFF},
        {ISurface::BITS_24, 0x80336699u, 0x336699, 0xFFFFFF},
        {ISurface::BITS_32, 0x80336699u, static_cast<int32_t>(0x80336699u), -1},
    };
    const std::shared_ptr<ISurface> screen = gpu->GetRenderTarget();
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.bits);
        std::shared_ptr<ISurface> surface = gpu->CreateSurface();
        ASSERT_FALSE(surface->Create(5, 3, c.bits, ISurface::RENDER_TARGET));
        surface->Fill(c.fill);
        // Filling a render target does not redirect the renderer's drawing.
        EXPECT_EQ(gpu->GetRenderTarget(), screen);
        CSurfaceLock lock(*surface);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) EXPECT_EQ(surface->GetPixel(CPoint(x, y)) & c.compared, c.expected) << x << "," << y;
        }
    }
    DrawAt(*gpu, Solid(*gpu, 2, 2, 0x123456), 0, 0);
    EXPECT_EQ(CopyScreen(*gpu).At(1, 1)[0], 0x56);
}

// A fill repeated with the same colour may be skipped only while nothing changed the surface
// since the first: after a draw or a memory write it must clear again.
TEST_F(CGpuRendererTest, RepeatedFillClearsWhatWasDrawnOrWrittenSince)
{
    const std::pair<const char*, std::function<void(ISurface&)>> between[] = {
        {"draw",
         [&](ISurface& target) {
             gpu->SetRenderTarget(std::shared_ptr<ISurface>(&target, [](ISurface*) {}));
             DrawAt(*gpu, Solid(*gpu, 4, 4, 0x00FF00), 1, 1);
             gpu->SetRenderTarget(nullptr);
         }},
        {"memory write",
         [](ISurface& target) {
             CSurfaceLock lock(target);
             target.GetLine(2)[2 * 4 + 1] = 0xFF;
         }},
    };
    for (const auto& [name, change] : between) {
        SCOPED_TRACE(name);
        std::shared_ptr<ISurface> target = gpu->CreateSurface();
        ASSERT_FALSE(target->Create(6, 5, ISurface::BITS_32, ISurface::RENDER_TARGET));
        target->Fill(0xFF102030u);
        change(*target);
        target->Fill(0xFF102030u);
        CSurfaceLock lock(*target);
        EXPECT_EQ(target->GetPixel(CPoint(2, 2)), static_cast<int32_t>(0xFF102030u));
    }
}

TEST_F(CGpuRendererTest, DrawsIntoARenderTargetThatIsThenDrawnAsAnImage)
{
    std::shared_ptr<ISurface> screen = gpu->GetRenderTarget();
    std::shared_ptr<ISurface> target = gpu->CreateSurface();
    ASSERT_FALSE(target->Create(16, 12, ISurface::BITS_32, ISurface::RENDER_TARGET));
    target->Fill(0xFFFF0000u);
    gpu->SetRenderTarget(target);
    EXPECT_EQ(gpu->GetRenderTarget(), target);
    DrawAt(*gpu, Solid(*gpu, 8, 6, 0x0000FF), 4, 3);
    gpu->SetRenderTarget(nullptr);
    EXPECT_EQ(gpu->GetRenderTarget(), screen);
    {
        CSurfaceLock lock(*target);
        EXPECT_EQ(target->GetPixel(CPoint(4, 3)), static_cast<int32_t>(0xFF0000FFu));
        EXPECT_EQ(target->GetPixel(CPoint(11, 8)), static_cast<int32_t>(0xFF0000FFu));
        EXPECT_EQ(target->GetPixel(CPoint(3, 3)), static_cast<int32_t>(0xFFFF0000u));
        EXPECT_EQ(target->GetPixel(CPoint(4, 9)), static_cast<int32_t>(0xFFFF0000u));
    }
    gpu->ClearScreen();
    DrawAt(*gpu, target, 10, 20);
    CPicture shot = CopyScreen(*gpu);
    EXPECT_EQ(shot.At(14, 23)[0], 0xFF);   // the blue block, not turned over
    EXPECT_EQ(shot.At(10, 20)[2], 0xFF);   // red corner
    EXPECT_EQ(shot.At(14, 30)[2], 0xFF);
    EXPECT_EQ(shot.At(9, 20)[2], 0x00);    // outside the drawn target
}

// Whichever side changed last wins: memory written after a draw is uploaded before the next
// one, and what OpenGL drew is in memory before software writes to it.
TEST_F(CGpuRendererTest, MemoryAndTextureHandOverTheLatestPixels)
{
    std::shared_ptr<ISurface> image = Solid(*gpu, 4, 4, 0x404040);
    DrawAt(*gpu, image, 0, 0);
    EXPECT_EQ(CopyScreen(*gpu).At(1, 1)[0], 0x40);
    {
        CSurfaceLock lock(*image);
        image->GetLine(1)[4] = 0x99;   // blue of (1, 1)
    }
    DrawAt(*gpu, image, 0, 0);
    EXPECT_EQ(CopyScreen(*gpu).At(1, 1)[0], 0x99);

    // OpenGL draws into the (non-render-target) image, then software changes one pixel of it.
    gpu->SetRenderTarget(image);
    DrawAt(*gpu, Solid(*gpu, 2, 4, 0x00FF00), 2, 0);
    gpu->SetRenderTarget(nullptr);
    {
        CSurfaceLock lock(*image);
        EXPECT_EQ(image->GetPixel(CPoint(3, 2)) & 0xFFFFFF, 0x00FF00);
        image->GetLine(3)[0] = 0x77;   // blue of (0, 3)
    }
    DrawAt(*gpu, image, 0, 0);
    CPicture shot = CopyScreen(*gpu);
    EXPECT_EQ(shot.At(3, 2)[1], 0xFF);   // drawn by OpenGL
    EXPECT_EQ(shot.At(1, 1)[0], 0x99);   // written by software before
    EXPECT_EQ(shot.At(0, 3)[0], 0x77);   // written by software after
}
