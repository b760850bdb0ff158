// CLayerSet::CIterator: enumerates the display objects of one page of a layer set in
// pre-order: the page's own display object, then each child's objects in name order.
#pragma once

#include <vector>

#include "display/LayerSet.h"

class CLayerSet::CIterator {
public:
    // Yields first, then the iterators the owner makes for each child. The children are taken
    // as a snapshot; the owner must outlive the iterator.
    CIterator(CLayerSet* owner, std::shared_ptr<IDisplayObject> first, const CChildren& children, bool back);

    // The next display object, or empty at the end.
    std::shared_ptr<IDisplayObject> Next();

private:
    CLayerSet* owner;
    std::shared_ptr<IDisplayObject> first;
    std::vector<std::shared_ptr<ILayer>> children;
    size_t nextChild = 0;
    bool back;
    std::shared_ptr<CIterator> inner;
};
