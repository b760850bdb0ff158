// CLayerSet visits: the back-page passes, the children of the page being visited (the work of
// a container's property holder; drawing them is in LayerSetIntermediate.cpp) and the bounds.
#include "display/LayerSet.h"

#include "display/Quad.h"

template <class F> void CLayerSet::InBackMode(F f)
{
    // Restoring the earlier value, rather than clearing it, leaves a caller's back pass still in
    // back mode after a nested set's pass returns.
    const bool previous = backMode;
    backMode = true;
    f();
    backMode = previous;
}

void CLayerSet::UpdateBack(const CMatrix2D& parent, float parentAlpha)
{
    // For a container, the back page's object is its property holder, whose OnUpdate calls
    // UpdateChildren while backMode is still set, so the back page's children are visited.
    InBackMode([&] { display[backDisplay]->Update(parent, parentAlpha); });
}

void CLayerSet::DrawBack(const CMatrix2D& parent, float parentAlpha)
{
    InBackMode([&] { display[backDisplay]->Draw(parent, parentAlpha); });
}

void CLayerSet::CollectBounds(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn)
{
    display[foreDisplay]->CollectBounds(out, m, mIsOwn);
}

void CLayerSet::CollectBoundsBack(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn)
{
    InBackMode([&] { display[backDisplay]->CollectBounds(out, m, mIsOwn); });
}

void CLayerSet::UpdateChildren(const CMatrix2D& world, float alpha)
{
    for (const auto& [name, child] : children[backMode ? backChildren : foreChildren]) {
        // In back mode a child set runs its back pass, so the whole subtree shows back pages;
        // outside back mode, or for other layers, the child's plain pass runs.
        CLayerSet* set = backMode ? AsSet(child) : nullptr;
        if (set) set->UpdateBack(world, alpha);
        else child->Update(world, alpha);
    }
}

void CLayerSet::CollectChildBounds(std::vector<CQuad>& out, const CMatrix2D& world)
{
    for (const auto& [name, child] : children[backMode ? backChildren : foreChildren]) {
        CLayerSet* set = backMode ? AsSet(child) : nullptr;
        // mIsOwn is false because world is this container's matrix, so each child applies its own
        // local transform on top of it.
        if (set) set->CollectBoundsBack(out, world, false);
        else child->CollectBounds(out, world, false);
    }
}
