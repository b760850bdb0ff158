// CLayerSet construction, cloning and the IDisplayObject face: queries of the fore page and
// setters applied to both pages.
#include "display/LayerSet.h"

#include <unordered_map>

#include "display/PropertyHolder.h"

namespace {

// Cloning objects that cannot be cloned yields nothing; they are then shared.
std::shared_ptr<IDisplayObject> CloneOrShare(const std::shared_ptr<IDisplayObject>& object, bool copyValues)
{
    // A null Clone result is replaced by the original object, so the copy and the source then
    // share it.
    std::shared_ptr<IDisplayObject> copy = object->Clone(copyValues);
    return copy ? copy : object;
}

std::shared_ptr<ILayer> CloneLayer(const std::shared_ptr<ILayer>& layer, bool copyValues)
{
    std::shared_ptr<ILayer> copy = std::dynamic_pointer_cast<ILayer>(layer->Clone(copyValues));
    return copy ? copy : layer;
}

}

// A set made with only a renderer is a container.
CLayerSet::CLayerSet(std::shared_ptr<IGraphicsRenderer> renderer) : CLayerSet(std::move(renderer), KIND_CONTAINER, nullptr) {}

CLayerSet::CLayerSet(std::shared_ptr<IGraphicsRenderer> renderer, KIND kind, std::shared_ptr<IDisplayObject> object)
    : renderer(std::move(renderer)), kind(kind)
{
    if (kind == KIND_CONTAINER) {
        // A container's page holds only properties; the holder is given this set.
        display[0] = std::make_shared<CPropertyHolder>(this);
        return;
    }
    // For a layer set, content[0] is the object viewed as an ILayer. It stays empty when object is
    // null or not a layer, and display[0] then falls back to a plain CDisplayObject.
    if (kind == KIND_LAYER) content[0] = std::dynamic_pointer_cast<ILayer>(object);
    display[0] = object ? std::move(object) : std::make_shared<CDisplayObject>();
}

CLayerSet::~CLayerSet() = default;

// Same renderer and kind, but only page 0, set up as the constructor does for a null object.
std::shared_ptr<CLayerSet> CLayerSet::NewSet() const { return std::make_shared<CLayerSet>(renderer, kind, nullptr); }

std::shared_ptr<IDisplayObject> CLayerSet::Clone(bool copyValues)
{
    std::shared_ptr<CLayerSet> copy = NewSet();
    // With copyValues, both pages and children are copied. Without it, only the fore page's
    // content is cloned, with default values, onto page 0, and children are not copied.
    if (copyValues) {
        CopyPagesTo(*copy);
    } else if (kind == KIND_LAYER && ForeContent()) {
        copy->content[0] = CloneLayer(content[foreDisplay], false);
        // The cloned layer serves as both the content and the display of page 0, as in the
        // constructor.
        copy->display[0] = copy->content[0];
    } else if (kind == KIND_OBJECT) {
        copy->display[0] = CloneOrShare(display[foreDisplay], false);
    }
    return copy;
}

// Both pages and both children maps; what the pages share stays shared in the copy.
void CLayerSet::CopyPagesTo(CLayerSet& copy) const
{
    for (int i = 0; i < 2; ++i) {
        // Clears the page NewSet filled, so a page that is empty in the source is also empty in
        // the copy.
        copy.display[i].reset();
        if (!display[i]) continue;
        if (kind == KIND_CONTAINER) {
            // Each new holder is given the copy. It takes the old holder's property values when
            // the old page is a CDisplayObject, and defaults otherwise.
            auto* holder = dynamic_cast<const CDisplayObject*>(display[i].get());
            copy.display[i] = holder ? std::make_shared<CPropertyHolder>(&copy, *holder)
                                     : std::make_shared<CPropertyHolder>(&copy);
        } else if (content[i]) {
            copy.content[i] = CloneLayer(content[i], true);
            copy.display[i] = copy.content[i];
        } else {
            copy.display[i] = CloneOrShare(display[i], true);
        }
    }
    // Keyed by the original child, so a layer that appears in both pages' maps is cloned once. The
    // two maps in the copy then share that clone, as in the source.
    std::unordered_map<const ILayer*, std::shared_ptr<ILayer>> copies;
    for (int i = 0; i < 2; ++i) {
        for (const auto& [name, child] : children[i]) {
            std::shared_ptr<ILayer>& childCopy = copies[child.get()];
            if (!childCopy) childCopy = CloneLayer(child, true);
            copy.children[i][name] = childCopy;
        }
    }
    // The page indices are copied as they are, so fore and back refer to the same slots in the
    // copy.
    copy.foreDisplay = foreDisplay;
    copy.backDisplay = backDisplay;
    copy.foreChildren = foreChildren;
    copy.backChildren = backChildren;
}

template <class F> void CLayerSet::ForEachDisplay(F f)
{
    // When the fore and back indices are equal, the single page gets f only once.
    f(*display[foreDisplay]);
    if (backDisplay != foreDisplay) f(*display[backDisplay]);
}

// Every query reads the fore page only.
int32_t CLayerSet::GetLeft() const { return display[foreDisplay]->GetLeft(); }
int32_t CLayerSet::GetTop() const { return display[foreDisplay]->GetTop(); }
int32_t CLayerSet::GetRight() const { return display[foreDisplay]->GetRight(); }
int32_t CLayerSet::GetBottom() const { return display[foreDisplay]->GetBottom(); }
int32_t CLayerSet::GetWidth() const { return display[foreDisplay]->GetWidth(); }
int32_t CLayerSet::GetHeight() const { return display[foreDisplay]->GetHeight(); }
// The passes visit only the fore page; the back page is neither updated nor drawn.
void CLayerSet::Update(const CMatrix2D& parent, float parentAlpha) { display[foreDisplay]->Update(parent, parentAlpha); }
void CLayerSet::Draw(const CMatrix2D& parent, float parentAlpha) { display[foreDisplay]->Draw(parent, parentAlpha); }
int32_t CLayerSet::GetAlpha() const { return display[foreDisplay]->GetAlpha(); }
int32_t CLayerSet::GetAnchorX() const { return display[foreDisplay]->GetAnchorX(); }
int32_t CLayerSet::GetAnchorY() const { return display[foreDisplay]->GetAnchorY(); }
int32_t CLayerSet::GetXScale() const { return display[foreDisplay]->GetXScale(); }
int32_t CLayerSet::GetYScale() const { return display[foreDisplay]->GetYScale(); }
int32_t CLayerSet::GetRotate() const { return display[foreDisplay]->GetRotate(); }
bool CLayerSet::GetReverseX() const { return display[foreDisplay]->GetReverseX(); }
bool CLayerSet::GetReverseY() const { return display[foreDisplay]->GetReverseY(); }
CRect CLayerSet::GetClip() const { return display[foreDisplay]->GetClip(); }
int32_t CLayerSet::GetLayerMode() const { return display[foreDisplay]->GetLayerMode(); }
bool CLayerSet::GetVisible() const { return display[foreDisplay]->GetVisible(); }
int32_t CLayerSet::GetDirtyFlags() const { return display[foreDisplay]->GetDirtyFlags(); }

// Setters write to both pages, so a property set now survives a later swap of fore and back.
void CLayerSet::SetLeft(int32_t v) { ForEachDisplay([v](IDisplayObject& o) { o.SetLeft(v); }); }
void CLayerSet::SetTop(int32_t v) { ForEachDisplay([v](IDisplayObject& o) { o.SetTop(v); }); }
void CLayerSet::SetAlpha(int32_t v) { ForEachDisplay([v](IDisplayObject& o) { o.SetAlpha(v); }); }
void CLayerSet::SetAnchorX(int32_t v) { ForEachDisplay([v](IDisplayObject& o) { o.SetAnchorX(v); }); }
void CLayerSet::SetAnchorY(int32_t v) { ForEachDisplay([v](IDisplayObject& o) { o.SetAnchorY(v); }); }
void CLayerSet::SetXScale(int32_t v) { ForEachDisplay([v](IDisplayObject& o) { o.SetXScale(v); }); }
void CLayerSet::SetYScale(int32_t v) { ForEachDisplay([v](IDisplayObject& o) { o.SetYScale(v); }); }
void CLayerSet::SetRotate(int32_t v) { ForEachDisplay([v](IDisplayObject& o) { o.SetRotate(v); }); }
void CLayerSet::SetReverseX(bool v) { ForEachDisplay([v](IDisplayObject& o) { o.SetReverseX(v); }); }
void CLayerSet::SetReverseY(bool v) { ForEachDisplay([v](IDisplayObject& o) { o.SetReverseY(v); }); }
void CLayerSet::SetClip(const CRect& v) { ForEachDisplay([&v](IDisplayObject& o) { o.SetClip(v); }); }
void CLayerSet::SetLayerMode(int32_t v) { ForEachDisplay([v](IDisplayObject& o) { o.SetLayerMode(v); }); }
void CLayerSet::SetVisible(bool v) { ForEachDisplay([v](IDisplayObject& o) { o.SetVisible(v); }); }

// Null when the child is not a layer set.
CLayerSet* CLayerSet::AsSet(const std::shared_ptr<ILayer>& child) { return dynamic_cast<CLayerSet*>(child.get()); }
