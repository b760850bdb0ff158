// CMemory: a view (offset, size) on a shared byte array, so loaders can hand out parts of one
// buffer without copying.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

class CMemory {
public:
    using Array = std::shared_ptr<uint8_t[]>;

    explicit CMemory(uint32_t size) : data(new uint8_t[size ? size : 1]()), offset(0), size(size) {}
    CMemory(const void* source, uint32_t size) : CMemory(size)
    {
        if (size) std::memcpy(data.get(), source, size);
    }
    CMemory(Array array, uint32_t offset, uint32_t size) : data(std::move(array)), offset(offset), size(size) {}
    virtual ~CMemory() = default;

    uint8_t* GetData() const { return data.get() + offset; }
    uint32_t GetSize() const { return size; }
    const Array& GetArray() const { return data; }
    uint32_t GetOffset() const { return offset; }
    // Narrows the view to its first `newSize` bytes (never widens it).
    void Shrink(uint32_t newSize) { if (newSize < size) size = newSize; }

private:
    Array data;
    uint32_t offset;
    uint32_t size;
};

using CMemoryPtr = std::shared_ptr<CMemory>;
