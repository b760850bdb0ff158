// Intermediate rendering of containers: the children drawn once into an offscreen layer give
// the same picture as drawing them directly, are drawn again when a child changes, and a
// container whose children all vanished shows nothing.
#include <gtest/gtest.h>

#include "display/Matrix2D.h"
#include "display/VelmoraLayer.h"
#include "tests/stage/StageTestUtil.h"

namespace {
// A container at (1, 1) holding a red square and a half-transparent green square over it.
std::shared_ptr<CVelmoraLayer> MakeGroup(CSoftwareScreen& screen)
{
    auto group = std::make_shared<CVelmoraLayer>(screen.renderer);
    group->Set("1", SolidLayer(*screen.renderer, 0, 0, 4, 4, 0xFFFF0000u));
    group->Set("2", SolidLayer(*screen.renderer, 2, 2, 4, 4, 0x8000FF00u));
    group->Commit();
    group->SetLeft(1);
    group->SetTop(1);
    return group;
}

std::vector<uint32_t> Frame(CSoftwareScreen& screen, CVelmoraLayer& group)
{
    screen.renderer->ClearScreen();
    group.Update(CMatrix2D(), 255);
    group.Draw(CMatrix2D(), 255);
    screen.renderer->EndFrame();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels.push_back(screen.Presented(x, y) | 0xFF000000u);   // shown opaque
    return pixels;
}
}

TEST(IntermediateRender, SamePictureAsDrawingTheChildrenDirectly)
{
    CSoftwareScreen direct(8, 8), offscreen(8, 8);
    auto plain = MakeGroup(direct);
    auto cached = MakeGroup(offscreen);
    cached->SetIntermediateRender(true);
    ASSERT_TRUE(cached->GetIntermediate());
    // Compositing twice (into the offscreen picture, then onto the screen) rounds a little
    // differently from compositing once.
    const std::vector<uint32_t> expected = Frame(direct, *plain), actual = Frame(offscreen, *cached);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(Near(actual[i], expected[i], 3)) << "pixel " << i << ": " << std::hex << actual[i] << " vs " << expected[i];
    std::shared_ptr<ISurface> target = cached->GetIntermediate()->GetSurface();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetWidth(), 6);
    EXPECT_EQ(target->GetHeight(), 6);
    EXPECT_EQ(offscreen.renderer->GetOffscreenMode(), 0);
    EXPECT_EQ(offscreen.renderer->GetRenderTarget().get(), static_cast<ISurface*>(offscreen.renderer.get()));
}

TEST(IntermediateRender, DrawsAgainOnlyWhenAChildChanged)
{
    CSoftwareScreen screen(8, 8);
    auto group = MakeGroup(screen);
    group->SetIntermediateRender(true);
    Frame(screen, *group);
    std::shared_ptr<ISurface> target = group->GetIntermediate()->GetSurface();
    // Paint over the offscreen picture: an unchanged tree keeps showing it.
    target->Fill(0xFF0000FFu);
    EXPECT_TRUE(Near(Frame(screen, *group)[1 * 8 + 1], 0xFF0000FFu, 1));
    // Moving a child makes it stale: the children are drawn again.
    group->Find("2")->SetLeft(3);
    std::vector<uint32_t> pixels = Frame(screen, *group);
    EXPECT_TRUE(Near(pixels[1 * 8 + 1], 0xFFFF0000u, 1));
    EXPECT_TRUE(Near(pixels[3 * 8 + 3], 0xFFFF0000u, 1));   // the green square now starts at x = 4
    EXPECT_FALSE(Near(pixels[3 * 8 + 4], 0xFFFF0000u, 1));
}

TEST(IntermediateRender, ColourKeyedChildDoesNotRenderAgainUnchanged)
{
    CSoftwareScreen screen(8, 8);
    auto group = MakeGroup(screen);
    group->Find("1")->SetLayerMode(3);
    group->Find("1")->SetColorKey(0x00FF00);
    group->SetIntermediateRender(true);
    Frame(screen, *group);
    group->GetIntermediate()->GetSurface()->Fill(0xFF0000FFu);
    EXPECT_TRUE(Near(Frame(screen, *group)[1 * 8 + 1], 0xFF0000FFu, 1));
}

TEST(IntermediateRender, NothingLeftToDrawShowsNothing)
{
    CSoftwareScreen screen(8, 8);
    auto group = MakeGroup(screen);
    group->SetIntermediateRender(true);
    Frame(screen, *group);
    group->Find("1")->SetVisible(false);
    group->Find("2")->SetVisible(false);
    group->Find("2")->SetLeft(5);   // a change, so the picture is rebuilt
    EXPECT_EQ(Frame(screen, *group), std::vector<uint32_t>(64, 0xFF000000u));
    group->SetIntermediateRender(false);
    EXPECT_FALSE(group->GetIntermediate());
}
