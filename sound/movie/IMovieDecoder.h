// IMovieDecoder: a movie of any container and codec FFmpeg knows, read through the engine's
// file objects (so movies in archives play too). Pictures come out in order on the movie's own
// clock, converted to the blue, green, red, x layout of the engine's surfaces at any size; the
// sound comes out as 16-bit stereo PCM at the mixer's rate.
#pragma once

#include <cstdint>

#include "files/File.h"

class ISurface;

class IMovieDecoder {
public:
    static constexpr int audioRate = 44100;
    static constexpr int audioFrameBytes = 4;   // 16-bit stereo

    virtual ~IMovieDecoder() = default;

    // Keeps the file and opens its first video stream and, when it has one that decodes, its
    // sound. True when the file is not a movie with pictures.
    virtual bool Open(const CFilePtr& file) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // Width / height as the picture is meant to be seen (non-square pixels taken into account).
    virtual double GetAspect() const = 0;
    virtual bool HasAudio() const = 0;

    // Decodes, in order and without leaving any out, the pictures due `milliseconds` after the
    // start of the movie. True when the picture due is another one than before.
    virtual bool AdvanceVideo(double milliseconds) = 0;
    // Converts the picture due into `target`, scaled to the target's size (BITS_24 or
    // BITS_32). True when there is none yet.
    virtual bool ConvertPicture(ISurface& target) = 0;
    // Every picture has been decoded and the last one has had its time.
    virtual bool IsVideoOver(double milliseconds) const = 0;

    // Fills `out` with up to `size` bytes of PCM; fewer only at the end of the sound.
    virtual int ReadAudio(uint8_t* out, int size) = 0;
    // The sound has ended and `milliseconds` lies past its last sample (true without sound).
    virtual bool IsAudioOver(double milliseconds) const = 0;
};

// The movie module's entry point: a new decoder, owned by the caller. The number in the name
// changes whenever this interface does, so a module built for another one is not used.
#define VELMORA_MOVIE_ENTRY "VelmoraCreateMovieDecoder1"
using CreateMovieDecoderFunction = IMovieDecoder* (*)();
