// The stage's view: the scale and offsets for window and game sizes, the letterbox bars and
// what the input mapping is told.
#include <gtest/gtest.h>

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "tests/stage/StageTestUtil.h"

namespace {
struct CViewCase {
    int windowW, windowH, gameW, gameH;
    bool sideCut;
    float scale, offsetX, offsetY;
    bool bars;
    int barW, barH, bar2X, bar2Y;
    float inputScale;
};

const CViewCase viewCases[] = {
    // Same size: nothing to map.
    {800, 600, 800, 600, false, 1.0f, 0, 0, false, 0, 0, 0, 0, 1.0f},
    // Wider window: bars left and right.
    {1920, 1080, 800, 600, false, 1.8f, 240, 0, true, 240, 1080, 1680, 0, 600.0f / 1080},
    // Taller window: bars above and below.
    {800, 1000, 800, 600, false, 1.0f, 0, 200, true, 800, 200, 0, 800, 1.0f},
    // Same aspect, twice the size: scaled without bars.
    {1600, 1200, 800, 600, false, 2.0f, 0, 0, false, 0, 0, 0, 0, 0.5f},
    // Side cut fills the window by the larger factor; the overflow is cut, no bars.
    {1920, 1080, 800, 600, true, 2.4f, 0, -180, false, 0, 0, 0, 0, 800.0f / 1920},
    {800, 1000, 800, 600, true, 1000.0f / 600, (800 - 800 * (1000.0f / 600)) / 2, 0, false, 0, 0, 0, 0, 0.6f},
};
}

TEST(StageView, ScaleOffsetsBarsAndInputMapping)
{
    for (const CViewCase& c : viewCases) {
        SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH << " side cut " << c.sideCut);
        CSoftwareScreen screen(c.windowW, c.windowH);
        CStage stage(screen.renderer, true, {c.gameW, c.gameH, c.sideCut});
        float told[3] = {-1, -1, -1};
        stage.SetViewListener([&](float s, float x, float y) { told[0] = s, told[1] = x, told[2] = y; });
        stage.UpdateView();
        EXPECT_FLOAT_EQ(stage.GetViewScale(), c.scale);
        EXPECT_FLOAT_EQ(stage.GetViewOffsetX(), c.offsetX);
        EXPECT_FLOAT_EQ(stage.GetViewOffsetY(), c.offsetY);
        EXPECT_FLOAT_EQ(told[0], c.inputScale);
        EXPECT_FLOAT_EQ(told[1], c.offsetX);
        EXPECT_FLOAT_EQ(told[2], c.offsetY);
        // The game's far corner lands at the window's far edge of the fitted picture.
        CPointF corner = stage.GetViewMatrix().TransformPoint(static_cast<float>(c.gameW), static_cast<float>(c.gameH));
        EXPECT_NEAR(corner.x, c.offsetX + c.gameW * c.scale, 1e-3);
        EXPECT_NEAR(corner.y, c.offsetY + c.gameH * c.scale, 1e-3);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(stage.GetSideBar(i)->GetVisible(), c.bars);
        if (!c.bars) continue;
        EXPECT_EQ(stage.GetSideBar(0)->GetWidth(), c.barW);
        EXPECT_EQ(stage.GetSideBar(0)->GetHeight(), c.barH);
        EXPECT_EQ(stage.GetSideBar(1)->GetLeft(), c.bar2X);
        EXPECT_EQ(stage.GetSideBar(1)->GetTop(), c.bar2Y);
    }
}

TEST(StageView, BarsAreOpaqueBlackOrTheTiledSidePicture)
{
    CSoftwareScreen screen(40, 10);   // a 10 x 10 game: bars 15 pixels wide
    CStage stage(screen.renderer, true, {10, 10, false});
    stage.GetRoot()->Set("bg", SolidLayer(*screen.renderer, 0, 0, 10, 10, 0xFFFFFFFFu));
    stage.Flip();
    stage.Render();
    EXPECT_EQ(screen.Presented(0, 0), 0xFF000000u);
    EXPECT_EQ(screen.Presented(39, 9), 0xFF000000u);
    EXPECT_EQ(screen.Presented(20, 5), 0xFFFFFFFFu);

    // A 2 x 1 picture: columns alternate, starting at each bar's left edge.
    auto picture = std::make_shared<CSurface>();
    picture->Create(2, 1, ISurface::BITS_32, 0);
    reinterpret_cast<uint32_t*>(picture->GetLine(0))[0] = 0xFF0000FFu;
    reinterpret_cast<uint32_t*>(picture->GetLine(0))[1] = 0xFF00FF00u;
    stage.SetSidePicture(picture);
    stage.Render();
    EXPECT_EQ(screen.Presented(0, 3), 0xFF0000FFu);
    EXPECT_EQ(screen.Presented(1, 7), 0xFF00FF00u);
    EXPECT_EQ(screen.Presented(25, 0), 0xFF0000FFu);   // the second bar starts at x = 25
    EXPECT_EQ(screen.Presented(26, 0), 0xFF00FF00u);
}
