// The stage's passes: what is updated and drawn in which order, the back page shown only after
// a flip, the tree frozen and the back page shown during a transition, clearing, and removing
// layers by path.
#include <gtest/gtest.h>

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "tests/display/DisplayTestUtil.h"
#include "tests/stage/StageTestUtil.h"

namespace {
class CStageFixture : public testing::Test {
protected:
    CSoftwareScreen screen{8, 8};
    CStage stage{screen.renderer, true, {8, 8, false}};
    std::shared_ptr<CVisitLog> log = std::make_shared<CVisitLog>();

    void Place(const std::string& path, std::shared_ptr<IDisplayObject> object)
    {
        stage.GetRoot()->Set(path, std::make_shared<CVelmoraLayer>(screen.renderer, CLayerSet::KIND_OBJECT, object));
    }
};
}

TEST_F(CStageFixture, PassesVisitTreeOverlaysThenUnplacedMessageLayers)
{
    Place("b", std::make_shared<CRecorder>("tree b", log));
    Place("a", std::make_shared<CRecorder>("tree a", log));
    stage.Flip();
    stage.GetOverlays()["slider"] = std::make_shared<CRecorder>("overlay", log);
    stage.GetMessageLayers()["message"] = {std::make_shared<CRecorder>("message", log), false};
    stage.GetMessageLayers()["placed"] = {std::make_shared<CRecorder>("placed", log), true};
    stage.Update();
    stage.Render();
    const std::vector<std::string> order{"tree a", "tree b", "overlay", "message"};
    EXPECT_EQ(VisitedNames(*log, false), order);
    EXPECT_EQ(VisitedNames(*log, true), order);
}

TEST_F(CStageFixture, BackPageShowsAfterFlipOnly)
{
    stage.GetRoot()->Set("x", SolidLayer(*screen.renderer, 0, 0, 8, 8, 0xFF112233u));
    stage.Render();
    EXPECT_EQ(screen.Presented(4, 4), 0u);
    stage.Flip();
    stage.Render();
    EXPECT_EQ(screen.Presented(4, 4), 0xFF112233u);
}

TEST_F(CStageFixture, TransitionFreezesTheTreeAndShowsTheBackPage)
{
    Place("a", std::make_shared<CRecorder>("tree", log));
    stage.Flip();
    stage.GetRoot()->Set("x", SolidLayer(*screen.renderer, 2, 2, 2, 2, 0xFF445566u));
    stage.SetTransitionState(CStage::TRANSITION_FADE);
    stage.Update();
    EXPECT_TRUE(VisitedNames(*log, false).empty());
    stage.Render();
    // The transition layer holds the back page on opaque black, drawn over the tree.
    EXPECT_EQ(screen.Presented(2, 2) & 0xFFFFFFu, 0x445566u);
    EXPECT_EQ(screen.Presented(0, 0) & 0xFFFFFFu, 0u);
    stage.Flip();
    EXPECT_EQ(stage.GetTransitionState(), CStage::TRANSITION_NONE);
    stage.Update();
    EXPECT_EQ(VisitedNames(*log, false).size(), 1u);
}

TEST_F(CStageFixture, UncoveredScreenShowsBlackInEveryFrame)
{
    auto layer = SolidLayer(*screen.renderer, 0, 0, 1, 1, 0xFFFFFFFFu);
    stage.GetRoot()->Set("dot", layer);
    stage.Flip();
    stage.Render();
    layer->SetLeft(1);
    stage.Render();
    EXPECT_EQ(screen.Presented(0, 0), 0u);   // the second frame still starts clear
    layer->SetLeft(2);
    stage.Render();
    // Past the first frames, where nothing covers the screen it still shows black: the dot
    // leaves no trail.
    EXPECT_EQ(screen.Presented(1, 0), 0u);
    EXPECT_EQ(screen.Presented(2, 0), 0xFFFFFFFFu);
    stage.GetRoot()->Set("dot", nullptr);
    stage.Flip();
    stage.Render();
    EXPECT_EQ(screen.Presented(1, 0), 0u);
    EXPECT_EQ(screen.Presented(2, 0), 0u);
}

TEST_F(CStageFixture, RemoveLayerNamesTheWholeSubtree)
{
    stage.GetRoot()->Set("a.b.c", SolidLayer(*screen.renderer, 0, 0, 1, 1, 0xFFFFFFFFu));
    stage.GetRoot()->Set("a.d", SolidLayer(*screen.renderer, 0, 0, 1, 1, 0xFFFFFFFFu));
    stage.GetRoot()->Set("e", SolidLayer(*screen.renderer, 0, 0, 1, 1, 0xFFFFFFFFu));
    std::set<std::string> removed;
    stage.RemoveLayer("a", removed);
    EXPECT_EQ(removed, (std::set<std::string>{"a", "a.b", "a.b.c", "a.d"}));
    EXPECT_FALSE(stage.GetRoot()->Find("a"));
    EXPECT_TRUE(stage.GetRoot()->Find("e"));
}
