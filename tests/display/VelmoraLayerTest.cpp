// Engine layers: single-page holders, subtree paths, event switches through containers, drag
// suspension across page changes, and the busy query over tweens.
#include <gtest/gtest.h>

#include <set>

#include "display/Tween.h"
#include "display/TweenRegistry.h"
#include "display/VelmoraLayer.h"
#include "tests/display/DisplayTestUtil.h"

namespace {

class VelmoraLayerTest : public testing::Test {
protected:
    // Every fake writes to the fixture's shared log.
    std::shared_ptr<CFakeLayer> Fake(const std::string& name) { return std::make_shared<CFakeLayer>(name, log); }
    std::shared_ptr<CVelmoraLayer> Wrap(const std::shared_ptr<CFakeLayer>& layer)
    {
        // Wraps a fake in a layer of KIND_LAYER with no parent, ready to be placed under root by
        // path.
        return std::make_shared<CVelmoraLayer>(nullptr, CLayerSet::KIND_LAYER, layer);
    }
    // Returns null when the layer is not a CVelmoraLayer.
    static CVelmoraLayer* Layer(const std::shared_ptr<ILayer>& layer) { return dynamic_cast<CVelmoraLayer*>(layer.get()); }
    // The image layer of a kind-2 set whose pages are joined.
    static CFakeLayer* ForeFake(const std::shared_ptr<ILayer>& set)
    {
        return dynamic_cast<CFakeLayer*>(Layer(set)->GetBackDisplay().get());
    }

    std::shared_ptr<CVisitLog> log = std::make_shared<CVisitLog>();
    // Each test builds its tree under this root, which has no parent.
    std::shared_ptr<CVelmoraLayer> root = std::make_shared<CVelmoraLayer>(nullptr);
};

}

TEST_F(VelmoraLayerTest, SinglePageLayersChangeTheShownObject)
{
    auto text = std::make_shared<CRecorder>("text", log);
    CVelmoraLayer holder(nullptr, CLayerSet::KIND_OBJECT, text);
    holder.SetSinglePage(true);
    // A single-page holder hands out the held object itself for the back page, so changes made
    // through it show on the holder at once.
    EXPECT_EQ(holder.MakeBackDisplay(), text);
    holder.MakeBackDisplay()->SetLeft(4);
    EXPECT_EQ(holder.GetLeft(), 4);
    EXPECT_EQ(holder.GetBackDisplay(), text);
}

TEST_F(VelmoraLayerTest, CollectNamedGathersASubtreeOfTheBackPage)
{
    root->Set("a.b.c", Wrap(Fake("c")));
    root->Set("a.d", Wrap(Fake("d")));
    root->Set("e", Wrap(Fake("e")));
    CVelmoraLayer::CNamedLayers named;
    root->CollectNamed("a", named);
    std::set<std::string> paths;
    for (const auto& entry : named) paths.insert(entry.first);
    // Setting dotted paths creates the layers in between, so "a" and "a.b" are collected along
    // with the layers set explicitly, each keyed by its full path.
    EXPECT_EQ(paths, (std::set<std::string>{"a", "a.b", "a.b.c", "a.d"}));
    EXPECT_EQ(named["a.b.c"], root->Find("a.b.c"));

    named.clear();
    // Collecting from "a" gives relative keys; the prefix argument turns "b" and "b.c" back into
    // full paths.
    Layer(root->Find("a"))->CollectNamed("b", named, "a.");
    EXPECT_EQ(named.size(), 2u);
    EXPECT_TRUE(named.count("a.b.c"));
    named.clear();
    root->CollectNamed("missing", named);
    EXPECT_TRUE(named.empty());
}

TEST_F(VelmoraLayerTest, EventSwitchesReachImagesOnBothPagesBelowAContainer)
{
    auto shown = Fake("shown");
    auto nested = Fake("nested");
    root->Set("x", Wrap(shown));
    root->Commit();
    root->Set("x", nullptr);  // only on the fore page now
    // nested is never committed, so it exists only on the back page, while shown exists only on
    // the fore page.
    root->Set("c.n", Wrap(nested));
    root->SetEventEnabled(ILayer::EVENT_ROLLOVER, true);
    EXPECT_TRUE(shown->enabled[ILayer::EVENT_ROLLOVER]);
    EXPECT_TRUE(nested->enabled[ILayer::EVENT_ROLLOVER]);
    // Only the switched event changes.
    EXPECT_FALSE(nested->enabled[ILayer::EVENT_CLICK]);
}

TEST_F(VelmoraLayerTest, SuspendedDraggingReturnsEvenAfterThePageChanged)
{
    auto draggable = Fake("drag");
    draggable->SetDraggable(true);
    root->Set("d", Wrap(draggable));
    root->Set("s", Wrap(Fake("still")));
    root->Commit();

    // Suspending turns dragging off on every layer below, and resuming turns it back on only for
    // layers that were draggable before.
    root->SuspendDrag(true);
    EXPECT_FALSE(root->Find("d")->IsDraggable());
    root->SuspendDrag(false);
    EXPECT_TRUE(root->Find("d")->IsDraggable());
    EXPECT_FALSE(root->Find("s")->IsDraggable()) << "only what was draggable is switched back on";

    // Suspended, then changed on the back page and flipped: the new fore layer is a copy.
    root->SuspendDrag(true);
    // Changing the back page while suspended, then committing, puts a copy on the fore page; the
    // copy stays suspended and carries the change.
    Layer(root->Find("d"))->MakeBackDisplay()->SetLeft(3);
    root->Commit();
    EXPECT_FALSE(root->Find("d")->IsDraggable());
    root->SuspendDrag(false);
    EXPECT_TRUE(root->Find("d")->IsDraggable());
    EXPECT_EQ(ForeFake(root->Find("d"))->GetLeft(), 3);
}

TEST_F(VelmoraLayerTest, BusyWhileATweenOfAShownBackPageLayerRuns)
{
    std::set<int32_t> running{7};
    // Tween 7 counts as running; any other id, such as 8, counts as finished.
    const CVelmoraLayer::CTweenQuery active = [&running](int32_t id) { return running.count(id) > 0; };
    root->Set("c.x", Wrap(Fake("x")));
    root->Commit();
    CVelmoraLayer* x = Layer(root->Find("c.x"));
    EXPECT_FALSE(root->IsBusy(active));
    x->AddTween(8);
    EXPECT_FALSE(root->IsBusy(active)) << "a finished tween";
    x->AddTween(7);
    EXPECT_TRUE(x->IsBusy(active));
    // The busy query reaches down from root through the container c to x.
    EXPECT_TRUE(root->IsBusy(active));

    // A hidden back page is never busy.
    Layer(root->Find("c"))->MakeBackDisplay()->SetVisible(false);
    EXPECT_FALSE(root->IsBusy(active));
    Layer(root->Find("c"))->MakeBackDisplay()->SetVisible(true);
    // Only what is on the back page counts.
    root->Set("c", nullptr);
    EXPECT_FALSE(root->IsBusy(active));
}

TEST_F(VelmoraLayerTest, FinishingAndDeletingEndTheLayersTweens)
{
    root->Set("x", Wrap(Fake("x")));
    root->Commit();
    std::shared_ptr<ILayer> x = root->Find("x");
    int completions = 0;
    auto slide = std::make_unique<TTween<int32_t>>([x](int32_t v) { x->SetLeft(v); }, 0, 100, 1000, 0);
    slide->SetCompletion([&completions] { ++completions; });
    const int32_t slideId = RegisterTween(std::move(slide));
    Layer(x)->AddTween(slideId);
    UpdateTweens(0);
    UpdateTweens(500);
    // At 500 of 1000 ms the slide has set left to 50.
    EXPECT_EQ(x->GetLeft(), 50);
    EXPECT_TRUE(root->IsBusy());

    // Finishing completes the tween at once, setting 100 and running its completion.
    Layer(x)->FinishTweens();
    EXPECT_EQ(x->GetLeft(), 100);
    EXPECT_EQ(completions, 1);
    // The layer forgets the tween at once; the registry deletes it with its next update.
    EXPECT_FALSE(root->IsBusy());
    EXPECT_TRUE(IsTweenActive(slideId));
    UpdateTweens(516);
    EXPECT_FALSE(IsTweenActive(slideId));
    EXPECT_EQ(x->GetLeft(), 100);

    // A deleted layer stops its tweens: nothing is set on it again.
    int32_t seen = -1;
    auto probe = std::make_unique<TTween<int32_t>>([&seen](int32_t v) { seen = v; }, 0, 100, 1000, 0);
    probe->SetCompletion([&completions] { ++completions; });
    const int32_t id = RegisterTween(std::move(probe));
    Layer(x)->AddTween(id);
    // The layer leaves both pages, and dropping the test's last reference deletes it.
    root->Set("x", nullptr);
    root->Commit();
    x.reset();
    UpdateTweens(532);
    // The stopped tween neither set a value nor ran its completion, so completions stays at 1.
    EXPECT_EQ(seen, -1);
    EXPECT_FALSE(IsTweenActive(id));
    EXPECT_EQ(completions, 1);
    // This fixture has no teardown that clears the registry, so the test clears it itself.
    DeleteAllTweens();
}

TEST_F(VelmoraLayerTest, ClonesKeepTheClassAndTheThreshold)
{
    root->SetAlphaThreshold(40);
    auto copy = std::dynamic_pointer_cast<CVelmoraLayer>(root->Clone(true));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetAlphaThreshold(), 40);
    auto fresh = std::dynamic_pointer_cast<CVelmoraLayer>(root->Clone(false));
    ASSERT_TRUE(fresh);
    // A clone made without state gets the default threshold of 255, not the source's 40.
    EXPECT_EQ(fresh->GetAlphaThreshold(), 255);
}
