// CWave: RIFF WAVE files with uncompressed PCM (8 or 16 bits, mono or stereo), streamed from
// the file in the sizes the player asks for.
#pragma once

#include "sound/ISound.h"

class CWave : public ISound {
public:
    bool Open(const CFilePtr& file) override;
    int Read(void* destination, int size) override;
    void Rewind() override;
    uint32_t GetSampleRate() const override { return sampleRate; }
    uint16_t GetBitsPerSample() const override { return bitsPerSample; }
    uint16_t GetChannels() const override { return channels; }
    uint32_t GetDataSize() const override { return dataSize; }
    uint32_t GetLoopPartSize() override;

private:
    // Moves the file to the body of the next chunk named `id`; true when there is none.
    static bool FindChunk(CFile& file, const char* id, uint32_t& size);
    bool ReadFormat(CFile& file, uint32_t size);

    CFilePtr file;
    bool opened = false;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    uint16_t channels = 0;
    uint32_t dataSize = 0;
    int32_t loopPartSize = -1;
    int64_t dataStart = 0;
    uint32_t position = 0;
};
