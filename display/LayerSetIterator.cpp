// Pre-order enumeration of a layer set's page.
#include "display/LayerSetIterator.h"

// The children map is copied into a vector in name order, so later Set or Commit calls on the
// owner do not disturb an enumeration in progress; the layers themselves stay shared.
CLayerSet::CIterator::CIterator(CLayerSet* owner, std::shared_ptr<IDisplayObject> first, const CChildren& children,
                                bool back)
    : owner(owner), first(std::move(first)), back(back)
{
    for (const auto& entry : children) this->children.push_back(entry.second);
}

std::shared_ptr<IDisplayObject> CLayerSet::CIterator::Next()
{
    // Moving first out leaves it empty, so the page's own object is yielded once; when it was
    // empty from the start, enumeration begins with the children.
    if (first) return std::move(first);
    while (true) {
        // Depth first: the current child's iterator is drained before the next child's is made,
        // and an exhausted one is dropped.
        if (inner) {
            if (std::shared_ptr<IDisplayObject> object = inner->Next()) return object;
            inner.reset();
        }
        if (nextChild == children.size()) return nullptr;
        inner = owner->MakeChildIterator(children[nextChild++], back);
    }
}

std::shared_ptr<CLayerSet::CIterator> CLayerSet::MakeIterator(bool back)
{
    const int32_t page = back ? backDisplay : foreDisplay;
    return std::make_shared<CIterator>(this, display[page], children[back ? backChildren : foreChildren], back);
}

std::shared_ptr<CLayerSet::CIterator> CLayerSet::MakeChildIterator(const std::shared_ptr<ILayer>& child, bool back)
{
    // A child layer set yields its own whole pre-order for the same page; any other layer becomes
    // a childless iterator that yields just that layer.
    if (CLayerSet* set = AsSet(child)) return set->MakeIterator(back);
    return std::make_shared<CIterator>(this, child, CChildren(), back);
}
