// The 20-byte key that hides the index of "pf3" archives. The engine's reader and velmora-pack
// both use this one definition, so archives made by the tool always open in the engine.
#pragma once

#include <cstddef>
#include <cstdint>

// The SHA-1 digest of the text "velmora pf3 index"; any fixed value would do.
inline constexpr uint8_t PACK_INDEX_KEY[20] = {
    0x8c, 0x2b, 0x99, 0x5f, 0xd5, 0x90, 0x0b, 0x79, 0xa7, 0x3a,
    0x6f, 0xe8, 0x21, 0xbe, 0x6b, 0xf6, 0x99, 0x38, 0x71, 0x14,
};

// Byte i of the index block is combined with key byte i mod 20; applying it twice restores
// the block.
inline void ApplyPackIndexKey(uint8_t* block, size_t size)
{
    for (size_t i = 0; i < size; ++i) block[i] ^= PACK_INDEX_KEY[i % sizeof(PACK_INDEX_KEY)];
}
