// A container's property holder: its content is the container's children.
#include "display/PropertyHolder.h"

std::shared_ptr<IDisplayObject> CLayerSet::CPropertyHolder::Clone(bool copyValues)
{
    // Without copyValues the new holder starts with default properties. Either way it keeps owner,
    // so both pages' holders point at the same set.
    return copyValues ? std::make_shared<CPropertyHolder>(*this) : std::make_shared<CPropertyHolder>(owner);
}

void CLayerSet::CPropertyHolder::OnUpdate(const CMatrix2D& world, float alpha, int32_t)
{
    owner->UpdateChildren(world, alpha);
}

void CLayerSet::CPropertyHolder::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    owner->DrawChildren(world, alpha);
}

void CLayerSet::CPropertyHolder::CollectBounds(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn)
{
    // The local transform goes onto a copy of m, unless m already includes it, so the children's
    // bounds use this container's world matrix.
    CMatrix2D own(m);
    if (!mIsOwn) ApplyLocalTransform(own);
    owner->CollectChildBounds(out, own);
}
