// The software image layer: when it resamples and how (nearest, bilinear, mask), clipping at
// the render target's edges, the offscreen first copy, blending with its mode and opacity, the
// mask rules, hit tests, pointer events, dragging and cloning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/IPointer.h"
#include "graphics/Blend.h"
#include "graphics/GdiRenderer.h"
#include "graphics/Layer.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

class CFakePointer : public IPointer {
public:
    void GetWindowPosition(int& x, int& y) override { x = windowX, y = windowY; }
    void GetGamePosition(int& x, int& y) override { x = gameX, y = gameY; }
    bool IsButtonDown() override { return down; }
    bool IsButtonPressed() override { return pressed; }

    int windowX = -100, windowY = -100, gameX = -100, gameY = -100;
    bool down = false, pressed = false;
};

void SetPixel(ISurface& surface, int x, int y, uint32_t value)
{
    uint8_t* p = surface.GetLine(y) + x * surface.GetBytesPerPixel();
    for (int c = 0; c < surface.GetBytesPerPixel(); c++) p[c] = uint8_t(value >> (8 * c));
}

// Reads back what SetPixel writes, so an 8-bit mask pixel comes back as its single byte and a
// 32-bit pixel compares whole against a 0xAARRGGBB constant.
uint32_t PixelAt(ISurface& surface, int x, int y)
{
    const uint8_t* p = surface.GetLine(y) + x * surface.GetBytesPerPixel();
    uint32_t value = 0;
    for (int c = 0; c < surface.GetBytesPerPixel(); c++) value |= uint32_t(p[c]) << (8 * c);
    return value;
}

// A surface of `width` columns filled row by row from `pixels`.
std::shared_ptr<CSurface> MakeSurface(int width, int height, ISurface::PIXEL_BITS bits, const std::vector<uint32_t>& pixels)
{
    // pixels must hold width x height values; index i goes to column i % width of row i / width,
    // so {a, b, c, d} on a 2 x 2 surface puts c at (0, 1).
    auto surface = std::make_shared<CSurface>();
    EXPECT_FALSE(surface->Create(width, height, bits, 0));
    for (int i = 0; i < width * height; i++) SetPixel(*surface, i % width, i / width, pixels[i]);
    return surface;
}

// Opaque images reach the 32-bit screen unchanged, so drawn pixels compare exactly.
std::shared_ptr<CSurface> Opaque(int width, int height, const std::vector<uint32_t>& pixels)
{
    return MakeSurface(width, height, ISurface::BITS_24, pixels);
}

// Each test gets an 8 x 6 headless window, a renderer drawing into it, and the fake pointer
// registered with that renderer, so layers read the test's pointer during Update and HitTest.
class CLayerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(window.Create(0, 0, 8, 6, {}, ""));
        ASSERT_FALSE(renderer->Init(window));
        renderer->SetPointer(&pointer);
        // A cleared screen reads 0 in every byte, which lets the tests expect 0u wherever nothing
        // was drawn.
        renderer->ClearScreen();
    }

    // The renderer creates the layer so that the layer draws into it; the cast is checked because
    // each test calls CLayer members. A null image is allowed and used by the mask and event
    // tests.
    std::shared_ptr<CLayer> NewLayer(std::shared_ptr<ISurface> image)
    {
        auto layer = std::dynamic_pointer_cast<CLayer>(renderer->CreateLayer());
        EXPECT_TRUE(layer);
        layer->SetSurface(std::move(image));
        return layer;
    }

    // The handlers append their names to `events`.
    void Record(CLayer& layer, std::initializer_list<ILayer::EVENT_TYPE> types)
    {
        // Indexed by the event type's value, so this order must match the enum for the recorded
        // names to be right; type is captured by value so each handler keeps its own name.
        static const char* const NAMES[] = {"click", "rollover", "rollout", "dragin", "drag", "dragout"};
        for (ILayer::EVENT_TYPE type : types)
            layer.SetEventHandler(type, [this, type] { events.push_back(NAMES[type]); });
    }

    // The render target is the back buffer unless a test sets an offscreen surface, in which case
    // reads go to that surface.
    ISurface& Screen() { return *renderer->GetRenderTarget(); }

    CHeadlessWindow window;
    std::shared_ptr<CGdiRenderer> renderer = std::make_shared<CGdiRenderer>();
    CFakePointer pointer;
    std::vector<std::string> events;
};

// Four distinct opaque pixels; as a 2 x 2 image, pixel (x, y) is FOUR[y * 2 + x].
const std::vector<uint32_t> FOUR = {0xFF112233u, 0xFF445566u, 0xFF778899u, 0xFFAABBCCu};

} // namespace

TEST_F(CLayerFixture, TranslatedLayerBlendsItsImageItself)
{
    auto image = Opaque(2, 2, FOUR);
    auto layer = NewLayer(image);
    layer->SetLeft(3);
    layer->SetTop(2);
    layer->Draw(CMatrix2D(), 255);
    // A pure translation needs no resampling, so the layer blends its own surface and caches that
    // very pointer.
    EXPECT_EQ(layer->GetCachedImage(), image);
    EXPECT_EQ(layer->GetDestinationRect(), CRect(3, 2, 2, 2));
    EXPECT_EQ(PixelAt(Screen(), 3, 2), FOUR[0]);
    EXPECT_EQ(PixelAt(Screen(), 4, 3), FOUR[3]);
    // The columns just left and right of the 2-pixel-wide image stay as cleared.
    EXPECT_EQ(PixelAt(Screen(), 2, 2), 0u);
    EXPECT_EQ(PixelAt(Screen(), 5, 3), 0u);
}

TEST_F(CLayerFixture, LayerLeftOfTheOriginKeepsItsSizeAndPlace)
{
    auto image = Opaque(2, 2, FOUR);
    auto layer = NewLayer(image);
    layer->SetLeft(-1);
    layer->Draw(CMatrix2D(), 255);
    // The rectangle keeps x = -1 and width 2 although only one column is on screen; screen x 0
    // then shows image column 1.
    EXPECT_EQ(layer->GetDestinationRect(), CRect(-1, 0, 2, 2));
    EXPECT_EQ(PixelAt(Screen(), 0, 0), FOUR[1]);
    EXPECT_EQ(PixelAt(Screen(), 1, 0), 0u);
}

TEST_F(CLayerFixture, ClipBuildsANearestSampledCopy)
{
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 12; i++) pixels.push_back(0xFF000000u | i * 0x111111u);
    auto image = Opaque(4, 3, pixels);
    auto layer = NewLayer(image);
    // The clip makes the layer 2 x 2 and forces a resampled copy even with no scaling.
    layer->SetClip(CRect(1, 1, 2, 2));
    layer->SetLeft(1);
    EXPECT_EQ(layer->GetWidth(), 2);
    EXPECT_EQ(layer->GetHeight(), 2);
    layer->Draw(CMatrix2D(), 255);
    std::shared_ptr<ISurface> cached = layer->GetCachedImage();
    ASSERT_TRUE(cached);
    EXPECT_NE(cached, image);
    ASSERT_EQ(cached->GetWidth(), 2);
    ASSERT_EQ(cached->GetHeight(), 2);
    // Each sample sits on a source pixel's centre; filtering would mix neighbours.
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 2; x++) {
            // Copy pixel (x, y) is source (x + 1, y + 1): for (0, 0) that is index 5, 0xFF555555.
            EXPECT_EQ(PixelAt(*cached, x, y), pixels[(y + 1) * 4 + x + 1]) << x << "," << y;
            // Left 1 shifts the copy one column right on the screen; top stays 0.
            EXPECT_EQ(PixelAt(Screen(), x + 1, y), pixels[(y + 1) * 4 + x + 1]) << x << "," << y;
        }
}

TEST_F(CLayerFixture, ScaledLayerFiltersWithTheFixedWeights)
{
    // Bytes blue, green, red, alpha.
    const uint32_t p00 = 0xFFC86400u, p10 = 0xFF006428u, p01 = 0xFF3C0050u, p11 = 0xFFFF3278u;
    auto layer = NewLayer(MakeSurface(2, 2, ISurface::BITS_32, {p00, p10, p01, p11}));
    // Scale is given in 16.16 fixed point, so 2 x 65536 doubles the size.
    layer->SetXScale(2 * 65536);
    layer->SetYScale(2 * 65536);
    layer->Draw(CMatrix2D(), 255);
    // Twice the size covers 4 x 4 pixels.
    EXPECT_EQ(layer->GetDestinationRect(), CRect(0, 0, 3, 3, false));
    std::shared_ptr<ISurface> cached = layer->GetCachedImage();
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->GetWidth(), 4);
    // The filter at fractions (fx, fy) of the source pixel grid, each byte capped at 255.
    auto filtered = [&](int fx, int fy) {
        // For fx = fy = 64 the weights are 144, 49, 49 and 17, summing to 259; an alpha of 255
        // everywhere gives 255 x 259 >> 8 = 257, which the cap brings back to 255.
        const int w[4] = {((255 - fx) * (256 - fy) >> 8) + 1, (fx * (256 - fy) >> 8) + 1, ((255 - fx) * (fy + 1) >> 8) + 1,
                          (fx * (fy + 1) >> 8) + 1};
        const uint32_t p[4] = {p00, p10, p01, p11};
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int sum = 0;
            for (int k = 0; k < 4; k++) sum += static_cast<int>((p[k] >> shift) & 255) * w[k];
            out |= static_cast<uint32_t>(std::min(sum >> 8, 255)) << shift;
        }
        return out;
    };
    // Pixel centre 1.5 lands on source 0.75, a quarter past the first centre; 2.5 on 1.25.
    EXPECT_EQ(PixelAt(*cached, 1, 1), filtered(64, 64));
    // Centre 2.5 maps to source 1.25, which is 0.75 past the centre of source pixel 0, so fx is
    // 192 of 256.
    EXPECT_EQ(PixelAt(*cached, 2, 1), filtered(192, 64));
    EXPECT_EQ(PixelAt(*cached, 2, 2), filtered(192, 192));
    EXPECT_EQ(filtered(64, 64) >> 24, 255u);   // the weights sum past 256: held, not wrapped
    // The outermost half pixel has no neighbour beyond it: nearest.
    EXPECT_EQ(PixelAt(*cached, 0, 0), p00);
    EXPECT_EQ(PixelAt(*cached, 3, 0), p10);
    EXPECT_EQ(PixelAt(*cached, 0, 3), p01);
    EXPECT_EQ(PixelAt(*cached, 3, 3), p11);
}

TEST_F(CLayerFixture, MirroredLayerKeepsItsPlaceAndEveryColumn)
{
    const std::vector<uint32_t> pixels = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    auto layer = NewLayer(MakeSurface(4, 1, ISurface::BITS_32, pixels));
    // With the anchor at the middle of the 4-wide image, mirroring swaps the columns in place, so
    // the destination rectangle stays at 0..3.
    layer->SetAnchorX(2);
    layer->SetReverseX(true);
    layer->Draw(CMatrix2D(), 255);
    EXPECT_EQ(layer->GetDestinationRect(), CRect(0, 0, 3, 0, false));
    std::shared_ptr<ISurface> cached = layer->GetCachedImage();
    ASSERT_TRUE(cached);
    for (int x = 0; x < 4; x++) EXPECT_EQ(PixelAt(*cached, x, 0), pixels[3 - x]) << x;
}

TEST_F(CLayerFixture, TurnedOpaqueLayerLeavesTheCornersOfItsBoxUncovered)
{
    // A white full-screen layer goes down first so uncovered pixels read white rather than the
    // cleared 0.
    NewLayer(Opaque(8, 6, std::vector<uint32_t>(48, 0xFFFFFFFFu)))->Draw(CMatrix2D(), 255);
    auto layer = NewLayer(Opaque(4, 4, std::vector<uint32_t>(16, 0xFFFF0000u)));
    layer->SetLeft(4);
    layer->SetRotate(45);
    layer->Draw(CMatrix2D(), 255);
    const CRect box = layer->GetDestinationRect();
    // A 4 x 4 square turned 45 degrees has a bounding box wider than 4, so its corners lie outside
    // the square.
    ASSERT_GT(box.GetWidth(), 4);
    // The box's corner lies outside the turned square: the white under it stays.
    EXPECT_EQ(PixelAt(Screen(), box.GetX(), box.GetY()) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(PixelAt(Screen(), box.GetRight(), box.GetY()) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(PixelAt(Screen(), 4, 2) & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(CLayerFixture, MaskScalesAlpha)
{
    struct Case {
        ISurface::PIXEL_BITS bits;
        uint32_t pixel;
        uint8_t mask;
        uint32_t expected;
    };
    // alpha x (mask + 1) >> 8; a BITS_24 image counts as opaque whatever its fourth byte holds.
    const Case cases[] = {
        {ISurface::BITS_32, 0xC8102030u, 0, 0x00102030u},
        {ISurface::BITS_32, 0xC8102030u, 127, 0x64102030u},
        {ISurface::BITS_32, 0xC8102030u, 255, 0xC8102030u},
        {ISurface::BITS_24, 0x00102030u, 255, 0xFF102030u},
        {ISurface::BITS_24, 0x00102030u, 63, 0x3F102030u},
    };
    // With alpha 200 (0xC8): mask 0 gives 200 x 1 >> 8 = 0, mask 127 gives 200 x 128 >> 8 = 100
    // (0x64), mask 255 keeps 200; a BITS_24 pixel counts as 255, so mask 63 gives 255 x 64 >> 8 =
    // 63.
    for (const Case& c : cases) {
        auto layer = NewLayer(MakeSurface(1, 1, c.bits, {c.pixel}));
        layer->SetMask(MakeSurface(1, 1, ISurface::BITS_8, {c.mask}));
        ASSERT_TRUE(layer->GetMask());
        layer->Draw(CMatrix2D(), 255);
        std::shared_ptr<ISurface> cached = layer->GetCachedImage();
        ASSERT_TRUE(cached);
        // The masked copy carries alpha, so it is 32-bit even when the image is BITS_24.
        EXPECT_EQ(cached->GetPixelBits(), ISurface::BITS_32);
        EXPECT_EQ(PixelAt(*cached, 0, 0), c.expected) << int(c.mask);
    }
}

TEST_F(CLayerFixture, MovedLayerReusesItsCopyUnlessItWasCut)
{
    auto image = Opaque(2, 2, FOUR);
    auto layer = NewLayer(image);
    layer->SetClip(CRect(0, 0, 2, 2));  // the whole image, but it makes a copy
    layer->Draw(CMatrix2D(), 255);
    std::shared_ptr<ISurface> first = layer->GetCachedImage();
    ASSERT_TRUE(first);
    EXPECT_NE(first, image);

    // A whole copy serves wherever the layer moves; the blend cuts it at the edge.
    for (int left : {2, -1}) {
        layer->SetLeft(left);
        layer->Draw(CMatrix2D(), 255);
        EXPECT_EQ(layer->GetCachedImage(), first) << left;
        EXPECT_FALSE(layer->WasClipped()) << left;
    }
    // At left -1, screen (0, 1) shows image pixel (1, 1).
    EXPECT_EQ(PixelAt(Screen(), 0, 1), FOUR[3]);
}

TEST_F(CLayerFixture, CutLayerIsResampledWhenItComesBack)
{
    auto layer = NewLayer(Opaque(2, 2, FOUR));
    layer->SetClip(CRect(0, 0, 2, 2));
    layer->SetLeft(-1);
    // Here the copy itself is cut to the one visible column, so WasClipped is true and the copy is
    // 1 wide.
    layer->Draw(CMatrix2D(), 255);
    EXPECT_TRUE(layer->WasClipped());
    ASSERT_TRUE(layer->GetCachedImage());
    EXPECT_EQ(layer->GetCachedImage()->GetWidth(), 1);
    EXPECT_EQ(PixelAt(Screen(), 0, 1), FOUR[3]);

    renderer->ClearScreen();
    // Fully off the 8-wide screen: nothing is drawn and the layer still reports itself clipped.
    layer->SetLeft(20);
    layer->Draw(CMatrix2D(), 255);
    EXPECT_TRUE(layer->WasClipped());
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 8; x++) ASSERT_EQ(PixelAt(Screen(), x, y), 0u);

    // Back fully on screen, the cut copy no longer fits, so a whole 2-wide copy is built again and
    // both columns land at x 1 and 2.
    layer->SetLeft(1);
    layer->Draw(CMatrix2D(), 255);
    EXPECT_FALSE(layer->WasClipped());
    ASSERT_TRUE(layer->GetCachedImage());
    EXPECT_EQ(layer->GetCachedImage()->GetWidth(), 2);
    EXPECT_EQ(PixelAt(Screen(), 1, 0), FOUR[0]);
    EXPECT_EQ(PixelAt(Screen(), 2, 1), FOUR[3]);
}

TEST_F(CLayerFixture, CutAtTheEdgeKeepsTheSamplingGrid)
{
    // Shifted by -0.75, source pixel 1 has its centre at 0.75, inside the first screen pixel:
    // the copy cut at the edge must show it there, as an uncut one would.
    auto layer = NewLayer(Opaque(2, 1, {FOUR[0], FOUR[1]}));
    layer->SetClip(CRect(0, 0, 2, 1));
    CMatrix2D parent;
    // The shift comes from the parent matrix, not the layer's own left.
    parent.Translate(-0.75f, 0);
    layer->Draw(parent, 255);
    EXPECT_TRUE(layer->WasClipped());
    EXPECT_EQ(PixelAt(Screen(), 0, 0), FOUR[1]);
}

TEST_F(CLayerFixture, FirstOffscreenDrawCopiesAndClears)
{
    auto target = MakeSurface(4, 4, ISurface::BITS_32, std::vector<uint32_t>(16, 0xFFFFFFFFu));
    renderer->SetRenderTarget(target);
    // In OFFSCREEN_START the first layer drawn replaces the target rather than blending over it;
    // the draw moves the mode to OFFSCREEN_FILLING.
    renderer->SetOffscreenMode(IGraphicsRenderer::OFFSCREEN_START);
    // Mode and opacity do not apply to the copy; the BITS_24 image's fourth byte is no alpha.
    auto layer = NewLayer(MakeSurface(2, 2, ISurface::BITS_24, {0x00112233u, 0x00445566u, 0x00778899u, 0x00AABBCCu}));
    layer->SetLayerMode(IDisplayObject::MODE_ADD);
    layer->SetAlpha(100);
    layer->SetLeft(1);
    layer->SetTop(1);
    layer->Draw(CMatrix2D(), 255);
    EXPECT_EQ(renderer->GetOffscreenMode(), IGraphicsRenderer::OFFSCREEN_FILLING);
    // The fourth byte 0x00 of the BITS_24 source comes out as 0xFF alpha, and ADD with alpha 100
    // had no effect.
    EXPECT_EQ(PixelAt(*target, 1, 1), 0xFF112233u);
    EXPECT_EQ(PixelAt(*target, 2, 2), 0xFFAABBCCu);
    // The white outside the copied image is cleared to 0, not kept.
    EXPECT_EQ(PixelAt(*target, 0, 0), 0u);
    EXPECT_EQ(PixelAt(*target, 3, 3), 0u);
}

TEST_F(CLayerFixture, TargetsWithoutColourAreNotDrawn)
{
    auto target = MakeSurface(2, 2, ISurface::BITS_8, {7, 7, 7, 7});
    renderer->SetRenderTarget(target);
    renderer->SetOffscreenMode(IGraphicsRenderer::OFFSCREEN_START);
    NewLayer(MakeSurface(2, 2, ISurface::BITS_32, FOUR))->Draw(CMatrix2D(), 255);
    // An 8-bit target gets no draw, so the offscreen mode stays at START and every byte keeps its
    // 7.
    EXPECT_EQ(renderer->GetOffscreenMode(), IGraphicsRenderer::OFFSCREEN_START);
    for (int i = 0; i < 4; i++) EXPECT_EQ(PixelAt(*target, i % 2, i / 2), 7u);
}

TEST_F(CLayerFixture, ModeOpacityAndColourKeyReachTheBlend)
{
    struct Case {
        int mode;
        float alpha;
        int opacity;
    };
    // The opacity handed to Draw is rounded to the nearest whole value for the blend: 100.5
    // becomes 101 and 127.4 becomes 127.
    const Case cases[] = {{0, 255, 255}, {0, 100.5f, 101}, {1, 127.4f, 127}, {2, 200, 200}, {3, 255, 255},
        {3, 90, 90}, {4, 64, 64}};
    const std::vector<uint32_t> pixels = {0x80112233u, 0xFF445566u, 0x20778899u, 0xFFAABBCCu};
    for (const Case& c : cases) {
        auto target = MakeSurface(4, 4, ISurface::BITS_32, std::vector<uint32_t>(16, 0x80406080u));
        auto expected = MakeSurface(4, 4, ISurface::BITS_32, std::vector<uint32_t>(16, 0x80406080u));
        auto image = MakeSurface(2, 2, ISurface::BITS_32, pixels);
        renderer->SetRenderTarget(target);
        auto layer = NewLayer(image);
        layer->SetLayerMode(c.mode);
        // The key is set for every mode and passed to Blend for every case, so both sides agree
        // whichever mode uses it.
        layer->SetColorKey(0x445566);
        layer->SetLeft(1);
        layer->SetTop(1);
        layer->Draw(CMatrix2D(), c.alpha);
        // Fields are source x, source y, destination x, destination y, width and height: the 2 x 2
        // image at (1, 1), matching the layer's left and top.
        ASSERT_FALSE(Blend(*expected, *image, CBlitRect{0, 0, 1, 1, 2, 2}, c.mode, c.opacity, 0x445566));
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(PixelAt(*target, i % 4, i / 4), PixelAt(*expected, i % 4, i / 4))
                << "mode " << c.mode << " alpha " << c.alpha << " pixel " << i;
    }
}

TEST_F(CLayerFixture, MaskIsTakenOnlyWhenItFitsTheImage)
{
    struct Case {
        const char* name;
        bool image;
        ISurface::PIXEL_BITS imageBits;
        ISurface::PIXEL_BITS maskBits;
        int maskWidth;
        bool accepted;
    };
    const Case cases[] = {
        {"fits", true, ISurface::BITS_32, ISurface::BITS_8, 2, true},
        {"fits a 24-bit image", true, ISurface::BITS_24, ISurface::BITS_8, 2, true},
        {"no image", false, ISurface::BITS_32, ISurface::BITS_8, 2, false},
        {"8-bit image", true, ISurface::BITS_8, ISurface::BITS_8, 2, false},
        {"32-bit mask", true, ISurface::BITS_32, ISurface::BITS_32, 2, false},
        {"other size", true, ISurface::BITS_32, ISurface::BITS_8, 3, false},
    };
    // A mask is taken only when there is an image that is not 8-bit and the mask is 8-bit and the
    // image's size; otherwise GetMask keeps whatever it held before.
    for (const Case& c : cases) {
        auto layer = NewLayer(c.image ? MakeSurface(2, 2, c.imageBits, FOUR) : nullptr);
        auto mask = MakeSurface(c.maskWidth, 2, c.maskBits, std::vector<uint32_t>(c.maskWidth * 2, 0));
        layer->SetMask(mask);
        EXPECT_EQ(layer->GetMask() == mask, c.accepted) << c.name;
    }

    auto image = Opaque(2, 2, FOUR);
    auto layer = NewLayer(image);
    auto mask = MakeSurface(2, 2, ISurface::BITS_8, {0, 0, 0, 0});
    layer->SetMask(mask);
    layer->SetMask(nullptr);
    EXPECT_FALSE(layer->GetMask());
    // A mask reallocated at another size after it was taken is left out, never read past.
    layer->SetMask(mask);
    // Reallocating the taken mask to 1 x 1 makes it no longer fit the 2 x 2 image.
    ASSERT_FALSE(mask->Create(1, 1, ISurface::BITS_8, 0));
    layer->Draw(CMatrix2D(), 255);
    // With the mask left out, the layer draws its own surface uncopied and pixel (1, 1) keeps
    // FOUR[3].
    EXPECT_EQ(layer->GetCachedImage(), image);
    EXPECT_EQ(PixelAt(Screen(), 1, 1), FOUR[3]);
}

TEST_F(CLayerFixture, NewSurfaceDropsMaskAndCopyAndMarksTheShape)
{
    // Opens the dirty flags, so each raised bit can be seen on its own.
    struct CTestLayer : CLayer {
        using CLayer::CLayer;
        using CDisplayObject::ClearDirtyFlags;
    };
    // Built directly rather than through NewLayer so the subclass exposing ClearDirtyFlags is the
    // layer under test.
    auto layer = std::make_shared<CTestLayer>(renderer);
    layer->SetSurface(MakeSurface(2, 2, ISurface::BITS_32, FOUR));
    layer->SetMask(MakeSurface(2, 2, ISurface::BITS_8, {1, 2, 3, 4}));
    layer->Draw(CMatrix2D(), 255);
    ASSERT_TRUE(layer->GetCachedImage());
    const int32_t bits = IDisplayObject::DIRTY_SHAPE | IDisplayObject::DIRTY_COLOR_KEY;

    layer->ClearDirtyFlags(bits);
    layer->SetSurface(MakeSurface(1, 1, ISurface::BITS_32, {0}));
    EXPECT_FALSE(layer->GetMask());
    EXPECT_FALSE(layer->GetCachedImage());
    // A new surface marks the shape only; the colour key bit stays clear while the mode is not
    // colour key.
    EXPECT_EQ(layer->GetDirtyFlags() & bits, IDisplayObject::DIRTY_SHAPE);

    layer->SetLayerMode(IDisplayObject::MODE_COLOR_KEY);
    layer->ClearDirtyFlags(bits);
    layer->SetSurface(MakeSurface(1, 1, ISurface::BITS_32, {0}));
    // In colour key mode the same call marks both the shape and the colour key.
    EXPECT_EQ(layer->GetDirtyFlags() & bits, bits);

    layer->ClearDirtyFlags(bits);
    layer->SetColorKey(0);
    EXPECT_EQ(layer->GetDirtyFlags() & bits, 0);
    layer->SetColorKey(0x010203);
    // A different key marks only the colour key, not the shape.
    EXPECT_EQ(layer->GetDirtyFlags() & bits, IDisplayObject::DIRTY_COLOR_KEY);
}

TEST_F(CLayerFixture, HitTestReadsAlphaUnderThePointer)
{
    struct Case {
        ISurface::PIXEL_BITS bits;
        int threshold;
        int windowX, windowY;
        bool hit;
    };
    // The view doubles everything: layer pixel (i, j) covers window pixels 4 + 2i and 2 + 2j.
    // Alphas: 100, 0 / 255, 128; the BITS_24 image's fourth bytes are the same.
    const Case cases[] = {
        {ISurface::BITS_32, 128, 4, 2, false},
        {ISurface::BITS_32, 100, 5, 3, true},
        {ISurface::BITS_32, 1, 6, 2, false},
        {ISurface::BITS_32, 0, 6, 2, true},
        {ISurface::BITS_32, 0, 3, 2, false},
        {ISurface::BITS_32, 0, 8, 2, false},
        {ISurface::BITS_32, 0, 4, 6, false},
        {ISurface::BITS_32, 128, 7, 5, true},
        {ISurface::BITS_24, 255, 6, 2, true},
    };
    CMatrix2D view;
    view.Scale(2, 2);
    for (const Case& c : cases) {
        auto layer = NewLayer(MakeSurface(2, 2, c.bits, {0x64000000u, 0x00FFFFFFu, 0xFF000000u, 0x80000000u}));
        layer->SetLeft(2);
        layer->SetTop(1);
        layer->SetClickableThreshold(c.threshold);
        // Update, without drawing, sets the world matrix that HitTest maps the pointer through.
        layer->Update(view, 255);
        pointer.windowX = c.windowX;
        pointer.windowY = c.windowY;
        EXPECT_EQ(layer->HitTest(), c.hit) << c.threshold << " at " << c.windowX << "," << c.windowY;
    }
}

TEST_F(CLayerFixture, ClipPastTheImageHasNothingToHit)
{
    auto layer = NewLayer(MakeSurface(2, 2, ISurface::BITS_32, FOUR));
    // The clip starts at column 1 of a 2-wide image, so its second column lies past the image.
    layer->SetClip(CRect(1, 0, 2, 2));
    layer->Update(CMatrix2D(), 255);
    pointer.windowX = 0, pointer.windowY = 0;
    // Window (0, 0) maps to image column 1, inside the image, so it hits; window x 1 maps past the
    // image and misses.
    EXPECT_TRUE(layer->HitTest());
    pointer.windowX = 1;
    EXPECT_FALSE(layer->HitTest());
    renderer->SetPointer(nullptr);
    pointer.windowX = 0;
    // With no pointer registered, HitTest reports no hit.
    EXPECT_FALSE(layer->HitTest());
}

TEST_F(CLayerFixture, ClickRolloverAndRollout)
{
    struct Frame {
        int x, y;
        bool pressed;
        std::vector<std::string> events;
    };
    // The layer covers window 2..3 on both axes; a press over it clicks, entering raises rollover
    // and leaving raises rollout. Entering while pressed gives click before rollover, and pressing
    // outside raises nothing.
    const Frame frames[] = {
        {0, 0, false, {}},
        {2, 2, false, {"rollover"}},
        {3, 3, true, {"click"}},
        {3, 3, false, {}},
        {4, 4, false, {"rollout"}},
        {4, 4, true, {}},
        {3, 2, true, {"click", "rollover"}},
    };
    auto layer = NewLayer(MakeSurface(2, 2, ISurface::BITS_32, FOUR));
    layer->SetLeft(2);
    layer->SetTop(2);
    Record(*layer, {ILayer::EVENT_CLICK, ILayer::EVENT_ROLLOVER, ILayer::EVENT_ROLLOUT});
    for (const Frame& f : frames) {
        events.clear();
        pointer.windowX = f.x, pointer.windowY = f.y;
        pointer.pressed = pointer.down = f.pressed;
        layer->Update(CMatrix2D(), 255);
        EXPECT_EQ(events, f.events) << f.x << "," << f.y;
    }
    events.clear();
    // With clicks off, the pointer still pressed inside and already counted as inside, no event
    // fires.
    layer->SetEventEnabled(ILayer::EVENT_CLICK, false);
    layer->Update(CMatrix2D(), 255);
    EXPECT_TRUE(events.empty());
}

TEST_F(CLayerFixture, RolloutHandlerStartsFromThePointerAlreadyInside)
{
    auto layer = NewLayer(MakeSurface(2, 2, ISurface::BITS_32, FOUR));
    pointer.windowX = 1, pointer.windowY = 1;
    // This first Update records the pointer as inside before any handler exists.
    layer->Update(CMatrix2D(), 255);
    Record(*layer, {ILayer::EVENT_ROLLOUT});
    pointer.windowX = 5;
    layer->Update(CMatrix2D(), 255);
    // Leaving still raises rollout though no rollover was ever recorded.
    EXPECT_EQ(events, std::vector<std::string>{"rollout"});
}

TEST_F(CLayerFixture, DraggingFollowsThePointerInGamePixels)
{
    struct Frame {
        int windowX, windowY, gameX, gameY;
        bool down, pressed;
        std::vector<std::string> events;
        int left, top;
    };
    // The view doubles game pixels on the window; the drag follows the game position.
    const Frame frames[] = {
        {3, 3, 1, 1, true, true, {"dragin"}, 1, 1},
        {9, 5, 4, 2, true, false, {"drag"}, 4, 2},
        {9, 5, 4, 2, true, false, {"drag"}, 4, 2},
        {11, 5, 5, 2, false, false, {"dragout"}, 5, 2},
        {11, 5, 5, 2, false, false, {}, 5, 2},
    };
    CMatrix2D view;
    view.Scale(2, 2);
    auto layer = NewLayer(MakeSurface(2, 2, ISurface::BITS_32, FOUR));
    layer->SetLeft(1);
    layer->SetTop(1);
    layer->SetDraggable(true);
    // The click handler is recorded too, to show that a press on a draggable layer raises no click
    // here.
    Record(*layer, {ILayer::EVENT_CLICK, ILayer::EVENT_DRAGIN, ILayer::EVENT_DRAG, ILayer::EVENT_DRAGOUT});
    for (const Frame& f : frames) {
        events.clear();
        pointer.windowX = f.windowX, pointer.windowY = f.windowY;
        pointer.gameX = f.gameX, pointer.gameY = f.gameY;
        pointer.down = f.down, pointer.pressed = f.pressed;
        layer->Update(view, 255);
        EXPECT_EQ(events, f.events) << f.gameX << "," << f.gameY;
        EXPECT_EQ(layer->GetLeft(), f.left);
        EXPECT_EQ(layer->GetTop(), f.top);
        // The matrix already shows the new place in this frame.
        EXPECT_FLOAT_EQ(layer->GetWorldMatrix().tx, 2.0f * f.left);
    }
}

TEST_F(CLayerFixture, CloneCopiesEveryField)
{
    auto image = MakeSurface(2, 2, ISurface::BITS_32, FOUR);
    auto mask = MakeSurface(2, 2, ISurface::BITS_8, {255, 255, 255, 255});
    auto layer = NewLayer(image);
    layer->SetMask(mask);
    layer->SetColorKey(0x123456);
    layer->SetClickableThreshold(77);
    layer->SetDraggable(true);
    Record(*layer, {ILayer::EVENT_DRAG});
    layer->SetEventEnabled(ILayer::EVENT_ROLLOVER, false);
    layer->SetLeft(3);
    layer->SetAlpha(99);
    layer->SetClip(CRect(0, 0, 1, 2));
    layer->SetLayerMode(IDisplayObject::MODE_SCREEN);
    layer->Draw(CMatrix2D(), 255);

    // A full clone shares the surface, mask and cached copy by pointer and copies the settings,
    // handlers, enabled events, placement and destination rectangle.
    auto copy = std::dynamic_pointer_cast<CLayer>(layer->Clone(true));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetSurface(), image);
    EXPECT_EQ(copy->GetMask(), mask);
    ASSERT_TRUE(copy->GetCachedImage());
    EXPECT_EQ(copy->GetCachedImage(), layer->GetCachedImage());
    EXPECT_EQ(copy->GetColorKey(), 0x123456);
    EXPECT_EQ(copy->GetClickableThreshold(), 77);
    EXPECT_TRUE(copy->IsDraggable());
    EXPECT_FALSE(copy->IsEventEnabled(ILayer::EVENT_ROLLOVER));
    EXPECT_TRUE(copy->IsEventEnabled(ILayer::EVENT_CLICK));
    ASSERT_TRUE(copy->GetEventHandler(ILayer::EVENT_DRAG));
    // The cloned handler is the same callable, so calling it appends to this fixture's events.
    copy->GetEventHandler(ILayer::EVENT_DRAG)();
    EXPECT_EQ(events, std::vector<std::string>{"drag"});
    EXPECT_EQ(copy->GetLeft(), 3);
    EXPECT_EQ(copy->GetAlpha(), 99);
    EXPECT_EQ(copy->GetClip(), CRect(0, 0, 1, 2));
    EXPECT_EQ(copy->GetLayerMode(), IDisplayObject::MODE_SCREEN);
    EXPECT_EQ(copy->GetDestinationRect(), layer->GetDestinationRect());

    // A blank clone has no surface, handlers or dragging and alpha 255, but keeps the renderer, as
    // the draw below shows.
    auto blank = std::dynamic_pointer_cast<CLayer>(layer->Clone(false));
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->GetSurface());
    EXPECT_FALSE(blank->IsDraggable());
    EXPECT_FALSE(blank->GetEventHandler(ILayer::EVENT_DRAG));
    EXPECT_EQ(blank->GetAlpha(), 255);
    // The blank layer draws through the same renderer.
    renderer->ClearScreen();
    blank->SetSurface(Opaque(2, 2, FOUR));
    blank->Draw(CMatrix2D(), 255);
    EXPECT_EQ(PixelAt(Screen(), 0, 0), FOUR[0]);
}

TEST_F(CLayerFixture, EventKindsOutsideTheSixAreIgnored)
{
    auto layer = NewLayer(nullptr);
    // EVENT_COUNT is one past the last valid type; setting a handler or enabling it there changes
    // nothing, and -1 reads as disabled.
    const auto bad = static_cast<ILayer::EVENT_TYPE>(ILayer::EVENT_COUNT);
    layer->SetEventHandler(bad, [] {});
    layer->SetEventEnabled(bad, true);
    EXPECT_FALSE(layer->GetEventHandler(bad));
    EXPECT_FALSE(layer->IsEventEnabled(bad));
    EXPECT_FALSE(layer->IsEventEnabled(static_cast<ILayer::EVENT_TYPE>(-1)));
}
