// CLinkableTextLayer: a text layer whose text can hold links. Characters printed inside a link
// carry an invisible hit area; while the pointer is over any character of a link the whole
// link pulses, and a click runs the link's action once and makes every link of the layer inert
// until links are enabled again.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "display/Tween.h"
#include "text/TextLayer.h"

class CLinkableTextLayer : public CTextLayer {
public:
    // What a click on a link does (the script core hands in its event jump).
    using CAction = std::function<void()>;

    // A character that can belong to a link: it draws its hit area over the glyph and turns
    // pointer events into flags that its link reads once per frame.
    class CLinkableOneChar : public COneChar {
    public:
        ~CLinkableOneChar() override;

        void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
        void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

        // Click, roll-over and roll-out of the hit area set the flags below.
        virtual void RegisterHandlers();
        // Flags down, pulse stopped, highlight gone, handlers removed.
        virtual void Reset();
        // Pulses the highlight from 0 to 128 and back, without end.
        virtual void StartPulse();
        // Lets the running pulse run out.
        virtual void EndPulse();
        virtual void OnClick() { clicked = true; }
        virtual void OnRollOver() { hovered = true; }
        virtual void OnRollOut() { hovered = false; }

        bool clicked = false;
        bool hovered = false;
        // Only characters made inside a link have one.
        std::shared_ptr<ILayer> hitArea;
        // The running pulse's id (0: none) and the tween itself, valid while the id is active.
        int32_t pulse = 0;
        TTween<int32_t>* pulseTween = nullptr;
    };

    // One link: its characters in the order their blocks were placed, and its action.
    class COneLink {
    public:
        COneLink(CLinkableTextLayer& owner, CAction action) : owner(owner), action(std::move(action)) {}
        virtual ~COneLink() = default;
        // Once per frame: a click runs the action, hovering starts and ends the pulse.
        virtual void Update();

        std::vector<CLinkableOneChar*> chars;
        CLinkableTextLayer& owner;
        CAction action;
        bool hovered = false;
    };

    using CTextLayer::CTextLayer;
    ~CLinkableTextLayer() override;

    // As a text layer, then every link looks at its characters.
    void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    // A block placed inside a link joins the last link.
    bool PlaceBlock(std::unique_ptr<COneBlock> block) override;
    using CTextLayer::Clear;
    // As a text layer, then the links are dropped and an open link ends.
    void Clear(const CTweenList& outEffects) override;
    // An open link ends at the layout.
    void UpdateLayout() override;

    virtual bool IsLinkEnabled() const { return linksActive; }
    virtual void SetLinkEnabled(bool value) { linksActive = value; }
    // Ends an open link and opens a new one running `action` when clicked.
    virtual void BeginLink(CAction action);
    virtual void EndLink() { insideLink = false; }
    // Every character of every link takes pointer events again.
    virtual void EnableLinks();
    // Every character of every link goes inert.
    virtual void DisableLinks();

    bool IsInsideLink() const { return insideLink; }
    const std::vector<std::shared_ptr<COneLink>>& GetLinks() const { return links; }

protected:
    std::unique_ptr<COneChar> CreateChar(int code, bool isRuby) override;

private:
    // The hit area of a character of `advance` pixels made now.
    std::shared_ptr<ILayer> MakeHitArea(int32_t advance, bool isRuby);

    bool linksActive = true;
    std::vector<std::shared_ptr<COneLink>> links;
    bool insideLink = false;
    // Counts clears, so a pass over the links can tell that an action emptied the page.
    uint64_t clears = 0;
};
