// Helpers for the serializer tests: blocks as byte vectors, and a small builder of raw blocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "save/Serializer.h"

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const CMemoryPtr& memory)
{
    if (!memory) return {};
    return Bytes(memory->GetData(), memory->GetData() + memory->GetSize());
}

inline CMemoryPtr ToMemory(const Bytes& bytes)
{
    return std::make_shared<CMemory>(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Raw little-endian bytes, for blocks the serializer itself would never write.
struct CRawBlock {
    Bytes bytes;
    CRawBlock& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    CRawBlock& Text(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
};

// A small persisted object with two keyed ints.
struct CPoint : ISerializable {
    int32_t x = 0, y = 0;
    CPoint() = default;
    CPoint(int32_t x, int32_t y) : x(x), y(y) {}
    void Serialize(CSerializer& s) const override
    {
        s.WriteInt(1, x);
        s.WriteInt(2, y);
    }
    void Deserialize(CSerializer& s) override
    {
        s.ReadInt(1, x);
        s.ReadInt(2, y);
    }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator<(const CPoint& o) const { return x != o.x ? x < o.x : y < o.y; }
};
