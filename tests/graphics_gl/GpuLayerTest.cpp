// Image layers drawn by OpenGL against the software compositor: every layer mode at full and
// partial opacity, 24- and 32-bit images, masks, clips, layers cut at the screen's edge, a
// rotated and scaled layer, colour-key changes and a container rendered offscreen.
//
// OpenGL's back buffer composites as an opaque (24-bit) target, so the software reference draws
// into a 24-bit surface of the screen's size. Tolerance: 3 per channel. Blending rounds where
// the software formulas truncate (one step per operation), and multiply and screen go through
// the colour adjustment before blending (one more).
#include "tests/graphics_gl/GlTestSupport.h"

#include "display/DisplayObject.h"
#include "display/ILayer.h"
#include "display/LayerSet.h"
#include "display/Matrix2D.h"

using namespace gltest;

namespace {
constexpr int tolerance = 3;
constexpr uint32_t magenta = 0xFF00FF;

uint32_t Background(int x, int y) { return Rgb(255 - 3 * x, 5 * y, 4 * x); }

// Colour gradients with alpha from 0 to 255 and a magenta (colour key) column every 6 pixels.
uint32_t Picture(int x, int y)
{
    const int alpha = std::clamp(9 * x + 4 * y - 20, 0, 255);
    if (x % 6 == 2) return Rgb(255, 0, 255, alpha);
    return Rgb(10 + 3 * x + 4 * y, 8 * y + 10, 250 - 6 * x, alpha);
}

uint32_t MaskValue(int x, int y) { return (13 * x + 7 * y) & 255; }

struct CModeCase {
    std::string name;
    int32_t mode;
    int opacity;
    ISurface::PIXEL_BITS bits;
    bool mask = false;
    bool clip = false;
    int left = 9;
    int top = 7;
};

void PrintTo(const CModeCase& c, std::ostream* out) { *out << c.name; }

std::vector<CModeCase> ModeCases()
{
    const std::pair<const char*, int32_t> modes[] = {{"Normal", IDisplayObject::MODE_NORMAL},
        {"Add", IDisplayObject::MODE_ADD}, {"Multiply", IDisplayObject::MODE_MULTIPLY},
        {"Screen", IDisplayObject::MODE_SCREEN}, {"ColorKey", IDisplayObject::MODE_COLOR_KEY}};
    std::vector<CModeCase> cases;
    for (const auto& [name, mode] : modes) {
        for (ISurface::PIXEL_BITS bits : {ISurface::BITS_24, ISurface::BITS_32}) {
            for (int opacity : {255, 128}) {
                cases.push_back({std::string(name) + (bits == ISurface::BITS_24 ? "24" : "32") + "At" + std::to_string(opacity),
                    mode, opacity, bits});
            }
        }
    }
    cases.push_back({"MaskedNormal", IDisplayObject::MODE_NORMAL, 200, ISurface::BITS_32, true});
    cases.push_back({"MaskedOpaqueImage", IDisplayObject::MODE_NORMAL, 255, ISurface::BITS_24, true});
    cases.push_back({"MaskedMultiply", IDisplayObject::MODE_MULTIPLY, 255, ISurface::BITS_24, true});
    cases.push_back({"MaskedScreen", IDisplayObject::MODE_SCREEN, 128, ISurface::BITS_32, true});
    cases.push_back({"ClippedAdd", IDisplayObject::MODE_ADD, 255, ISurface::BITS_24, false, true});
    cases.push_back({"ClippedMaskedNormal", IDisplayObject::MODE_NORMAL, 255, ISurface::BITS_32, true, true});
    cases.push_back({"CutAtLeftAndBottom", IDisplayObject::MODE_NORMAL, 255, ISurface::BITS_24, false, false, -10, 30});
    cases.push_back({"CutAtRightAndTop", IDisplayObject::MODE_SCREEN, 128, ISurface::BITS_32, true, false, 50, -5});
    cases.push_back({"Invisible", IDisplayObject::MODE_NORMAL, 0, ISurface::BITS_24});
    return cases;
}

std::shared_ptr<ILayer> MakeLayer(IGraphicsRenderer& renderer, const CModeCase& c)
{
    std::shared_ptr<ILayer> layer = renderer.CreateLayer();
    layer->SetSurface(MakeImage(renderer, 40, 30, c.bits, Picture));
    if (c.mask) layer->SetMask(MakeImage(renderer, 40, 30, ISurface::BITS_8, MaskValue));
    if (c.clip) layer->SetClip(CRect(5, 4, 24, 18));
    layer->SetLeft(c.left);
    layer->SetTop(c.top);
    layer->SetLayerMode(c.mode);
    layer->SetColorKey(magenta);
    layer->SetAlpha(c.opacity);
    return layer;
}

// Draws the background and then `layers` onto `target` (the back buffer when null), and reads
// the result.
CPicture Draw(IGraphicsRenderer& renderer, const std::shared_ptr<ISurface>& target,
              const std::vector<std::shared_ptr<IDisplayObject>>& layers)
{
    renderer.SetRenderTarget(target);
    renderer.BeginFrame();
    std::shared_ptr<ILayer> background = renderer.CreateLayer();
    background->SetSurface(MakeImage(renderer, 64, 48, ISurface::BITS_24, Background));
    background->Draw(CMatrix2D(), 255.0f);
    for (const auto& layer : layers) layer->Draw(CMatrix2D(), 255.0f);
    renderer.SetRenderTarget(nullptr);
    return target ? ReadPicture(*target) : CopyScreen(renderer);
}

// The software reference target: a 24-bit surface of the screen's size.
std::shared_ptr<ISurface> OpaqueTarget()
{
    auto surface = std::make_shared<CSurface>();
    surface->Create(64, 48, ISurface::BITS_24, 0);
    return surface;
}

class CLayerModeTest : public CGlFixture, public testing::WithParamInterface<CModeCase> {};
using CGpuLayerTest = CGlFixture;
}

TEST_P(CLayerModeTest, MatchesTheSoftwareCompositor)
{
    const CModeCase& c = GetParam();
    const CPicture expected = Draw(*software, OpaqueTarget(), {MakeLayer(*software, c)});
    const CPicture actual = Draw(*gpu, nullptr, {MakeLayer(*gpu, c)});
    EXPECT_EQ(FirstDifference(actual, expected, tolerance), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, CLayerModeTest, testing::ValuesIn(ModeCases()),
                         [](const testing::TestParamInfo<CModeCase>& info) { return info.param.name; });

// Resampling differs at the quad's edges (coverage) and by a fraction of a pixel in where
// each pixel samples, so only pixels at least 2 image pixels inside the edges are compared, on
// images that change by at most 4 per pixel.
TEST_F(CGpuLayerTest, RotatedAndScaledLayerMatchesInside)
{
    struct CCase {
        const char* name;
        ISurface::PIXEL_BITS bits;
        bool mask;
        int opacity;
    };
    const CCase cases[] = {{"opaque", ISurface::BITS_24, false, 255}, {"masked", ISurface::BITS_32, true, 160}};
    const int w = 24, h = 20;
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [&](IGraphicsRenderer& renderer) {
            std::shared_ptr<ILayer> layer = renderer.CreateLayer();
            layer->SetSurface(MakeImage(renderer, w, h, c.bits, [](int x, int y) {
                return Rgb(40 + 4 * x + 2 * y, 200 - 3 * y, 60 + 2 * x, 100 + 4 * x + 2 * y);
            }));
            if (c.mask) layer->SetMask(MakeImage(renderer, w, h, ISurface::BITS_8, [](int x, int y) { return 255 - 3 * x - 2 * y; }));
            layer->SetLeft(24);
            layer->SetTop(2);
            layer->SetRotate(30);
            layer->SetXScale(98304);
            layer->SetYScale(98304);
            layer->SetAlpha(c.opacity);
            return layer;
        };
        const CPicture expected = Draw(*software, OpaqueTarget(), {make(*software)});
        std::shared_ptr<ILayer> layer = make(*gpu);
        const CPicture actual = Draw(*gpu, nullptr, {layer});
        const CMatrix2D inverse(dynamic_cast<CDisplayObject&>(*layer).GetWorldMatrix(), true);
        int inside = 0;
        auto interior = [&](int x, int y) {
            const CPointF p = inverse.TransformPoint(x + 0.5f, y + 0.5f);
            const bool in = p.x >= 2 && p.y >= 2 && p.x <= w - 2 && p.y <= h - 2;
            inside += in;
            return in;
        };
        EXPECT_EQ(FirstDifference(actual, expected, tolerance, interior), "");
        EXPECT_GT(inside, 400);
        // Outside the layer both show the background.
        EXPECT_EQ(FirstDifference(actual, expected, 0, [](int x, int y) { return x < 8 || y > 46; }), "");
    }
}

// An opaque 24-bit image at full opacity takes a shorter program than the general one; both
// must give the same pixels, edges and resampling included, as an image with alpha 255 that
// the general program blends.
TEST_F(CGpuLayerTest, OpaqueCopyMatchesAnOpaqueBlendExactly)
{
    auto draw = [&](ISurface::PIXEL_BITS bits, int rotate) {
        std::shared_ptr<ILayer> layer = gpu->CreateLayer();
        layer->SetSurface(MakeImage(*gpu, 24, 20, bits, [](int x, int y) { return Rgb(11 * x, 13 * y, 7 * (x + y)); }));
        layer->SetLeft(20);
        layer->SetTop(3);
        layer->SetRotate(rotate);
        layer->SetXScale(98304);
        return Draw(*gpu, nullptr, {layer});
    };
    for (int rotate : {0, 30}) {
        SCOPED_TRACE(rotate);
        EXPECT_EQ(FirstDifference(draw(ISurface::BITS_24, rotate), draw(ISurface::BITS_32, rotate), 0), "");
    }
}

TEST_F(CGpuLayerTest, ChangingTheColorKeyRekeysTheImage)
{
    const uint32_t stripes[] = {0x102030, 0x405060};
    auto make = [&](IGraphicsRenderer& renderer) {
        std::shared_ptr<ILayer> layer = renderer.CreateLayer();
        layer->SetSurface(MakeImage(renderer, 20, 10, ISurface::BITS_24, [&](int x, int) { return stripes[x % 2]; }));
        layer->SetLayerMode(IDisplayObject::MODE_COLOR_KEY);
        layer->SetColorKey(static_cast<int32_t>(stripes[0]));
        return layer;
    };
    std::shared_ptr<ILayer> gpuLayer = make(*gpu), softwareLayer = make(*software);
    std::shared_ptr<ISurface> target = OpaqueTarget();
    Draw(*gpu, nullptr, {gpuLayer});
    for (uint32_t key : {stripes[1], stripes[0]}) {
        SCOPED_TRACE(key);
        gpuLayer->SetColorKey(static_cast<int32_t>(key));
        softwareLayer->SetColorKey(static_cast<int32_t>(key));
        const CPicture actual = Draw(*gpu, nullptr, {gpuLayer});
        EXPECT_EQ(FirstDifference(actual, Draw(*software, target, {softwareLayer}), 0), "");
        // The key column shows the background, the other one the image.
        const int keyed = key == stripes[0] ? 0 : 1;
        EXPECT_EQ(actual.At(keyed, 3)[0], Background(keyed, 3) & 255);
        EXPECT_EQ(actual.At(1 - keyed, 3)[0], stripes[1 - keyed] & 255);
    }
}

// A container drawn through intermediate rendering: its children are drawn in software into an
// offscreen surface of the renderer's kind, which is then drawn (faded) as one image.
TEST_F(CGpuLayerTest, IntermediateContainerMatchesTheSoftwareCompositor)
{
    auto build = [](const std::shared_ptr<IGraphicsRenderer>& renderer) {
        auto container = std::make_shared<CLayerSet>(renderer);
        const CModeCase children[] = {{"a", IDisplayObject::MODE_NORMAL, 255, ISurface::BITS_24, false, false, 0, 0},
            {"b", IDisplayObject::MODE_NORMAL, 200, ISurface::BITS_32, true, false, 12, 9}};
        for (const CModeCase& child : children)
            container->Set(child.name, std::make_shared<CLayerSet>(renderer, CLayerSet::KIND_LAYER, MakeLayer(*renderer, child)));
        container->SetIntermediateRender(true);
        container->SetLeft(6);
        container->SetTop(3);
        container->SetAlpha(180);
        container->Commit();
        return container;
    };
    std::shared_ptr<CLayerSet> gpuTree = build(gpu), softwareTree = build(software);
    const CPicture expected = Draw(*software, OpaqueTarget(), {softwareTree});
    // The second frame shows the kept offscreen picture again.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(FirstDifference(Draw(*gpu, nullptr, {gpuTree}), expected, tolerance), "");
    }
    ASSERT_TRUE(gpuTree->GetIntermediate());
    EXPECT_TRUE(gpuTree->GetIntermediate()->GetSurface());
}

// A layer drawn by OpenGL after a shape change, and then again in software (offscreen), must
// not show the software copy made before the change.
TEST_F(CGpuLayerTest, SoftwareDrawAfterAnOpenGlDrawSeesTheNewShape)
{
    std::shared_ptr<ILayer> layer = gpu->CreateLayer();
    layer->SetSurface(MakeImage(*gpu, 8, 8, ISurface::BITS_24, [](int x, int y) { return Rgb(30 * x, 30 * y, 0); }));
    layer->SetClip(CRect(0, 0, 4, 4));
    std::shared_ptr<ISurface> offscreen = gpu->CreateSurface();
    ASSERT_FALSE(offscreen->Create(4, 4, ISurface::BITS_32, 0));
    auto drawOffscreen = [&] {
        gpu->SetRenderTarget(offscreen);
        gpu->SetOffscreenMode(IGraphicsRenderer::OFFSCREEN_START);
        layer->Draw(CMatrix2D(), 255.0f);
        gpu->SetOffscreenMode(IGraphicsRenderer::OFFSCREEN_NONE);
        gpu->SetRenderTarget(nullptr);
        CSurfaceLock lock(*offscreen);
        return offscreen->GetPixel(CPoint(0, 0)) & 0xFFFFFF;
    };
    EXPECT_EQ(drawOffscreen(), 0x000000);
    layer->SetClip(CRect(4, 4, 4, 4));
    layer->Draw(CMatrix2D(), 255.0f);
    EXPECT_EQ(CopyScreen(*gpu).At(0, 0)[2], 120);
    EXPECT_EQ(drawOffscreen(), 0x787800);
}
