// CStage construction and the per-frame passes: update, render, flip and removing layers.
#include "display/Stage.h"

#include "display/ChangeSignal.h"
#include "display/TweenRegistry.h"
#include "display/VelmoraLayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Layer.h"
#include "graphics/MemorySurface.h"
#include "graphics/PixelOps.h"
#include "graphics/image/SurfaceManager.h"

CStage::CStage(std::shared_ptr<IGraphicsRenderer> renderer, bool software, const CSettings& settings)
    : renderer(std::move(renderer)), software(software), sideCut(settings.sideCut),
      gameWidth(settings.gameWidth), gameHeight(settings.gameHeight), isTweenActive(IsTweenActive)
{
    if (gameWidth <= 0) gameWidth = this->renderer->GetWidth();
    if (gameHeight <= 0) gameHeight = this->renderer->GetHeight();
    CreateImageLoading(settings);
    root = std::make_shared<CVelmoraLayer>(this->renderer, surfaceManager);
    screenshot = std::make_shared<CSurface>();
    CreateTransitionLayer();
    CreateSideBars();
    // A side picture that does not load leaves the bars black.
    if (!settings.sidePicture.empty()) managedSidePicture = sidePicture = surfaceManager->Get(settings.sidePicture);
    UpdateView();
}

CStage::~CStage()
{
    // The tree goes first, so its layers hand their images back to a manager that still exists.
    root.reset();
    if (managedSidePicture) surfaceManager->Release(managedSidePicture);
}

// The transition layer receives the back page during a transition: a game-size render target.
void CStage::CreateTransitionLayer()
{
    transitionLayer = renderer->CreateLayer();
    std::shared_ptr<ISurface> surface = renderer->CreateSurface();
    if (!transitionLayer || !surface) return;
    if (!surface->Create(gameWidth, gameHeight, ISurface::BITS_24, ISurface::RENDER_TARGET))
        transitionLayer->SetSurface(surface);
    // The rule is the renderer's kind of surface (a texture the OpenGL layer program reads);
    // the mask made from it lives in memory, where the software draw reads it.
    ruleSurface = renderer->CreateSurface();
    if (ruleSurface && ruleSurface->Create(gameWidth, gameHeight, ISurface::BITS_8, 0)) ruleSurface.reset();
    maskSurface = std::make_shared<CSurface>();
    if (maskSurface->Create(gameWidth, gameHeight, ISurface::BITS_8, 0)) maskSurface.reset();
}

bool CStage::SetRule(ISurface& picture)
{
    if (!ruleSurface || picture.GetPixelBits() != ISurface::BITS_8) return true;
    return TileInto(*ruleSurface, picture);
}

void CStage::SetTransitionPosition(int position)
{
    // A step of the sweep is a new picture (a fade's step raises through the layer's alpha).
    if (position != transitionPosition) CChangeSignal::Raise();
    transitionPosition = position;
}

void CStage::Update()
{
    if (transitionState != TRANSITION_NONE) return;   // the tree is frozen on screen
    root->Update(view, 255.0f);
    for (auto& [name, object] : overlays) object->Update(view, 255.0f);
    for (auto& [name, entry] : messageLayers) {
        if (!entry.placed && entry.layer) entry.layer->Update(view, 255.0f);
    }
}

bool CStage::HasChanged() const
{
    return redrawWhole || CChangeSignal::GetGeneration() != drawnGeneration || AboveChanged();
}

bool CStage::IsAtRest() const
{
    return transitionState == TRANSITION_NONE && !HasChanged();
}

bool CStage::AboveChanged() const
{
    if (drawnAbove.size() != overlays.size() + messageLayers.size()) return true;
    auto seen = drawnAbove.begin();
    for (const auto& [name, object] : overlays) {
        if (seen->first != object.get() || seen->second) return true;
        ++seen;
    }
    for (const auto& [name, entry] : messageLayers) {
        if (seen->first != entry.layer.get() || seen->second != entry.placed) return true;
        ++seen;
    }
    return false;
}

void CStage::RememberAbove()
{
    drawnAbove.clear();
    for (const auto& [name, object] : overlays) drawnAbove.emplace_back(object.get(), false);
    for (const auto& [name, entry] : messageLayers) drawnAbove.emplace_back(entry.layer.get(), entry.placed);
}

void CStage::SetWindowOverlay(std::shared_ptr<IDisplayObject> object)
{
    if (object != windowOverlay) CChangeSignal::Raise();
    windowOverlay = std::move(object);
}

void CStage::SetTransitionState(int state)
{
    if (state != transitionState) CChangeSignal::Raise();
    transitionState = state;
}

void CStage::Render()
{
    if (!HasChanged()) return;
    if (redrawWhole || clearFrames > 0 || CChangeSignal::GetWholeGeneration() > drawnGeneration)
        renderer->InvalidateAll();
    redrawWhole = false;
    renderer->BeginFrame();
    if (clearFrames > 0) {
        renderer->ClearScreen();
        --clearFrames;
    } else if (root->GetForeChildren().empty()) {
        renderer->ClearScreen();
    }
    root->Draw(view, 255.0f);
    if (transitionState != TRANSITION_NONE) RenderTransition();
    for (auto& [name, object] : overlays) object->Draw(view, 255.0f);
    for (auto& [name, entry] : messageLayers) {
        if (!entry.placed && entry.layer) entry.layer->Draw(view, 255.0f);
    }
    for (const std::shared_ptr<ILayer>& bar : sideBars) {
        if (bar) bar->Draw(identity, 255.0f);
    }
    if (windowOverlay) windowOverlay->Draw(identity, 255.0f);
    renderer->EndFrame();
    // What drawing itself changed (an offscreen picture placed anew) is on this picture.
    drawnGeneration = CChangeSignal::GetGeneration();
    RememberAbove();
}

// The back page drawn into the transition layer (again only when it may have changed), then
// the transition layer over the tree. The renderer keeps what it can of the frozen tree's
// picture and of the back page's from frame to frame.
void CStage::RenderTransition()
{
    std::shared_ptr<ISurface> surface = transitionLayer ? transitionLayer->GetSurface() : nullptr;
    if (!surface) return;
    if (refresh || IsBusy()) {
        refresh = false;
        // A renderer that keeps the page draws only what changed on it; else it is drawn whole.
        const bool whole = renderer->BeginPage(surface);
        if (whole) surface->Fill(0xFF000000u);
        std::shared_ptr<ISurface> screen = renderer->GetRenderTarget();
        renderer->SetRenderTarget(surface);
        root->DrawBack(identity, 255.0f);
        renderer->SetRenderTarget(screen);
        // Drawn into the same surface: the renderer cannot tell the new pixels from the old.
        if (whole) renderer->ImageChanged(*surface);
        else renderer->EndPage();
        // A scaled view shows the page through the layer's resampled copy, which is made again
        // only when the layer is told its picture changed.
        if (software && view.HasLinearPart()) transitionLayer->SetSurface(surface);
    }
    if (transitionState == TRANSITION_RULE) {
        if (auto* layer = dynamic_cast<CLayer*>(transitionLayer.get()))
            layer->SetRuleMask(ruleSurface, maskSurface, transitionPosition, vague);
    }
    transitionLayer->Draw(view, 255.0f);
}

void CStage::Flip()
{
    CChangeSignal::Raise();
    if (transitionState == TRANSITION_RULE && transitionLayer) transitionLayer->SetMask(nullptr);
    transitionState = TRANSITION_NONE;
    refresh = true;
    root->Commit();
}

void CStage::RemoveLayer(const std::string& path, std::set<std::string>& removed)
{
    CVelmoraLayer::CNamedLayers named;
    root->CollectNamed(path, named);
    for (const auto& [name, layer] : named) removed.insert(name);
    root->Set(path, nullptr);
}

bool CStage::IsBusy() const
{
    return root->IsBusy(isTweenActive);
}

void CStage::StopMessageLayerTweens()
{
    for (const auto& [name, ids] : messageLayerTweens)
        for (int32_t id : ids) StopTween(id);
    messageLayerTweens.clear();
}
