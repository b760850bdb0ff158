// Display objects: defaults, the dirty bits each setter raises, rotation kept within a turn,
// the local transform around the anchor, and the visit rules of the update and draw passes.
#include <gtest/gtest.h>

#include <functional>

#include "display/Quad.h"
#include "tests/display/DisplayTestUtil.h"

namespace {

const CMatrix2D IDENTITY;

}

TEST(DisplayObject, StartsOpaqueUnscaledVisibleAndDirty)
{
    const CDisplayObject o;
    EXPECT_EQ(o.GetAlpha(), 255);
    EXPECT_EQ(o.GetXScale(), 65536);
    EXPECT_EQ(o.GetYScale(), 65536);
    EXPECT_TRUE(o.GetVisible());
    EXPECT_EQ(o.GetDirtyFlags(), 3);
    EXPECT_EQ(o.GetClip(), CRect());
    EXPECT_EQ(o.GetLeft() | o.GetTop() | o.GetAnchorX() | o.GetRotate() | o.GetLayerMode(), 0);
    EXPECT_FALSE(o.GetReverseX() || o.GetReverseY());
    EXPECT_EQ(o.GetWidth() | o.GetHeight() | o.GetRight() | o.GetBottom(), 0);
}

TEST(DisplayObject, SettersRaiseDirtyBitsOnlyOnChange)
{
    struct Case {
        const char* what;
        std::function<void(IDisplayObject&)> apply;
        int32_t bits;
    };
    const Case cases[] = {
        {"left", [](IDisplayObject& o) { o.SetLeft(5); }, 1},
        {"top", [](IDisplayObject& o) { o.SetTop(5); }, 1},
        {"anchorx", [](IDisplayObject& o) { o.SetAnchorX(5); }, 1},
        {"anchory", [](IDisplayObject& o) { o.SetAnchorY(5); }, 1},
        {"xscale", [](IDisplayObject& o) { o.SetXScale(1000); }, 3},
        {"yscale", [](IDisplayObject& o) { o.SetYScale(1000); }, 3},
        {"rotate", [](IDisplayObject& o) { o.SetRotate(45); }, 3},
        {"rotate a full turn", [](IDisplayObject& o) { o.SetRotate(360); }, 0},
        {"reversex", [](IDisplayObject& o) { o.SetReverseX(true); }, 3},
        {"reversey", [](IDisplayObject& o) { o.SetReverseY(true); }, 3},
        {"clip", [](IDisplayObject& o) { o.SetClip(CRect(0, 0, 4, 4)); }, 2},
        {"layermode colour key", [](IDisplayObject& o) { o.SetLayerMode(3); }, 4},
        {"layermode add", [](IDisplayObject& o) { o.SetLayerMode(1); }, 0},
        {"alpha", [](IDisplayObject& o) { o.SetAlpha(7); }, 0},
        {"visible", [](IDisplayObject& o) { o.SetVisible(false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecorder o("o", std::make_shared<CVisitLog>());
        o.ClearDirtyFlags(7);
        c.apply(o);
        EXPECT_EQ(o.GetDirtyFlags(), c.bits);
        o.ClearDirtyFlags(7);
        c.apply(o);
        EXPECT_EQ(o.GetDirtyFlags(), 0) << "same value again";
    }
}

TEST(DisplayObject, RotationKeepsTheRemainderOfATurn)
{
    const std::pair<int32_t, int32_t> cases[] = {{450, 90}, {-30, -30}, {-450, -90}, {720, 0}, {359, 359}};
    for (const auto& [given, stored] : cases) {
        CDisplayObject o;
        o.SetRotate(given);
        EXPECT_EQ(o.GetRotate(), stored) << given;
    }
}

TEST(DisplayObject, LocalTransformTurnsScalesAndMirrorsAroundTheAnchor)
{
    CDisplayObject o;
    o.SetLeft(100);
    o.SetTop(50);
    o.SetAnchorX(10);
    o.SetAnchorY(20);
    o.SetRotate(90);
    o.SetXScale(2 * 65536);
    o.SetReverseY(true);
    CMatrix2D m;
    o.ApplyLocalTransform(m);
    // (3, 1) from the anchor mirrors to (3, -1), scales to (6, -1), turns to (1, 6).
    const CPointF p = m.TransformPoint(13, 21);
    EXPECT_FLOAT_EQ(p.x, 111);
    EXPECT_FLOAT_EQ(p.y, 76);
    // The anchor itself stays in place.
    const CPointF anchor = m.TransformPoint(10, 20);
    EXPECT_FLOAT_EQ(anchor.x, 110);
    EXPECT_FLOAT_EQ(anchor.y, 70);
}

TEST(DisplayObject, VisitSkipsHiddenObjectsAndDrawsOnlyWhatHasOpacity)
{
    auto log = std::make_shared<CVisitLog>();
    CRecorder o("o", log);
    o.SetAlpha(64);
    o.Update(IDENTITY, 128);
    o.Draw(IDENTITY, 128);
    ASSERT_EQ(log->size(), 2u);
    EXPECT_FLOAT_EQ((*log)[1].alpha, 64.0f * 128 / 255);

    // Fully transparent: updated (pointer events still work) but not drawn.
    log->clear();
    o.SetAlpha(0);
    o.Update(IDENTITY, 255);
    o.Draw(IDENTITY, 255);
    EXPECT_EQ(VisitedNames(*log, false).size(), 1u);
    EXPECT_TRUE(VisitedNames(*log, true).empty());

    // Hidden: neither pass reaches it, but its matrix is kept current.
    log->clear();
    o.SetAlpha(255);
    o.SetVisible(false);
    o.SetLeft(9);
    o.Update(IDENTITY, 255);
    o.Draw(IDENTITY, 255);
    EXPECT_TRUE(log->empty());
    EXPECT_EQ(o.GetWorldMatrix().tx, 9.0f);

    // A zero or negative scale skips the object entirely.
    for (int32_t scale : {0, -65536}) {
        CRecorder flat("flat", log);
        flat.SetYScale(scale);
        flat.Update(IDENTITY, 255);
        flat.Draw(IDENTITY, 255);
        EXPECT_TRUE(log->empty());
        EXPECT_EQ(flat.GetDirtyFlags(), 3) << "not even the matrix is computed";
    }
}

TEST(DisplayObject, PassesSeeWhatChangedSinceTheLastDraw)
{
    auto log = std::make_shared<CVisitLog>();
    CRecorder o("o", log);
    CMatrix2D parent;
    auto frame = [&] {
        log->clear();
        o.Update(parent, 255);
        o.Draw(parent, 255);
        return std::make_pair((*log)[0].flags, (*log)[1].flags);
    };
    EXPECT_EQ(frame(), std::make_pair(3, 2));
    EXPECT_EQ(o.GetDirtyFlags(), 0);
    EXPECT_EQ(frame(), std::make_pair(0, 0));

    // The parent only moved: the matrix is recomputed, the shape is unchanged.
    parent.Translate(5, 0);
    EXPECT_EQ(frame(), std::make_pair(1, 0));
    EXPECT_EQ(o.GetWorldMatrix().tx, 5.0f);

    // The parent turned: the shape changed, for the update and for the draw that follows.
    parent.Rotate(0.5f);
    EXPECT_EQ(frame(), std::make_pair(3, 2));
    EXPECT_EQ(o.GetDirtyFlags(), 0);

    o.SetXScale(2 * 65536);
    EXPECT_EQ(frame(), std::make_pair(3, 2));
    EXPECT_FLOAT_EQ(o.GetWorldMatrix().a, parent.a * 2);

    // A shape change waits for a frame that really draws.
    o.SetRotate(10);
    o.SetAlpha(0);
    log->clear();
    o.Update(parent, 255);
    o.Draw(parent, 255);
    EXPECT_EQ(o.GetDirtyFlags(), 2);
}

TEST(DisplayObject, BoundsAreTheCornersOfItsPixelsThroughItsMatrix)
{
    CRecorder sized("s", std::make_shared<CVisitLog>(), 10, 4);
    sized.SetLeft(100);
    sized.SetXScale(2 * 65536);
    std::vector<CQuad> quads;
    sized.CollectBounds(quads, CMatrix2D(), false);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].corner[2].x, 100 + 2 * 9);
    EXPECT_FLOAT_EQ(quads[0].corner[2].y, 3);
    // Told the matrix is its own, the object adds no transform of its own.
    sized.CollectBounds(quads, CMatrix2D(), true);
    EXPECT_FLOAT_EQ(quads[1].corner[2].x, 9);

    CRecorder empty("e", std::make_shared<CVisitLog>(), 10, 0);
    empty.CollectBounds(quads, CMatrix2D(), false);
    EXPECT_EQ(quads.size(), 2u);
}
