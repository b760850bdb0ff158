// ScaledCopy: a rectangle of one surface copied, scaled, into a rectangle of another, as
// screenshots are made: bilinear in 16.16 fixed point, with large reductions done by repeated
// halving so that every source pixel still counts.
#pragma once

class ISurface;

// Copies the source rectangle (x, y, w, h) of `source` into the destination rectangle
// (dx, dy, W, H) of `destination`. Both surfaces have 4-byte pixels (BITS_24 or BITS_32); all
// four bytes are interpolated. Reads outside the source take its nearest edge pixel, writes
// outside the destination are cut. Nothing happens for an empty rectangle (w or h <= 0, W or
// H < 1). True on failure (formats, memory).
bool ScaledCopy(ISurface& destination, int dx, int dy, int W, int H, ISurface& source, float x, float y, float w,
    float h);
