// Chunked writing and bounded reading of CBinaryStream.
#include "files/BinaryStream.h"

#include <algorithm>
#include <cstring>

void CBinaryStream::Write(const void* bytes, uint32_t size, bool asOwnChunk)
{
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    // The last chunk is trimmed first. The new chunk holds exactly these bytes and is full, so the
    // next write opens a fresh chunk sized from it.
    if (asOwnChunk) {
        ShrinkLastChunk();
        chunks.push_back(std::make_shared<CMemory>(source, size));
        usedInLast = size;
        freeInLast = 0;
        position += size;
        return;
    }
    while (size > 0) {
        if (freeInLast == 0) {
            // Each new chunk doubles the previous one, so many small writes stay cheap.
            uint32_t capacity = std::max({usedInLast * 2u, size, 1024u});
            chunks.push_back(std::make_shared<CMemory>(capacity));
            usedInLast = 0;
            freeInLast = capacity;
        }
        uint32_t part = std::min(size, freeInLast);
        std::memcpy(chunks.back()->GetData() + usedInLast, source, part);
        usedInLast += part;
        freeInLast -= part;
        position += part;
        source += part;
        size -= part;
    }
}

bool CBinaryStream::Read(void* destination, uint32_t size)
{
    // Written as position > size - n so the sum cannot wrap. With 10 bytes, position 8 and n 4, 8
    // > 6 fails the read.
    if (!buffer || size > buffer->GetSize() || position > buffer->GetSize() - size) return true;
    if (size) std::memcpy(destination, buffer->GetData() + position, size);
    position += size;
    return false;
}

uint32_t CBinaryStream::GetRemaining() const
{
    // A position moved past the end gives 0 rather than a wrapped count.
    if (!buffer || position > buffer->GetSize()) return 0;
    return buffer->GetSize() - position;
}

void CBinaryStream::ShrinkLastChunk()
{
    // Afterwards each chunk's size equals its bytes written, which GetBuffer and Append add up.
    if (!chunks.empty() && freeInLast > 0) {
        chunks.back()->Shrink(usedInLast);
        freeInLast = 0;
    }
}

CMemoryPtr CBinaryStream::GetBuffer()
{
    if (chunks.empty()) return nullptr;
    ShrinkLastChunk();
    uint32_t total = 0;
    for (const CMemoryPtr& chunk : chunks) total += chunk->GetSize();
    auto whole = std::make_shared<CMemory>(total);
    uint8_t* target = whole->GetData();
    for (const CMemoryPtr& chunk : chunks) {
        if (chunk->GetSize()) std::memcpy(target, chunk->GetData(), chunk->GetSize());
        target += chunk->GetSize();
    }
    // The joined copy also becomes the read buffer. The chunks stay, so writing can go on and a
    // later call copies again.
    buffer = whole;
    return whole;
}

void CBinaryStream::SetBuffer(CMemoryPtr memory)
{
    Reset();
    buffer = std::move(memory);
}

void CBinaryStream::Append(CBinaryStream& other, bool atFront)
{
    // Nothing moves when either stream has no chunks, including an empty receiver.
    if (chunks.empty() || other.chunks.empty()) return;
    ShrinkLastChunk();
    other.ShrinkLastChunk();
    uint32_t added = 0;
    for (const CMemoryPtr& chunk : other.chunks) added += chunk->GetSize();
    if (atFront) {
        // Chunks are moved, not copied. At the front, the receiver's last chunk stays last.
        chunks.splice(chunks.begin(), other.chunks);
    } else {
        // The next chunk then doubles from the appended last chunk's size.
        usedInLast = other.chunks.back()->GetSize();
        chunks.splice(chunks.end(), other.chunks);
    }
    position += added;
    other.Reset();
}

void CBinaryStream::Reset()
{
    chunks.clear();
    buffer.reset();
    position = 0;
    usedInLast = 0;
    freeInLast = 0;
}
