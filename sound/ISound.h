// ISound: a PCM decoder behind the sound players. Delivers signed 16-bit (or unsigned 8-bit)
// little-endian PCM on demand, restarts from the beginning on request, and follows an "_a"
// intro file with its "_b" loop part without a gap.
#pragma once

#include <cstdint>
#include <memory>

#include "files/File.h"

class ISound {
public:
    virtual ~ISound() = default;
    // Takes an opened file; true on failure. On success the decoder keeps the file.
    virtual bool Open(const CFilePtr& file) = 0;
    // Fills at most `size` bytes; returns the bytes delivered (0 at the end).
    virtual int Read(void* destination, int size) = 0;
    virtual void Rewind() = 0;
    virtual uint32_t GetSampleRate() const = 0;
    virtual uint16_t GetBitsPerSample() const = 0;
    virtual uint16_t GetChannels() const = 0;
    virtual uint32_t GetDataSize() const = 0;
    // PCM bytes of the matching "_b" file when this one's base name ends in "_a", else 0.
    virtual uint32_t GetLoopPartSize() = 0;
};

using CSoundPtr = std::shared_ptr<ISound>;
