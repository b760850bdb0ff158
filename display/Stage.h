// CStage: what the window shows. It owns the renderer, the image loaders and the surface
// manager, the root of the layer tree, the transition layer, the message layers, the overlay
// objects and the letterbox bars, maps game pixels to window pixels (the view), and runs the
// update and render passes once per frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/Matrix2D.h"

class CFileFactory;
class CImageLoaders;
class CSurface;
class CSurfaceManager;
class CVelmoraLayer;
class IDisplayObject;
class IGraphicsRenderer;
class ILayer;
class ISurface;
class IWindow;

class CStage {
public:
    // Transition states: none, a fade, a rule-image wipe.
    enum TRANSITION { TRANSITION_NONE = 0, TRANSITION_FADE = 1, TRANSITION_RULE = 2 };

    struct CSettings {
        CSettings() = default;
        CSettings(int gameWidth, int gameHeight, bool sideCut)
            : gameWidth(gameWidth), gameHeight(gameHeight), sideCut(sideCut) {}

        int gameWidth = 0;    // 0: the renderer's width
        int gameHeight = 0;   // 0: the renderer's height
        bool sideCut = false;
        // Where images are read from (loose files when empty), the surface cache budget in
        // bytes, and the picture tiled into the letterbox bars ("" for none).
        std::shared_ptr<const CFileFactory> files;
        int surfaceCacheSize = 0;
        std::string sidePicture;
    };
    // A message layer and whether it is placed in the layer tree (then the tree draws it).
    struct CMessageLayer {
        std::shared_ptr<IDisplayObject> layer;
        bool placed = false;
    };
    // Told the view's input mapping: game = (window - offset) * scale.
    using CViewListener = std::function<void(float scale, float offsetX, float offsetY)>;

    // Chooses and starts the renderer for the window (software when forced or when the
    // hardware one cannot start) and builds the stage on it; null when no renderer starts.
    static std::unique_ptr<CStage> Create(IWindow& window, bool forceSoftware, const CSettings& settings);
    // A stage on a renderer that is already initialised.
    CStage(std::shared_ptr<IGraphicsRenderer> renderer, bool software, const CSettings& settings);
    ~CStage();
    CStage(const CStage&) = delete;
    CStage& operator=(const CStage&) = delete;

    // Once per frame, before rendering: the update pass over the shown tree and the objects
    // above it (frozen while a transition runs).
    void Update();
    // Once per frame: draws the tree, a running transition, the overlays, the message layers
    // and the side bars, and presents the picture; does nothing while nothing changed since
    // the last picture (see CChangeSignal).
    void Render();
    // Whether the next Render draws: the change signal was raised, the objects above the tree
    // were added, removed or placed, or the whole picture must be shown again.
    bool HasChanged() const;
    // Whether the stage would look the same in every frame from now on until something outside
    // it changes or the clock brings a change (see CTimeDriven): no transition shows and
    // nothing waits to be drawn.
    bool IsAtRest() const;
    // The window lost its picture (an expose): the next Render draws and presents it whole.
    void Invalidate() { redrawWhole = true; }
    // Commits the root (the back page becomes the one shown); ends a transition.
    void Flip();
    // Collects the paths of the layer at path and of its descendants, then removes it from
    // the root's back page.
    void RemoveLayer(const std::string& path, std::set<std::string>& removed);
    // Recomputes the view and the side bars for the renderer's current size.
    void UpdateView();
    // A new back buffer for the window's new client size, then a new view.
    void OnWindowResized(IWindow& window);

    const std::shared_ptr<IGraphicsRenderer>& GetRenderer() const { return renderer; }
    const std::shared_ptr<CImageLoaders>& GetImageLoaders() const { return imageLoaders; }
    const std::shared_ptr<CSurfaceManager>& GetSurfaceManager() const { return surfaceManager; }
    bool IsSoftware() const { return software; }
    const std::shared_ptr<CVelmoraLayer>& GetRoot() const { return root; }
    std::map<std::string, CMessageLayer>& GetMessageLayers() { return messageLayers; }
    std::map<std::string, std::shared_ptr<IDisplayObject>>& GetOverlays() { return overlays; }
    const std::shared_ptr<ILayer>& GetTransitionLayer() const { return transitionLayer; }
    int GetTransitionState() const { return transitionState; }
    // Starts (fade, rule) or ends (none) showing the transition layer in place of the tree.
    void SetTransitionState(int state);
    // A rule transition: the rule picture (game size, BITS_8; a smaller picture given to
    // SetRule is repeated across it), the position of the sweep and the vague width of its
    // edge (see BuildRuleMask). The mask made from them each frame covers the back page.
    const std::shared_ptr<ISurface>& GetRuleSurface() const { return ruleSurface; }
    const std::shared_ptr<ISurface>& GetMaskSurface() const { return maskSurface; }
    // Tiles an 8-bit picture into the rule surface; true when it cannot (format, memory).
    bool SetRule(ISurface& picture);
    int GetTransitionPosition() const { return transitionPosition; }
    void SetTransitionPosition(int position);
    int GetVague() const { return vague; }
    void SetVague(int value) { vague = value; }
    int GetGameWidth() const { return gameWidth; }
    int GetGameHeight() const { return gameHeight; }
    const CMatrix2D& GetViewMatrix() const { return view; }
    float GetViewScale() const { return viewScale; }
    float GetViewOffsetX() const { return viewOffsetX; }
    float GetViewOffsetY() const { return viewOffsetY; }
    const std::shared_ptr<ILayer>& GetSideBar(int i) const { return sideBars[i]; }
    void SetViewListener(CViewListener listener) { viewListener = std::move(listener); }
    // How the stage asks whether a tween still runs (a busy back page is drawn again each frame
    // of a transition); by default the tween registry answers.
    void SetTweenQuery(std::function<bool(int32_t)> query) { isTweenActive = std::move(query); }
    // Whether a tween started on a layer of the back page (or on the root) still runs.
    bool IsBusy() const;
    // The ids of the tweens started on each message layer, by the message layer's name.
    std::map<std::string, std::set<int32_t>>& GetMessageLayerTweens() { return messageLayerTweens; }
    // Stops the tweens of every message layer and forgets them all.
    void StopMessageLayerTweens();
    // The picture tiled into the side bars (an empty one leaves them black). The stage loads
    // its first one from CSettings::sidePicture through the surface manager.
    void SetSidePicture(std::shared_ptr<ISurface> picture);
    // An object drawn last, over everything, in window pixels (a full-window movie); null for
    // none. The stage only draws it: its owner updates it.
    void SetWindowOverlay(std::shared_ptr<IDisplayObject> object);
    const std::shared_ptr<IDisplayObject>& GetWindowOverlay() const { return windowOverlay; }
    // The screenshot copy kept by the screenshot tags.
    const std::shared_ptr<CSurface>& GetScreenshot() const { return screenshot; }
    // Copies the picture last drawn (the whole window, bars included) into the screenshot.
    void TakeScreenshot();
    // The game area of the screenshot (without the letterbox bars) scaled to width x height,
    // BITS_24; null when no screenshot was taken or the size is below 1.
    std::shared_ptr<CSurface> MakeScreenshot(int width, int height) const;

private:
    void CreateImageLoading(const CSettings& settings);
    void CreateTransitionLayer();
    void CreateSideBars();
    // Letterbox bars of w x h window pixels at the two places given; true when none show.
    bool PlaceSideBars(int w, int h, int x2, int y2);
    void FillSideSurface();
    void RenderTransition();
    // The objects drawn above the tree, as last drawn: overlays, then message layers.
    bool AboveChanged() const;
    void RememberAbove();

    std::shared_ptr<IGraphicsRenderer> renderer;
    bool software = false;
    std::shared_ptr<CImageLoaders> imageLoaders;
    std::shared_ptr<CSurfaceManager> surfaceManager;
    std::shared_ptr<CVelmoraLayer> root;
    std::shared_ptr<ILayer> transitionLayer;
    int transitionState = TRANSITION_NONE;
    std::shared_ptr<ISurface> ruleSurface;
    std::shared_ptr<ISurface> maskSurface;
    int transitionPosition = 0;
    int vague = 0;
    bool refresh = true;
    std::map<std::string, CMessageLayer> messageLayers;
    std::map<std::string, std::shared_ptr<IDisplayObject>> overlays;
    std::shared_ptr<IDisplayObject> windowOverlay;
    float viewScale = 1.0f;
    float viewOffsetX = 0.0f;
    float viewOffsetY = 0.0f;
    CMatrix2D identity;
    CMatrix2D view;
    bool sideCut = false;
    std::shared_ptr<ILayer> sideBars[2];
    std::shared_ptr<ISurface> sideSurface;
    std::shared_ptr<ISurface> sidePicture;
    std::shared_ptr<ISurface> managedSidePicture;   // the one obtained from the manager
    int gameWidth = 0;
    int gameHeight = 0;
    int clearFrames = 2;
    // Change tracking: the signal's generation when the last picture was drawn, the objects
    // above the tree then, and whether the next picture must be drawn whole.
    uint64_t drawnGeneration = 0;
    std::vector<std::pair<const IDisplayObject*, bool>> drawnAbove;
    bool redrawWhole = true;
    std::shared_ptr<CSurface> screenshot;
    CViewListener viewListener;
    std::map<std::string, std::set<int32_t>> messageLayerTweens;
    std::function<bool(int32_t)> isTweenActive;
};
