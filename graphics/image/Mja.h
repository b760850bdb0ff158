// CMja: the engine's own moving-picture format shown on a layer. An MJA file is "MJA", a flags
// byte (bit 0: every frame has an alpha picture), the frame rate, then frames of a colour JPEG
// and, with the flag, a greyscale JPEG of its alpha, each after its 32-bit length (all numbers
// little-endian). Frames follow the engine clock from the first update, once or in a loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "display/ILayerAttachment.h"
#include "display/TimeDriven.h"
#include "files/File.h"
#include "graphics/image/Jpg.h"

class CMja : public ILayerAttachment, public CTimeDriven {
public:
    // The engine clock in milliseconds.
    using CClock = std::function<uint32_t()>;
    // Makes a surface of the renderer's kind: frames are decoded into a spare surface, so a
    // frame that fails to decode leaves the last good one on show.
    using CSurfaceMaker = std::function<std::shared_ptr<ISurface>()>;
    // A frame: where its colour picture starts in the file, and the two pictures' lengths.
    struct CFrame {
        int64_t offset = 0;
        uint32_t colourSize = 0;
        uint32_t alphaSize = 0;
    };

    CMja(CClock clock, CSurfaceMaker makeSurface);

    // Reads the header and the frame list from the opened file (kept open for the animation's
    // life) and shows frame 0 in `surface`. A frame whose pictures reach past the end of the
    // file ends the list. True when the file is no MJA or holds no frame.
    virtual bool Open(std::shared_ptr<ISurface> surface, CFilePtr file, bool loop);
    // Shows the frame the clock has reached; the first call starts the clock. True when a new
    // frame is on show.
    bool Update() override;
    // Until the last frame of an animation that does not loop has been reached.
    virtual bool IsPlaying() const { return frameDuration != 0; }
    // Until the next frame is due; NEVER once an animation that does not loop has ended.
    uint32_t GetTimeToChange() const override;

    std::shared_ptr<ISurface> GetSurface() const override { return surface; }
    bool IsBusy() const override { return IsPlaying(); }
    int GetFlags() const { return flags; }
    const std::vector<CFrame>& GetFrames() const { return frames; }

private:
    // Decodes frame n into the spare surface and puts it on show; true when it cannot be shown.
    bool Show(size_t n);
    bool ReadFrameList();

    CClock clock;
    CSurfaceMaker makeSurface;
    CJpg decoder;
    std::shared_ptr<ISurface> surface;
    std::shared_ptr<ISurface> spare;
    CFilePtr file;
    int flags = 0;
    std::vector<CFrame> frames;
    bool loop = false;
    bool started = false;
    uint32_t playStart = 0;
    // Milliseconds per frame; 0 once the animation has ended (or for a still, at 0 frames a second).
    double frameDuration = 0;
    // The frame last asked for; a frame is decoded only when another one is due.
    int64_t shown = -1;
    std::vector<uint8_t> colourBuffer, alphaBuffer;
};
