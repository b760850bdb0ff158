// Size checks shared by the decoders: a picture is made only when its surface can exist and the
// file is big enough to hold its pixels, so a forged header never makes a huge allocation.
#pragma once

#include <climits>
#include <cstdint>

// Whether a width x height picture of bytesPerPixel surface bytes fits a surface (positive
// sides, byte count within an int) and has at most maxPixels pixels.
inline bool ImageSizeFits(uint64_t width, uint64_t height, int bytesPerPixel, uint64_t maxPixels)
{
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) return false;
    const uint64_t pixels = width * height;
    return pixels <= maxPixels && pixels * static_cast<uint64_t>(bytesPerPixel) <= static_cast<uint64_t>(INT_MAX);
}
