// CMovieDecoder: a movie of any container and codec FFmpeg knows, read through the engine's
// file objects (so movies in archives play too). Pictures come out in order on the movie's own
// clock, converted to the blue, green, red, x layout of the engine's surfaces at any size; the
// sound comes out as 16-bit stereo PCM at the mixer's rate.
#pragma once

#include <cstdint>
#include <memory>

#include "files/File.h"

class ISurface;

class CMovieDecoder {
public:
    static constexpr int audioRate = 44100;
    static constexpr int audioFrameBytes = 4;   // 16-bit stereo

    CMovieDecoder();
    ~CMovieDecoder();
    CMovieDecoder(const CMovieDecoder&) = delete;
    CMovieDecoder& operator=(const CMovieDecoder&) = delete;

    // Keeps the file and opens its first video stream and, when it has one that decodes, its
    // sound. True when the file is not a movie with pictures.
    bool Open(const CFilePtr& file);
    int GetWidth() const;
    int GetHeight() const;
    // Width / height as the picture is meant to be seen (non-square pixels taken into account).
    double GetAspect() const;
    bool HasAudio() const;

    // Decodes, in order and without leaving any out, the pictures due `milliseconds` after the
    // start of the movie. True when the picture due is another one than before.
    bool AdvanceVideo(double milliseconds);
    // Converts the picture due into `target`, scaled to the target's size (BITS_24 or
    // BITS_32). True when there is none yet.
    bool ConvertPicture(ISurface& target);
    // Every picture has been decoded and the last one has had its time.
    bool IsVideoOver(double milliseconds) const;

    // Fills `out` with up to `size` bytes of PCM; fewer only at the end of the sound.
    int ReadAudio(uint8_t* out, int size);
    // The sound has ended and `milliseconds` lies past its last sample (true without sound).
    bool IsAudioOver(double milliseconds) const;

private:
    struct CState;
    std::unique_ptr<CState> state;
};
