// CVorbis: Ogg Vorbis files, read into memory once and decoded to signed 16-bit PCM on demand
// with libvorbisfile.
#pragma once

#include <memory>
#include <vector>

#include "sound/ISound.h"

class CVorbis : public ISound {
public:
    CVorbis();
    ~CVorbis() override;
    bool Open(const CFilePtr& file) override;
    // Returns -1 when nothing is open.
    int Read(void* destination, int size) override;
    void Rewind() override;
    uint32_t GetSampleRate() const override { return sampleRate; }
    uint16_t GetBitsPerSample() const override { return 16; }
    uint16_t GetChannels() const override { return channels; }
    uint32_t GetDataSize() const override { return dataSize; }
    uint32_t GetLoopPartSize() override;

    // The memory cursor the decoder reads through.
    struct CCursor {
        const std::vector<unsigned char>* bytes = nullptr;
        size_t readPointer = 0;
    };

private:
    struct CDecoder;
    // Opens the decoder on `bytes` from their start; true when it refuses them.
    bool StartDecoder();
    void Drop();

    CFilePtr file;
    std::vector<unsigned char> bytes;
    CCursor cursor;
    std::unique_ptr<CDecoder> decoder;
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    uint32_t dataSize = 0;
    int32_t loopPartSize = -1;
};
