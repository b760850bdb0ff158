// CBackLog: the message pages the player has read, kept as the tags that built them with the
// font stack each page started with, and typeset again whenever shown: page by page in a
// message layer (page mode), or as one tall stack of every page bound into the layer tree.
//
// Sections: recorded tags and pages; the store; page mode; the stack view; saving.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/DisplayObject.h"
#include "display/Quad.h"
#include "display/Rect.h"
#include "save/ISerializable.h"
#include "text/FontProperty.h"
#include "text/LinkableTextLayer.h"

class CBackLog : public CDisplayObject, public ISerializable {
public:
    // One recorded message tag. Saved with the keys of a script block (2 line, 3 name,
    // 4 attributes), so a saved page holds what the script itself held.
    class CTag : public ISerializable {
    public:
        CTag() = default;
        CTag(std::string name, std::map<std::string, std::string, std::less<>> attributes, int32_t line = 0)
            : name(std::move(name)), attributes(std::move(attributes)), line(line) {}
        bool Has(std::string_view key) const { return attributes.find(key) != attributes.end(); }
        // The value, or "" when absent.
        const std::string& Get(std::string_view key) const;
        void Serialize(CSerializer& serializer) const override;
        void Deserialize(CSerializer& serializer) override;

        std::string name;
        std::map<std::string, std::string, std::less<>> attributes;
        int32_t line = 0;
    };
    using CTags = std::vector<CTag>;
    using CFontStack = std::deque<CFontProperty>;

    // One stored page: its extent (top-left at 0, 0) and annotation; in the stack view also
    // its place and the text layer showing it.
    class CPage : public ISerializable {
    public:
        int32_t Height() const { return bottom - top; }
        void Serialize(CSerializer& serializer) const override;
        void Deserialize(CSerializer& serializer) override;

        int32_t left = 0, top = 0, right = 0, bottom = 0;
        std::string annotation;
        int32_t offset = 0;
        std::shared_ptr<CLinkableTextLayer> layer;
    };

    // The page-turn effects of page mode.
    enum EFFECT_LIST { DOWN_IN, DOWN_OUT, UP_IN, UP_OUT, EFFECT_LISTS };
    // Pages beyond this many are dropped oldest first when another comes.
    static constexpr size_t maxPages = 101;

    // What a voice link does when clicked, made from its voice tag.
    using CVoiceAction = std::function<CLinkableTextLayer::CAction(const CTag& voice)>;
    // A new empty text layer for a page of the stack view.
    using CLayerFactory = std::function<std::shared_ptr<CLinkableTextLayer>()>;
    // The game's picture in window pixels (without letterbox bars).
    using CViewArea = std::function<CRect()>;

    CBackLog() = default;
    ~CBackLog() override;
    CBackLog(const CBackLog&) = delete;
    CBackLog& operator=(const CBackLog&) = delete;

    void SetVoiceAction(CVoiceAction action) { voiceAction = std::move(action); }
    void SetLayerFactory(CLayerFactory factory) { layerFactory = std::move(factory); }
    void SetViewArea(CViewArea area) { viewArea = std::move(area); }

    // Stores the page shown by `layer`: `fonts` is the layer's font stack at the page start,
    // `tags` what built the page. A page without printed text is not stored.
    void AddPage(CTextLayer& layer, const CFontStack& fonts, const CTags& tags, bool includeFont,
                 const std::string& annotation);
    // Drops every page with its fonts and tags.
    void ClearPages();
    size_t GetPageCount() const { return pages.size(); }
    const std::deque<CPage>& GetPages() const { return pages; }
    const std::deque<CFontStack>& GetPageFonts() const { return pageFonts; }
    const std::deque<CTags>& GetPageTags() const { return pageTags; }
    CTextLayer::CTweenList& EffectList(EFFECT_LIST which) { return effects[which]; }

    // Typesets page `index` into `layer` from `fonts` and `tags`; the stack view sets every
    // font's top to 0 (stackMode).
    void RenderPage(CLinkableTextLayer& layer, size_t index, const CFontStack& fonts, const CTags& tags, bool stackMode);

    // Page mode in `layer`: true when there is nothing to show.
    bool Open(std::shared_ptr<CLinkableTextLayer> layer);
    // One page older or newer; true when asked for a page newer than the newest.
    bool Scroll(bool older, bool newer);
    // Ends page mode, or the stack view.
    void Close();
    bool IsOpen() const { return pageLayer != nullptr; }

    // The stack view starts again; true when there are no pages to show.
    bool PrepareBind();
    int32_t GetFirstShown() const { return firstShown; }
    int32_t GetLastShown() const { return lastShown; }
    int32_t GetScrollLimit() const { return scrollLimit; }
    void SetMargins(int32_t top, int32_t middle, int32_t bottom);
    int32_t GetMarginTop() const { return marginTop; }
    int32_t GetMarginMiddle() const { return marginMiddle; }
    int32_t GetMarginBottom() const { return marginBottom; }

    // Lays out the stack view against the visible area and updates the pages shown.
    void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

    // Pages [7], page fonts [1], page tags [2], the four effect lists [3] to [6].
    void Serialize(CSerializer& serializer) const override;
    void Deserialize(CSerializer& serializer) override;

private:
    // Stack view helpers (BackLogView.cpp).
    void LayOutStack();
    void ShowPage(int32_t index);
    void HidePage(int32_t index);
    bool Intersects(int32_t index, const CBoundingBox& area) const;
    CBoundingBox VisibleArea(const CMatrix2D& world) const;
    void ReleaseShown();
    // Page mode: typesets the current page and starts its entry effects.
    void ShowCurrent(EFFECT_LIST in);

    std::deque<CPage> pages;
    std::deque<CFontStack> pageFonts;
    std::deque<CTags> pageTags;
    int32_t marginTop = 0, marginMiddle = 0, marginBottom = 0;
    int32_t firstShown = -1, lastShown = -1;
    int32_t scrollLimit = 0;
    std::shared_ptr<CLinkableTextLayer> pageLayer;
    CTextLayer::CTweenList effects[EFFECT_LISTS];
    CVoiceAction voiceAction;
    CLayerFactory layerFactory;
    CViewArea viewArea;
};
