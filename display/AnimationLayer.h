// CAnimationLayer: a display object that shows a sequence of image layers, one at a time, each
// from its start time to the next one's, timed from the moment the animation was started; an
// end marker makes the sequence repeat. The images of its frames go back to the surface
// manager once, through the layer set that holds the animation.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "display/DisplayObject.h"
#include "display/ILayer.h"
#include "display/TimeDriven.h"

class ISurface;
class ISurfaceManager;

class CAnimationLayer : public CDisplayObject, public CTimeDriven {
public:
    // Start time in milliseconds to the frame shown from then on; an empty layer is the end
    // marker, after which the sequence starts again.
    using CFrames = std::map<uint32_t, std::shared_ptr<ILayer>>;
    // The engine's clock in milliseconds (the frame time), which the frames follow.
    using CClock = std::function<uint32_t()>;

    explicit CAnimationLayer(CClock clock);

    // The size is that of the first frame (0 without one).
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetRight() const override;
    int32_t GetBottom() const override;

    // A copy shares the frame layers, the images to hand back and the start time, so it runs in
    // step with the original.
    std::shared_ptr<IDisplayObject> Clone(bool copyValues) override;
    // Raises the change signal when the frame to show is another one than was last shown.
    void OnUpdate(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    // Draws the frame of the current time with the animation's matrix and opacity.
    void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;
    // The places of every frame, so an offscreen picture of a container holds all of them.
    void CollectBounds(std::vector<CQuad>& out, const CMatrix2D& m, bool mIsOwn) override;

    // Starts the sequence now with layer as its only frame.
    virtual void InitFrames(std::shared_ptr<ILayer> layer);
    // The frame shown from time on (replacing one at the same time); empty sets the end marker.
    virtual void AddFrame(uint32_t time, std::shared_ptr<ILayer> layer);
    virtual const CFrames& GetFrames() const { return frames; }
    uint32_t GetStartTime() const { return startTime; }
    // Until the next frame's start (or the sequence's new start); NEVER once the last frame of
    // a sequence without an end marker shows.
    uint32_t GetTimeToChange() const override;

    // A frame image obtained from the surface manager. Copies share the list, and whichever
    // holder hands it back first empties it: each image goes back exactly once, including
    // those of frames replaced since.
    void AdoptImage(std::shared_ptr<ISurface> image);
    void HandImagesBack(ISurfaceManager& manager);

private:
    // The frame for the clock's current time (null: nothing shows). Moves the start time on by
    // whole loops once the sequence has come round.
    ILayer* CurrentFrame();

    CClock clock;
    CFrames frames;
    uint32_t startTime = 0;
    // The frame of the last update or draw, to notice when another one is due.
    const ILayer* lastShown = nullptr;
    std::shared_ptr<std::vector<std::shared_ptr<ISurface>>> images;
};
