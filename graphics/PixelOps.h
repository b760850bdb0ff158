// Pixel operations on surfaces: fill, clear, tiling, and the colour edits of the lyedit tag.
// Each locks the surfaces it touches; those that can fail return true on failure.
#pragma once

#include <cstdint>

class ISurface;

// Every pixel set to `color` (an 8-bit surface takes the low byte); nothing without memory.
void FillColor(ISurface& surface, uint32_t color);
// Every byte of every row set to 0; nothing without memory.
void ClearSurface(ISurface& surface);
// Fills all of `destination` with copies of `source`: destination row r is source row
// r mod source height, repeated from the left edge and cut at the right. Both must have 4-byte
// pixels, or both 1-byte pixels (grey rule pictures); an empty source or unaddressable memory
// fails.
bool TileInto(ISurface& destination, ISurface& source);

// The colour edits, on BITS_24 or BITS_32 surfaces (`color` is 0xAARRGGBB).
// Negative: blue, green, red become 255 minus themselves.
bool NegateColors(ISurface& surface);
// Add: each of the four bytes becomes min(255, byte + the same byte of color).
bool AddColor(ISurface& surface, uint32_t color);
// Multiply: blue, green, red become channel x color channel >> 8; alpha is kept.
bool MultiplyColor(ISurface& surface, uint32_t color);
