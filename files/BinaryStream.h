// CBinaryStream: the growable byte stream under serialization, the pack index reader and
// request builders. Writes go into chunks that double in size; reads come from one buffer.
#pragma once

#include <cstdint>
#include <list>

#include "files/Memory.h"

class CBinaryStream {
public:
    CBinaryStream() = default;
    virtual ~CBinaryStream() = default;

    void Write(const void* bytes, uint32_t size, bool asOwnChunk = false);
    // Copies `size` bytes from the read buffer, or nothing (destination and position unchanged)
    // when fewer remain. Returns true when nothing was copied.
    bool Read(void* destination, uint32_t size);

    CMemoryPtr GetBuffer();
    void SetBuffer(CMemoryPtr memory);
    void Append(CBinaryStream& other, bool atFront = false);
    void Reset();

    uint32_t GetPosition() const { return position; }
    void SetPosition(uint32_t value) { position = value; }
    // Bytes left to read in the buffer (0 while writing).
    uint32_t GetRemaining() const;
    const std::list<CMemoryPtr>& GetChunks() const { return chunks; }

private:
    void ShrinkLastChunk();

    std::list<CMemoryPtr> chunks;
    CMemoryPtr buffer;
    uint32_t position = 0;
    uint32_t usedInLast = 0;
    uint32_t freeInLast = 0;
};
