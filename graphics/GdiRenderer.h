// CGdiRenderer: the software renderer. Its back buffer is itself, a system-memory surface in
// BITS_24: the window never shows its alpha, so layers blend onto it with the arithmetic of an
// opaque destination, as onto the OpenGL back buffer (offscreen targets keep theirs). Ending a
// frame hands the picture to the window (the window surface on the desktop, kept in memory
// when headless). During a frame, what goes onto the screen is only listed; the end of
// the frame compares the list with the last one and composes and presents only the area where
// they differ (GdiRendererFrame.cpp). Under a rule transition the picture below it is kept
// composed, and a step of the sweep redraws only the pixels it turns (GdiRendererRule.cpp).
#pragma once

#include <memory>
#include <vector>

#include "graphics/IGraphicsRenderer.h"
#include "graphics/MemorySurface.h"
#include "platform/IWindow.h"  // IWindow::CArea

class CGdiRenderer : public CSurface, public IGraphicsRenderer, public std::enable_shared_from_this<CGdiRenderer> {
public:
    bool Init(IWindow& window) override;
    void BeginFrame() override;
    void EndFrame() override;
    void ClearScreen() override;
    int GetWidth() const override { return CSurface::GetWidth(); }
    int GetHeight() const override { return CSurface::GetHeight(); }
    std::shared_ptr<ISurface> GetRenderTarget() override;
    // The renderer itself selects the back buffer too (it is what GetRenderTarget hands out);
    // it is not kept, or the renderer would own itself.
    void SetRenderTarget(const std::shared_ptr<ISurface>& surface) override
    {
        target = surface.get() == static_cast<ISurface*>(this) ? nullptr : surface;
    }
    void CopyScreen(const std::shared_ptr<ISurface>& copy) override;
    int GetOffscreenMode() const override { return offscreenMode; }
    void SetOffscreenMode(int mode) override { offscreenMode = mode; }
    // A software image layer drawing through this renderer.
    std::shared_ptr<ILayer> CreateLayer() override;
    std::shared_ptr<ISurface> CreateSurface() override { return std::make_shared<CSurface>(); }
    // Draws at once, except onto the screen during a frame: that is listed for EndFrame.
    void DrawImage(ISurface& target, const std::shared_ptr<ISurface>& image, const CBlitRect& rect, int layerMode,
                   int opacity, uint32_t colorKey, const void* owner, uint64_t version) override;
    void DrawMaskedImage(ISurface& target, const std::shared_ptr<ISurface>& image, const std::shared_ptr<ISurface>& mask,
                         const CBlitRect& rect, const void* owner, uint64_t version) override;
    void DrawRuleImage(ISurface& target, const std::shared_ptr<ISurface>& image, const std::shared_ptr<ISurface>& rule,
                       int position, int vague, const CBlitRect& rect, const void* owner, uint64_t version) override;
    void InvalidateAll() override { whole = true; }
    void ImageChanged(const ISurface& image) override { changedImages.push_back(&image); }

    // Off: every frame is composed and presented whole (for comparing the two ways).
    void SetPartialFrames(bool on) { partialFrames = on; }

    // A picture kept off the screen and drawn again while it is shown (the page a transition
    // reveals): between BeginPage and EndPage the draws onto `page` are listed as the screen's
    // are, and EndPage draws into it only the area where they differ from the last time's. A
    // rule transition over the page then draws again only that area besides the pixels its
    // step turns. BeginPage is true (nothing listed: the caller draws the whole page itself and
    // names it to ImageChanged) outside a frame, for whole frames, or for a page that is not
    // a BITS_24 surface. Nothing else may write to the page while it is kept this way.
    bool BeginPage(const std::shared_ptr<ISurface>& page) override;
    void EndPage() override;

    // One listed draw onto the screen.
    struct CDraw {
        const void* owner;
        uint64_t version;
        std::shared_ptr<ISurface> image;
        CBlitRect rect;
        int layerMode;
        int opacity;
        uint32_t colorKey;
        std::shared_ptr<ISurface> mask;   // set: drawn through it (BlendMasked)
        std::shared_ptr<ISurface> rule;   // set: drawn through its mask at position and vague (BlendRule)
        int position = 0;
        int vague = 0;
        // Drawn through a mask or a rule: what it draws over shows through.
        bool IsMasked() const { return mask || rule; }
        bool operator==(const CDraw& other) const;
    };

private:
    // The bounding box of the draws that differ between `drawn` and `listed`, in old and new
    // places; empty when the lists show the same picture.
    IWindow::CArea ChangedArea(const std::vector<CDraw>& now, const std::vector<CDraw>& before, int width,
                               int height) const;
    // Lists a draw onto the screen or the page; false when `onto` is neither (draw it now).
    bool List(ISurface& onto, CDraw&& draw);
    // Draws `area` of the page anew from its listed draws, on the black it starts from.
    void ComposePage(const IWindow::CArea& area);
    // Lets the kept page go when no listed draw shows it (its transition ended): its draws hold
    // their images, and the next transition draws its page whole anyway.
    void ReleasePageUnlessShown();
    // The part of the rule draw at `rule` whose page pixels were drawn anew this frame, on the
    // screen; false when its picture changed otherwise (or not at all).
    bool PageRedrawn(size_t rule, CBlitRect& redraw) const;
    static bool HidesArea(const CDraw& draw, const IWindow::CArea& area);
    // Where composing `area` from `draws` starts: at the last draw that hides the whole area
    // (true), or at the first draw on black where none does (false, `first` 0).
    static bool ComposeStart(const std::vector<CDraw>& draws, const IWindow::CArea& area, size_t& first);
    // The piece of a draw's rectangle inside `area` (zero width when none).
    static CBlitRect CutToArea(const CBlitRect& r, const IWindow::CArea& area);
    // Blends `cut` of a listed draw onto `onto` the way the draw asks for.
    static void DrawListed(ISurface& onto, const CDraw& draw, const CBlitRect& cut);
    // Draws listed[first], which hides the area, and the rule draw right above it in one pass
    // when that draw covers the area whole; false when it did not.
    bool ComposeRuleOver(size_t first, const IWindow::CArea& area);
    // Composes the listed draws inside `area` and presents it.
    void Compose(const IWindow::CArea& area);
    // Whether ImageChanged named the draw's image during this frame.
    bool ImageChangedNow(const CDraw& draw) const;
    // The topmost listed rule draw of an opaque picture; listed.size() when there is none.
    size_t FindRuleDraw() const;
    // Keeps `under` composed from the draws below the rule draw at `rule` (all of the screen):
    // composed anew only when they differ from the ones it holds or the frame is whole. True
    // when it was composed anew (or could not be).
    bool PrepareUnder(size_t rule, bool composeWhole);
    // Whether an image named by ImageChanged is drawn by no listed draw (a copy made from it is).
    bool ImageChangedElsewhere() const;
    // Draws inside `area` the rule draw at `rule` over `under` and the draws above it, when the
    // rule draw covers the area; false when it does not (nothing drawn).
    bool ComposeOverUnder(size_t rule, const IWindow::CArea& area);
    // A frame that differs from the last only in the position of the rule draw at `rule`, with
    // nothing drawn over it: only the pixels the step turns are drawn and presented. False when
    // the frame is not such a step (nothing drawn).
    bool StepRule(size_t rule);

    IWindow* window = nullptr;
    std::shared_ptr<ISurface> target;   // null: the back buffer (this renderer)
    int offscreenMode = OFFSCREEN_NONE;
    bool partialFrames = true;
    bool inFrame = false;
    bool whole = true;            // the next frame is composed whole
    bool clearListed = false;     // this frame starts from a cleared screen
    bool clearDrawn = false;      // the last frame did
    std::vector<CDraw> listed;    // this frame's draws onto the screen
    std::vector<CDraw> drawn;     // the last presented frame's
    std::vector<const ISurface*> changedImages;   // named by ImageChanged since the last frame
    // The screen as the draws under a rule transition leave it (the frozen old picture), which
    // draws it holds and whether it is ready; freed when no rule draw is listed.
    std::shared_ptr<CSurface> under;
    std::vector<CDraw> underDraws;
    bool underReady = false;
    // The kept page (BeginPage): its draws this time and last time, whether it holds the last
    // time's, whether they are being listed, and the area drawn anew during this frame.
    std::shared_ptr<ISurface> page;
    std::vector<CDraw> pageListed;
    std::vector<CDraw> pageDrawn;
    bool pageReady = false;
    bool pageListing = false;
    bool pageChanged = false;
    IWindow::CArea pageArea;
    int pageWidth = 0, pageHeight = 0;   // the page's size when it was last drawn
};
