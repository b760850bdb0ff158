// CLinkableTextLayer: links over the characters printed between BeginLink and EndLink, their
// hit areas and pointer handlers, the pulse while hovered and the action run by a click.
#include "text/LinkableTextLayer.h"

#include "display/ILayer.h"
#include "display/TweenRegistry.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"

namespace {

// Hit areas are white surfaces drawn additively, so the pulse's alpha, running from 0 up to this,
// brightens the character.
constexpr int32_t PULSE_ALPHA = 128;
constexpr int32_t PULSE_TIME = 500;

}

CLinkableTextLayer::CLinkableOneChar::~CLinkableOneChar()
{
    // Without this, the registered pulse would keep setting the hit area's alpha after the
    // character is gone.
    StopTween(pulse);
}

void CLinkableTextLayer::CLinkableOneChar::OnUpdate(const CMatrix2D& world, float alpha, int32_t)
{
    // The hit area follows the character's own transform and alpha.
    if (hitArea) hitArea->Update(world, alpha);
}

void CLinkableTextLayer::CLinkableOneChar::OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags)
{
    COneChar::OnDraw(world, alpha, dirtyFlags);
    // It is drawn after the character, so its additive white lands over the glyph.
    if (hitArea) hitArea->Draw(world, alpha);
}

void CLinkableTextLayer::CLinkableOneChar::RegisterHandlers()
{
    if (!hitArea) return;
    // The handlers capture this; Reset removes them so no event reaches a character that no link
    // reacts to any more.
    hitArea->SetEventHandler(ILayer::EVENT_CLICK, [this] { OnClick(); });
    hitArea->SetEventHandler(ILayer::EVENT_ROLLOVER, [this] { OnRollOver(); });
    hitArea->SetEventHandler(ILayer::EVENT_ROLLOUT, [this] { OnRollOut(); });
}

void CLinkableTextLayer::CLinkableOneChar::Reset()
{
    clicked = false;
    hovered = false;
    StopTween(pulse);
    pulse = 0;
    pulseTween = nullptr;
    if (!hitArea) return;
    // Alpha 0 hides whatever state the pulse was left in.
    hitArea->SetAlpha(0);
    for (auto type : {ILayer::EVENT_CLICK, ILayer::EVENT_ROLLOVER, ILayer::EVENT_ROLLOUT})
        hitArea->SetEventHandler(type, nullptr);
}

void CLinkableTextLayer::CLinkableOneChar::StartPulse()
{
    // Any earlier pulse is stopped first, so two tweens never set the same alpha.
    StopTween(pulse);
    pulse = 0;
    pulseTween = nullptr;
    if (!hitArea) return;
    std::shared_ptr<ILayer> area = hitArea;
    auto tween = std::make_unique<TTween<int32_t>>([area](int32_t v) { area->SetAlpha(v); }, 0, PULSE_ALPHA, PULSE_TIME, 0);
    tween->SetEase(0);
    tween->SetYoyoCount(-1);
    // The registry owns the tween; this raw pointer is used only while IsTweenActive(pulse)
    // reports it alive.
    pulseTween = tween.get();
    pulse = RegisterTween(std::move(tween));
}

void CLinkableTextLayer::CLinkableOneChar::EndPulse()
{
    if (!pulseTween || !IsTweenActive(pulse)) return;
    // The pulse rests at 0: a run back towards 0 ends there, a run up turns once more.
    pulseTween->SetYoyoCount(pulseTween->IsReversed() ? 0 : 1);
}

void CLinkableTextLayer::COneLink::Update()
{
    bool anyClicked = false, anyHovered = false;
    for (CLinkableOneChar* c : chars) {
        anyClicked = anyClicked || c->clicked;
        anyHovered = anyHovered || c->hovered;
        // Clicks are cleared every frame, so one click runs the action once.
        c->clicked = false;
    }
    if (anyClicked) {
        // This removes every link's handlers and pulses, so nothing else reacts once an action
        // starts.
        owner.DisableLinks();
        hovered = false;
        // The action may clear the layer and so destroy this link: nothing after it.
        CAction run = action;
        if (run) run();
        return;
    }
    // Hover is judged for the link as a whole: moving between its characters neither starts nor
    // ends the pulse, and all of them pulse together.
    if (!hovered && anyHovered) {
        for (CLinkableOneChar* c : chars) c->StartPulse();
        hovered = true;
    } else if (hovered && !anyHovered) {
        for (CLinkableOneChar* c : chars) c->EndPulse();
        hovered = false;
    }
}

CLinkableTextLayer::~CLinkableTextLayer() = default;

void CLinkableTextLayer::OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags)
{
    CTextLayer::OnUpdate(world, alpha, dirtyFlags);
    // A link's action may clear the layer, destroying the characters the other links point
    // to: the links of this frame are held, and the pass stops once the page is gone.
    const std::vector<std::shared_ptr<COneLink>> current = links;
    // Clear increments clears, so a change means the links of this frame are gone.
    const uint64_t page = clears;
    for (const auto& link : current) {
        link->Update();
        if (clears != page) break;
    }
}

bool CLinkableTextLayer::PlaceBlock(std::unique_ptr<COneBlock> block)
{
    // The pointers are taken before the block is moved away; the casts rely on CreateChar making
    // every character a CLinkableOneChar.
    std::vector<CLinkableOneChar*> chars;
    if (insideLink && !links.empty()) {
        for (const auto& c : block->baseChars) chars.push_back(static_cast<CLinkableOneChar*>(c.get()));
        for (const auto& c : block->rubyChars) chars.push_back(static_cast<CLinkableOneChar*>(c.get()));
    }
    if (CTextLayer::PlaceBlock(std::move(block))) return true;
    // Characters join the open link only once the block has been placed.
    if (!chars.empty()) links.back()->chars.insert(links.back()->chars.end(), chars.begin(), chars.end());
    return false;
}

void CLinkableTextLayer::Clear(const CTweenList& outEffects)
{
    // Leaving lines keep their characters but no link reacts to them any more.
    for (const auto& link : links)
        for (CLinkableOneChar* c : link->chars) c->Reset();
    CTextLayer::Clear(outEffects);
    // The counter is raised after the base clear, so OnUpdate stops its pass over links that are
    // being dropped.
    ++clears;
    links.clear();
    insideLink = false;
}

void CLinkableTextLayer::UpdateLayout()
{
    EndLink();
    CTextLayer::UpdateLayout();
}

void CLinkableTextLayer::BeginLink(CAction action)
{
    // Any open link is ended first, so links never nest.
    EndLink();
    links.push_back(std::make_shared<COneLink>(*this, std::move(action)));
    insideLink = true;
}

void CLinkableTextLayer::EnableLinks()
{
    for (const auto& link : links)
        for (CLinkableOneChar* c : link->chars) c->RegisterHandlers();
}

void CLinkableTextLayer::DisableLinks()
{
    for (const auto& link : links) {
        link->hovered = false;
        for (CLinkableOneChar* c : link->chars) c->Reset();
    }
}

std::unique_ptr<CTextLayer::COneChar> CLinkableTextLayer::CreateChar(int code, bool isRuby)
{
    auto c = std::make_unique<CLinkableOneChar>();
    FillChar(*c, code, isRuby);
    if (insideLink) {
        // Only characters printed inside a link get a hit area, and their handlers are set at
        // once, before any EnableLinks.
        c->hitArea = MakeHitArea(c->advance, isRuby);
        c->RegisterHandlers();
    }
    return c;
}

std::shared_ptr<ILayer> CLinkableTextLayer::MakeHitArea(int32_t advance, bool isRuby)
{
    const CProperty& p = Property();
    // With size 24, spaceMiddle 4 and spaceBottom 6, a base hit area is 34 tall and is raised by
    // spaceMiddle to cover the gap above the glyph.
    const int32_t height = isRuby ? p.rubySize + p.spaceTop : p.size + p.spaceMiddle + p.spaceBottom;
    if (!GetRenderer() || advance <= 0 || height <= 0) return nullptr;
    std::shared_ptr<ISurface> surface = GetRenderer()->CreateSurface();
    // A true result from Create is treated as failure.
    if (!surface || surface->Create(advance, height, ISurface::BITS_32, 0)) return nullptr;
    {
        CSurfaceLock lock(*surface);
        // The surface is filled under a lock, and the lock ends before the surface is handed to
        // the layer.
        surface->Fill(0xFFFFFFFF);
    }
    std::shared_ptr<ILayer> area = GetRenderer()->CreateLayer();
    if (!area) return nullptr;
    area->SetSurface(surface);
    area->SetTop(isRuby ? -p.spaceTop : -p.spaceMiddle);
    area->SetLayerMode(IDisplayObject::MODE_ADD);
    area->SetAlpha(0);
    return area;
}
