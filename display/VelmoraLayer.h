// CVelmoraLayer: the layer set of the engine's tree. It adds the alpha threshold, single-page
// holders (objects that cannot be copied to a back page), the tweens started on the layer,
// drag suspension, collecting the paths of a subtree, handing its images back to the surface
// manager when it is destroyed, and an attachment (a moving picture) advanced while it is shown.
#pragma once

#include <functional>
#include <map>
#include <set>

#include "display/LayerSet.h"

class ILayerAttachment;
class ISurfaceManager;

class CVelmoraLayer : public CLayerSet {
public:
    // Path (below the set it was collected on) to layer.
    using CNamedLayers = std::map<std::string, std::shared_ptr<ILayer>>;
    // Whether the tween with this id is still running.
    using CTweenQuery = std::function<bool(int32_t)>;

    // With a surface manager the layer hands its pages' images back to it when destroyed;
    // the sets it makes (containers on a path, clones) share the manager.
    explicit CVelmoraLayer(std::shared_ptr<IGraphicsRenderer> renderer,
                           std::shared_ptr<ISurfaceManager> surfaces = nullptr);
    CVelmoraLayer(std::shared_ptr<IGraphicsRenderer> renderer, KIND kind, std::shared_ptr<IDisplayObject> object,
                  std::shared_ptr<ISurfaceManager> surfaces = nullptr);
    // The tweens of a deleted layer stop without touching it again; its pages' images (or an
    // animation's frame images) go back.
    ~CVelmoraLayer() override;

    std::shared_ptr<IDisplayObject> Clone(bool copyValues) override;
    // The attachment advances first; a new picture of it becomes the content's image.
    void Update(const CMatrix2D& parent, float parentAlpha) override;
    // Single-page layers return the fore display and never separate their pages.
    std::shared_ptr<IDisplayObject> MakeBackDisplay() override;
    // Image layers: both pages' content; containers: every child of both pages.
    void SetEventEnabled(EVENT_TYPE type, bool enabled) override;

    // Adds the layer at path (back page) and all its descendants to out, keyed by prefix +
    // their path; nothing when path names no layer.
    virtual void CollectNamed(const std::string& path, CNamedLayers& out, const std::string& prefix);
    virtual void CollectNamed(const std::string& path, CNamedLayers& out) { CollectNamed(path, out, {}); }
    virtual void AddTween(int32_t id) { tweens.insert(id); }
    // Stops the layer's tweens where they are (no end value, no completion) and forgets them.
    virtual void ClearTweens();
    // Completes the layer's tweens (end values set, completions run) and forgets them.
    virtual void FinishTweens();
    // Whether a tween of this layer or of a back-page descendant is still registered; a layer
    // whose back display is hidden is never busy.
    virtual bool IsBusy() const;
    virtual bool IsBusy(const CTweenQuery& isTweenActive) const;
    // Switches dragging of image layers off (remembering which were draggable) or back on.
    virtual void SuspendDrag(bool suspend);
    // False without an attachment, else whether the attachment is still going.
    virtual bool IsAttachmentBusy() const;
    // Kept for the layer's life and advanced by the update pass of the page shown; copies made
    // by Clone do not share it.
    void SetAttachment(std::shared_ptr<ILayerAttachment> value) { attachment = std::move(value); }
    const std::shared_ptr<ILayerAttachment>& GetAttachment() const { return attachment; }

    int32_t GetAlphaThreshold() const { return alphaThreshold; }
    void SetAlphaThreshold(int32_t v) { alphaThreshold = v; }
    bool IsSinglePage() const { return singlePage; }
    // Set before the back page is first changed.
    void SetSinglePage(bool v) { singlePage = v; }
    const std::set<int32_t>& GetTweens() const { return tweens; }
    const std::shared_ptr<ISurfaceManager>& GetSurfaceManager() const { return surfaces; }

protected:
    std::shared_ptr<CLayerSet> NewSet() const override;

private:
    void HandAnimationImagesBack();

    std::shared_ptr<ISurfaceManager> surfaces;
    int32_t alphaThreshold = 255;
    bool singlePage = false;
    std::set<int32_t> tweens;
    bool dragSuspended[2] = {false, false};
    std::shared_ptr<ILayerAttachment> attachment;
};
