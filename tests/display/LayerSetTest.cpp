// Layer sets: child order, paths creating containers, the two pages (back changes show after
// Commit), property holders, subtree hiding, content forwarding, bounds, clones, iteration.
#include <gtest/gtest.h>

#include <stdexcept>

#include "display/LayerSetIterator.h"
#include "display/Quad.h"
#include "display/VelmoraLayer.h"
#include "tests/display/DisplayTestUtil.h"

namespace {

// Every double in a test shares the one log, so a whole tree's visit order appears in one vector;
// root is the container the tests build under.
class LayerSetTest : public testing::Test {
protected:
    // A KIND_OBJECT holder whose display is a CRecorder, so its visits are logged under name.
    std::shared_ptr<CVelmoraLayer> Holder(const std::string& name, int32_t width = 0, int32_t height = 0)
    {
        return std::make_shared<CVelmoraLayer>(nullptr, CLayerSet::KIND_OBJECT,
                                               std::make_shared<CRecorder>(name, log, width, height));
    }
    // A KIND_LAYER holder whose content is a CFakeLayer, so ILayer calls on the holder can be
    // checked on the content's fields.
    std::shared_ptr<CVelmoraLayer> Image(const std::string& name)
    {
        return std::make_shared<CVelmoraLayer>(nullptr, CLayerSet::KIND_LAYER, std::make_shared<CFakeLayer>(name, log));
    }
    std::shared_ptr<CVelmoraLayer> Container() { return std::make_shared<CVelmoraLayer>(nullptr); }
    // Null when the layer is not a CLayerSet.
    static CLayerSet* Set(const std::shared_ptr<ILayer>& layer) { return dynamic_cast<CLayerSet*>(layer.get()); }

    // Names drawn by one draw pass of the fore (or back) page.
    std::vector<std::string> Drawn(CLayerSet& set, bool back = false)
    {
        log->clear();
        if (back) set.DrawBack(CMatrix2D(), 255);
        else set.Draw(CMatrix2D(), 255);
        return VisitedNames(*log, true);
    }
    // Searches from the end so the latest visit wins when several passes ran; throwing makes a
    // missing name fail the test instead of reading another entry.
    const CVisit& LastVisit(const std::string& name)
    {
        for (auto it = log->rbegin(); it != log->rend(); ++it)
            if (it->name == name) return *it;
        throw std::runtime_error("not visited: " + name);
    }

    std::shared_ptr<CVisitLog> log = std::make_shared<CVisitLog>();
    std::shared_ptr<CVelmoraLayer> root = Container();
    using Names = std::vector<std::string>;
};

}

// Added as "10", "a", "9" but visited 9, 10, a: numbers by value before other names, in both
// passes.
TEST_F(LayerSetTest, ChildrenAreVisitedInNameOrder)
{
    for (const char* name : {"10", "a", "9"}) root->Set(name, Holder(name));
    root->Commit();
    EXPECT_EQ(Drawn(*root), (Names{"9", "10", "a"}));
    log->clear();
    root->Update(CMatrix2D(), 255);
    EXPECT_EQ(VisitedNames(*log, false), (Names{"9", "10", "a"}));
}

// Removing along a missing path creates nothing; putting a layer creates each missing step as a
// container.
TEST_F(LayerSetTest, PathsMakeMissingContainersOnlyForALayer)
{
    root->Set("a.b.c", nullptr);
    EXPECT_TRUE(root->GetBackChildren().empty());

    auto layer = Holder("c");
    root->Set("a.b.c", layer);
    ASSERT_TRUE(root->Find("a"));
    EXPECT_EQ(Set(root->Find("a"))->GetKind(), CLayerSet::KIND_CONTAINER);
    EXPECT_TRUE(dynamic_cast<CVelmoraLayer*>(root->Find("a.b").get())) << "made by cloning the set";
    EXPECT_EQ(root->Find("a.b.c"), layer);
    EXPECT_TRUE(root->GetForeChildren().empty()) << "changes go to the back page";

    // Through a layer that is not a container nothing is found or put.
    root->Set("a.b.c.d", Holder("d"));
    EXPECT_FALSE(root->Find("a.b.c.d"));
    EXPECT_TRUE(Set(layer)->GetBackChildren().empty());
    EXPECT_FALSE(root->Find("a.x"));
    root->Set("a.x", nullptr);
    EXPECT_EQ(Set(root->Find("a"))->GetBackChildren().size(), 1u);
}

// Find reads the back page: x is found before the commit and not found after removal, while the
// fore page still draws the old state.
TEST_F(LayerSetTest, BackPageChangesShowAfterCommit)
{
    root->Set("x", Holder("x"));
    EXPECT_TRUE(root->Find("x"));
    EXPECT_EQ(Drawn(*root), Names{});
    EXPECT_EQ(Drawn(*root, true), Names{"x"});
    root->Commit();
    EXPECT_EQ(Drawn(*root), Names{"x"});

    // A removed layer stays on the fore page until the next commit.
    root->Set("x", nullptr);
    EXPECT_FALSE(root->Find("x"));
    EXPECT_EQ(Drawn(*root), Names{"x"});
    root->Commit();
    EXPECT_EQ(Drawn(*root), Names{});
}

// Adding c.y touches only c's back page, yet a commit on root still reaches c and brings y to the
// fore.
TEST_F(LayerSetTest, CommitReachesChildrenChangedOnTheirOwnBackPage)
{
    root->Set("c.x", Holder("x"));
    root->Commit();
    root->Set("c.y", Holder("y"));  // changes only c's back page; root's maps stay shared
    EXPECT_EQ(root->GetForeChildren().size(), 1u);
    EXPECT_EQ(Drawn(*root), Names{"x"});
    EXPECT_EQ(Drawn(*root, true), (Names{"x", "y"}));
    root->Commit();
    EXPECT_EQ(Drawn(*root), (Names{"x", "y"}));
}

// The first MakeBackDisplay separates the back page's display from the fore page's and later calls
// return that same object; after Commit the separated object is what the set reports and draws
// with.
TEST_F(LayerSetTest, BackDisplayIsACopyUntilCommit)
{
    root->Set("x", Holder("x"));
    root->Commit();
    CLayerSet* x = Set(root->Find("x"));
    std::shared_ptr<IDisplayObject> back = x->MakeBackDisplay();
    EXPECT_EQ(x->MakeBackDisplay(), back) << "separated once";
    back->SetLeft(50);
    EXPECT_EQ(x->GetLeft(), 0);
    Drawn(*root);
    EXPECT_EQ(LastVisit("x").world.tx, 0.0f);
    Drawn(*root, true);
    EXPECT_EQ(LastVisit("x").world.tx, 50.0f);

    // Setters on the set itself reach both pages.
    x->SetTop(7);
    EXPECT_EQ(back->GetTop(), 7);
    root->Commit();
    EXPECT_EQ(x->GetLeft(), 50);
    EXPECT_EQ(x->GetBackDisplay(), back);
    Drawn(*root);
    EXPECT_EQ(LastVisit("x").world.ty, 7.0f);
}

// Left and alpha set on a container's display pass down to its children: x is drawn moved by 10
// with opacity 128.
TEST_F(LayerSetTest, ContainerPropertiesApplyToItsChildren)
{
    root->Set("c.x", Holder("x"));
    root->Commit();
    CLayerSet* c = Set(root->Find("c"));
    std::shared_ptr<IDisplayObject> props = c->MakeBackDisplay();
    props->SetLeft(10);
    props->SetAlpha(128);
    root->Commit();
    Drawn(*root);
    EXPECT_EQ(LastVisit("x").world.tx, 10.0f);
    EXPECT_FLOAT_EQ(LastVisit("x").alpha, 128.0f);
}

// A zero scale skips the whole subtree in both passes, zero opacity still updates it but draws
// nothing, and an invisible container reaches neither pass.
TEST_F(LayerSetTest, HiddenOrFlatContainersHideTheirSubtree)
{
    root->Set("c.x", Holder("x"));
    root->Commit();
    CLayerSet* c = Set(root->Find("c"));
    auto frame = [&] {
        log->clear();
        root->Update(CMatrix2D(), 255);
        root->Draw(CMatrix2D(), 255);
        return std::make_pair(VisitedNames(*log, false).size(), VisitedNames(*log, true).size());
    };
    c->SetXScale(0);
    EXPECT_EQ(frame(), std::make_pair(size_t{0}, size_t{0}));
    c->SetXScale(65536);
    c->SetAlpha(0);
    EXPECT_EQ(frame(), std::make_pair(size_t{1}, size_t{0})) << "updated, not drawn";
    c->SetAlpha(255);
    c->SetVisible(false);
    EXPECT_EQ(frame(), std::make_pair(size_t{0}, size_t{0}));
}

// Before any separation GetBackDisplay is the fore page's content; MakeBackDisplay then gives a
// distinct copy carrying the colour key already set.
TEST_F(LayerSetTest, ImageHoldersForwardToTheContentOfBothPages)
{
    auto image = Image("i");
    auto fore = std::dynamic_pointer_cast<CFakeLayer>(image->GetBackDisplay());
    fore->SetColorKey(0x123456);
    auto back = std::dynamic_pointer_cast<CFakeLayer>(image->MakeBackDisplay());
    ASSERT_TRUE(back);
    EXPECT_NE(back, fore);
    EXPECT_EQ(back->colorKey, 0x123456) << "the back page starts as a copy";

    int calls = 0;
    image->SetDraggable(true);
    image->SetClickableThreshold(9);
    image->SetEventHandler(ILayer::EVENT_CLICK, [&calls] { ++calls; });
    image->SetEventEnabled(ILayer::EVENT_DRAG, true);
    image->BeginDrag();
    // Every setter and BeginDrag reached both contents once each, so the click handler stored in
    // each runs twice in all.
    for (const auto& layer : {fore, back}) {
        EXPECT_TRUE(layer->draggable);
        EXPECT_EQ(layer->threshold, 9);
        EXPECT_TRUE(layer->enabled[ILayer::EVENT_DRAG]);
        EXPECT_EQ(layer->dragsBegun, 1);
        layer->handlers[ILayer::EVENT_CLICK]();
    }
    EXPECT_EQ(calls, 2);

    // Queries answer from the fore page.
    back->SetColorKey(1);
    EXPECT_EQ(image->GetColorKey(), 0x123456);
    image->Commit();
    EXPECT_EQ(image->GetColorKey(), 1);

    // Other kinds have no content: empty answers, setters ignored.
    for (const auto& other : {Container(), Holder("h")}) {
        other->SetDraggable(true);
        other->SetEventHandler(ILayer::EVENT_CLICK, [] {});
        EXPECT_FALSE(other->IsDraggable());
        EXPECT_FALSE(other->GetEventHandler(ILayer::EVENT_CLICK));
        EXPECT_FALSE(other->GetSurface());
        EXPECT_EQ(other->GetClickableThreshold(), 0);
    }
}

// a covers 0..9 and b's far pixel is at x 20 + 4 − 1 = 23, doubled by c's scale to 46; y is
// unscaled, so the bottom is 30 + 2 − 1 = 31.
TEST_F(LayerSetTest, BoundsOfAContainerAreItsChildrensQuadrilaterals)
{
    auto a = Holder("a", 10, 10);
    auto b = Holder("b", 4, 2);
    b->SetLeft(20);
    b->SetTop(30);
    root->Set("c.a", a);
    root->Set("c.b", b);
    root->Commit();
    Set(root->Find("c"))->MakeBackDisplay()->SetXScale(2 * 65536);
    root->Commit();
    std::vector<CQuad> quads;
    root->CollectBounds(quads, CMatrix2D(), false);
    CBoundingBox box;
    // Enclose returns false here, where there are quads, and true for an empty list as checked
    // below.
    ASSERT_FALSE(box.Enclose(quads));
    EXPECT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(box.minX, 0);
    EXPECT_FLOAT_EQ(box.maxX, 2 * 23);
    EXPECT_FLOAT_EQ(box.maxY, 31);

    // The back page's children only.
    root->Set("c.b", nullptr);
    quads.clear();
    root->CollectBoundsBack(quads, CMatrix2D(), false);
    EXPECT_EQ(quads.size(), 1u);
    EXPECT_TRUE(CBoundingBox().Enclose({}));
}

// Clone(true) makes new child objects, and the pending back-page z is copied along with the
// committed c.x.
TEST_F(LayerSetTest, ClonesAreIndependentTrees)
{
    root->Set("c.x", Holder("x"));
    root->Commit();
    root->Set("z", Holder("z"));  // pending on the back page
    auto copy = std::dynamic_pointer_cast<CVelmoraLayer>(root->Clone(true));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->Find("c.x"), root->Find("c.x"));
    EXPECT_EQ(Drawn(*copy), Names{"x"});
    EXPECT_EQ(Drawn(*copy, true), (Names{"x", "z"}));

    // The copy's container draws the copy's children, not the original's.
    copy->Set("c.y", Holder("y"));
    copy->Commit();
    // c's children come before z because "c" sorts before "z"; the original root still draws only
    // x.
    EXPECT_EQ(Drawn(*copy), (Names{"x", "y", "z"}));
    EXPECT_EQ(Drawn(*root), Names{"x"});

    // Clone(false) gives an empty container with no children on either page.
    auto empty = std::dynamic_pointer_cast<CLayerSet>(root->Clone(false));
    EXPECT_EQ(empty->GetKind(), CLayerSet::KIND_CONTAINER);
    EXPECT_TRUE(empty->GetBackChildren().empty());
}

// Pre-order: a container's display comes before its children, children in name order; the back
// walk also includes the uncommitted w, which sorts between c and y.
TEST_F(LayerSetTest, IteratorWalksOnePageInPreOrder)
{
    root->Set("c.x", Holder("x"));
    root->Set("y", Holder("y"));
    root->Commit();
    root->Set("w", Holder("w"));
    auto walk = [&](bool back) {
        std::vector<IDisplayObject*> objects;
        auto it = root->MakeIterator(back);
        while (auto object = it->Next()) objects.push_back(object.get());
        return objects;
    };
    auto display = [&](const char* path) { return Set(root->Find(path))->GetBackDisplay().get(); };
    const std::vector<IDisplayObject*> fore{root->GetBackDisplay().get(), display("c"), display("c.x"), display("y")};
    EXPECT_EQ(walk(false), fore);
    const std::vector<IDisplayObject*> back{root->GetBackDisplay().get(), display("c"), display("c.x"), display("w"),
                                            display("y")};
    EXPECT_EQ(walk(true), back);
}
