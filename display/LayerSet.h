// CLayerSet: a node of the layer tree with a fore page that is shown and a back page that
// changes go to. A set is a container of named children, a holder of one display object, or a
// holder of one image layer; Commit makes the back page the fore page.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "display/ILayer.h"
#include "display/LayerPath.h"

class IGraphicsRenderer;

class CLayerSet : public ILayer {
public:
    enum KIND { KIND_CONTAINER = 0, KIND_OBJECT = 1, KIND_LAYER = 2 };
    using CChildren = std::map<std::string, std::shared_ptr<ILayer>, CLayerPath::CNameLess>;
    class CPropertyHolder;
    class CIterator;

    // A container; its own properties live in a property holder.
    explicit CLayerSet(std::shared_ptr<IGraphicsRenderer> renderer);
    // A holder of `object` (KIND_OBJECT) or of the image layer `object` (KIND_LAYER). An empty
    // object (or, for KIND_LAYER, one that is not an ILayer) is held as a plain display object.
    CLayerSet(std::shared_ptr<IGraphicsRenderer> renderer, KIND kind, std::shared_ptr<IDisplayObject> object);
    ~CLayerSet() override;
    CLayerSet(const CLayerSet&) = delete;
    CLayerSet& operator=(const CLayerSet&) = delete;

    // IDisplayObject: queries and passes go to the fore page's display object; setters change
    // both pages, so a change made through the set shows now and survives the next Commit.
    int32_t GetLeft() const override;
    int32_t GetTop() const override;
    int32_t GetRight() const override;
    int32_t GetBottom() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    // A new set of the same class and kind sharing the renderer; with copyValues a deep copy
    // of both pages and of the children.
    std::shared_ptr<IDisplayObject> Clone(bool copyValues) override;
    void Update(const CMatrix2D& parent, float parentAlpha) override;
    void Draw(const CMatrix2D& parent, float parentAlpha) override;
    int32_t GetAlpha() const override;
    int32_t GetAnchorX() const override;
    int32_t GetAnchorY() const override;
    int32_t GetXScale() const override;
    int32_t GetYScale() const override;
    int32_t GetRotate() const override;
    bool GetReverseX() const override;
    bool GetReverseY() const override;
    CRect GetClip() const override;
    int32_t GetLayerMode() const override;
    bool GetVisible() const override;
    int32_t GetDirtyFlags() const override;
    void SetLeft(int32_t v) override;
    void SetTop(int32_t v) override;
    void SetAlpha(int32_t v) override;
    void SetAnchorX(int32_t v) override;
    void SetAnchorY(int32_t v) override;
    void SetXScale(int32_t v) override;
    void SetYScale(int32_t v) override;
    void SetRotate(int32_t v) override;
    void SetReverseX(bool v) override;
    void SetReverseY(bool v) override;
    void SetClip(const CRect& v) override;
    void SetLayerMode(int32_t v) override;
    void SetVisible(bool v) override;
    void CollectBounds(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn) override;

    // ILayer: image-layer holders forward to their content (setters to both pages); other
    // kinds answer empty, 0 or false and ignore setters.
    std::shared_ptr<ISurface> GetSurface() const override;
    std::shared_ptr<ISurface> GetMask() const override;
    int32_t GetColorKey() const override;
    int32_t GetClickableThreshold() const override;
    bool IsDraggable() const override;
    CCallback GetEventHandler(EVENT_TYPE type) const override;
    bool IsEventEnabled(EVENT_TYPE type) const override;
    void SetSurface(std::shared_ptr<ISurface> surface) override;
    void SetMask(std::shared_ptr<ISurface> surface) override;
    void SetColorKey(int32_t key) override;
    void SetClickableThreshold(int32_t threshold) override;
    void SetDraggable(bool draggable) override;
    void SetEventHandler(EVENT_TYPE type, CCallback handler) override;
    void SetEventEnabled(EVENT_TYPE type, bool enabled) override;
    void BeginDrag() override;

    // The update and draw passes over the back page.
    virtual void UpdateBack(const CMatrix2D& parent, float parentAlpha);
    virtual void DrawBack(const CMatrix2D& parent, float parentAlpha);
    virtual KIND GetKind() const { return kind; }
    // The layer at a dotted path on the back page, or empty.
    virtual std::shared_ptr<ILayer> Find(const std::string& path);
    virtual const CChildren& GetForeChildren() const { return children[foreChildren]; }
    virtual const CChildren& GetBackChildren() const { return children[backChildren]; }
    // The back page's display object (the fore one while the pages share it).
    virtual std::shared_ptr<IDisplayObject> GetBackDisplay() const { return display[backDisplay]; }
    // The back page's own display object, copied from the fore page when they share it.
    virtual std::shared_ptr<IDisplayObject> MakeBackDisplay();
    // Pre-order enumeration of the display objects of one page.
    virtual std::shared_ptr<CIterator> MakeIterator(bool back);
    // Puts layer at a dotted path on the back page, creating missing containers on the way;
    // an empty layer removes the entry. A path through a non-container does nothing.
    virtual void Set(const std::string& path, std::shared_ptr<ILayer> layer);
    // Takes the layer at path out of both pages (a layer lent to another owner for a while,
    // such as a click-wait glyph that follows the text); null when the back page has none
    // there. inFore tells whether the fore page held it too.
    virtual std::shared_ptr<ILayer> Detach(const std::string& path, bool& inFore);
    // Puts a detached layer back at path on the back page, and on the fore page when it came
    // from there; a page that holds another layer at path by now keeps it.
    virtual void Reattach(const std::string& path, std::shared_ptr<ILayer> layer, bool inFore);
    // Containers only: draw the children once into an offscreen image layer and show that,
    // re-rendering only when a descendant changed (off releases the image layer).
    virtual void SetIntermediateRender(bool on);
    virtual void CollectBoundsBack(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn);
    // Makes the back page the fore page, recursively.
    virtual void Commit();
    // Visit the children of the page being visited, in name order (the property holder's work).
    virtual void UpdateChildren(const CMatrix2D& world, float alpha);
    virtual void DrawChildren(const CMatrix2D& world, float alpha);
    virtual void CollectChildBounds(std::vector<CQuad>& out, const CMatrix2D& world);

    const std::shared_ptr<IGraphicsRenderer>& GetRenderer() const { return renderer; }
    // The offscreen image layer of intermediate rendering (empty when off).
    const std::shared_ptr<ILayer>& GetIntermediate() const { return intermediate; }

protected:
    // The iterator of one child: its own pre-order for layer sets, else the child alone.
    virtual std::shared_ptr<CIterator> MakeChildIterator(const std::shared_ptr<ILayer>& child, bool back);
    // A new set of this class and kind with the same renderer and default pages; Clone fills it.
    virtual std::shared_ptr<CLayerSet> NewSet() const;

    // A child as a layer set, or null when it is another kind of layer.
    static CLayerSet* AsSet(const std::shared_ptr<ILayer>& child);
    // The page content of the fore page (empty unless this holds an image layer).
    ILayer* ForeContent() const { return content[foreDisplay].get(); }

    std::shared_ptr<IGraphicsRenderer> renderer;
    KIND kind;
    std::shared_ptr<IDisplayObject> display[2];
    std::shared_ptr<ILayer> content[2];
    CChildren children[2];
    int32_t foreDisplay = 0;
    int32_t backDisplay = 0;
    int32_t foreChildren = 0;
    int32_t backChildren = 0;
    // Set while the back page is being visited.
    bool backMode = false;
    // The offscreen target of intermediate rendering; empty when off.
    std::shared_ptr<ILayer> intermediate;
    // What the descendants looked like when the target was last rendered: the update pass
    // clears a moved object's dirty bit before drawing, and opacity and visibility raise none.
    struct CSeen {
        const IDisplayObject* object;
        int32_t left, top, alpha;
        bool visible;
        bool operator==(const CSeen&) const = default;
    };
    std::vector<CSeen> intermediateSeen;

private:
    void CopyPagesTo(CLayerSet& copy) const;
    void SeparateBackChildren();
    static CChildren* PageMapAt(CLayerSet& set, const std::string& path, bool fore, std::string& name);
    // Intermediate rendering: whether the target must be drawn again, and drawing it again.
    bool IntermediateIsStale();
    void RenderIntermediate();
    // Each child of the page being visited, in name order, straight onto the render target.
    void DrawEachChild(const CMatrix2D& world, float alpha);
    // The descendants' state for intermediateSeen; true when one of them is dirty.
    bool LookAtDescendants(std::vector<CSeen>& seen);
    template <class F> void ForEachDisplay(F f);
    template <class F> void ForEachContent(F f);
    // Runs f with backMode set and restores it.
    template <class F> void InBackMode(F f);
};
