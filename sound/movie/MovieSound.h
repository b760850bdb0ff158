// CMovieSound: the sound of a playing movie as an ISound, so a sound player streams it into the
// mixer like music. It cannot start over: a movie's sound is heard once.
#pragma once

#include "sound/ISound.h"
#include "sound/movie/IMovieDecoder.h"

class CMovieSound : public ISound {
public:
    // The decoder must outlive the sound.
    explicit CMovieSound(IMovieDecoder& decoder) : decoder(decoder) {}

    // The movie is opened by its decoder; a file given here is refused.
    bool Open(const CFilePtr&) override { return true; }
    int Read(void* destination, int size) override
    {
        return decoder.ReadAudio(static_cast<uint8_t*>(destination), size);
    }
    void Rewind() override {}
    uint32_t GetSampleRate() const override { return IMovieDecoder::audioRate; }
    uint16_t GetBitsPerSample() const override { return 16; }
    uint16_t GetChannels() const override { return 2; }
    // Unknown until the end: a movie's sound is always streamed.
    uint32_t GetDataSize() const override { return 0; }
    uint32_t GetLoopPartSize() override { return 0; }

private:
    IMovieDecoder& decoder;
};
