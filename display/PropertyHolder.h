// CLayerSet::CPropertyHolder: the display object of a container's page. It carries the
// container's own properties and visits the container's children as its content.
#pragma once

#include "display/DisplayObject.h"
#include "display/LayerSet.h"

class CLayerSet::CPropertyHolder : public CDisplayObject {
public:
    explicit CPropertyHolder(CLayerSet* owner) : owner(owner) {}
    // Bound to owner with the properties of values.
    CPropertyHolder(CLayerSet* owner, const CDisplayObject& values) : CDisplayObject(values), owner(owner) {}

    // The clone stays bound to the same set (the set's other page).
    std::shared_ptr<IDisplayObject> Clone(bool copyValues) override;
    void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    void CollectBounds(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn) override;

    CLayerSet* GetOwner() const { return owner; }

private:
    CLayerSet* owner;
};
