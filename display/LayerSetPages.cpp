// CLayerSet pages: finding and setting layers by path on the back page, separating the back
// page from the fore page on its first change, and committing the back page.
#include "display/ChangeSignal.h"
#include "display/LayerSet.h"

std::shared_ptr<ILayer> CLayerSet::Find(const std::string& path)
{
    std::string first, rest;
    const bool hasRest = CLayerPath::Split(path, first, rest);
    const CChildren& map = children[backChildren];
    const auto found = map.find(first);
    if (found == map.end()) return nullptr;
    if (!hasRest) return found->second;
    CLayerSet* child = AsSet(found->second);
    if (!child || child->GetKind() != KIND_CONTAINER) return nullptr;
    return child->Find(rest);
}

void CLayerSet::Set(const std::string& path, std::shared_ptr<ILayer> layer)
{
    if (kind != KIND_CONTAINER) return;
    std::string first, rest;
    if (!CLayerPath::Split(path, first, rest)) {
        SeparateBackChildren();
        if (layer) children[backChildren][first] = std::move(layer);
        else children[backChildren].erase(first);
        return;
    }
    const auto found = children[backChildren].find(first);
    CLayerSet* child = nullptr;
    if (found != children[backChildren].end()) {
        child = AsSet(found->second);
        if (!child || child->GetKind() != KIND_CONTAINER) return;
    } else {
        // Missing containers on the way are made, unless there is nothing to put at the end.
        if (!layer) return;
        std::shared_ptr<ILayer> created = std::dynamic_pointer_cast<ILayer>(Clone(false));
        SeparateBackChildren();
        children[backChildren][first] = created;
        child = AsSet(created);
    }
    child->Set(rest, std::move(layer));
}

// The back page gets its own copy of the children map (the children themselves are shared).
void CLayerSet::SeparateBackChildren()
{
    if (backChildren != foreChildren) return;
    backChildren = 1 - foreChildren;
    children[backChildren] = children[foreChildren];
}

std::shared_ptr<IDisplayObject> CLayerSet::MakeBackDisplay()
{
    if (backDisplay == foreDisplay) {
        const int32_t back = 1 - foreDisplay;
        if (ForeContent()) {
            std::shared_ptr<ILayer> copy = std::dynamic_pointer_cast<ILayer>(content[foreDisplay]->Clone(true));
            if (!copy) copy = content[foreDisplay];
            content[back] = copy;
            display[back] = copy;
        } else {
            display[back] = display[foreDisplay]->Clone(true);
            if (!display[back]) display[back] = display[foreDisplay];
        }
        backDisplay = back;
    }
    return display[backDisplay];
}

void CLayerSet::Commit()
{
    for (const auto& entry : children[backChildren])
        if (CLayerSet* child = AsSet(entry.second)) child->Commit();
    // The back page replaces what was shown.
    if (backDisplay != foreDisplay || backChildren != foreChildren) CChangeSignal::Raise();
    if (backDisplay != foreDisplay) {
        display[foreDisplay].reset();
        content[foreDisplay].reset();
    }
    if (backChildren != foreChildren) children[foreChildren].clear();
    foreDisplay = backDisplay;
    foreChildren = backChildren;
}

// The children map of one page of `set` that holds the last name of `path`, with that name;
// null when a container on the way is missing on that page.
CLayerSet::CChildren* CLayerSet::PageMapAt(CLayerSet& set, const std::string& path, bool fore, std::string& name)
{
    std::string first, rest;
    CChildren& map = set.children[fore ? set.foreChildren : set.backChildren];
    if (!CLayerPath::Split(path, first, rest)) {
        name = first;
        return &map;
    }
    auto found = map.find(first);
    if (found == map.end()) return nullptr;
    CLayerSet* child = AsSet(found->second);
    if (!child || child->GetKind() != KIND_CONTAINER) return nullptr;
    return PageMapAt(*child, rest, fore, name);
}

std::shared_ptr<ILayer> CLayerSet::Detach(const std::string& path, bool& inFore)
{
    inFore = false;
    std::shared_ptr<ILayer> layer = Find(path);
    if (!layer || kind != KIND_CONTAINER) return nullptr;
    std::string name;
    if (CChildren* fore = PageMapAt(*this, path, true, name)) {
        auto found = fore->find(name);
        if (found != fore->end() && found->second == layer) {
            inFore = true;
            fore->erase(found);
            CChangeSignal::Raise();
        }
    }
    Set(path, nullptr);
    return layer;
}

void CLayerSet::Reattach(const std::string& path, std::shared_ptr<ILayer> layer, bool inFore)
{
    if (!layer || kind != KIND_CONTAINER) return;
    std::string name;
    if (inFore) {
        if (CChildren* fore = PageMapAt(*this, path, true, name)) {
            if (fore->emplace(name, layer).second) CChangeSignal::Raise();
        }
    }
    if (!Find(path)) Set(path, std::move(layer));
}
