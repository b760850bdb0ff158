// ISurface: the interface of every pixel buffer (system memory, textures, the software screen),
// its pixel formats, and CSurfaceLock, which brackets pixel access with Lock and Unlock.
#pragma once

#include <cstdint>

#include "display/Geometry.h"  // ISize, IPoint

class ISurface : public ISize {
public:
    // Byte layout of one pixel: BITS_8 one byte; BITS_24 blue, green, red and an ignored byte;
    // BITS_32 blue, green, red, alpha (0xAARRGGBB read as a little-endian word).
    enum PIXEL_BITS { BITS_8 = 0, BITS_24 = 1, BITS_32 = 2 };
    // Create flag bit 0: the surface will be drawn into (matters to texture surfaces only).
    enum CREATE_FLAGS { RENDER_TARGET = 1 };

    // (Re)allocates the pixel memory, contents undefined; true on failure.
    virtual bool Create(int width, int height, PIXEL_BITS bits, int flags) = 0;
    virtual PIXEL_BITS GetPixelBits() const = 0;
    virtual int GetBytesPerPixel() const = 0;
    virtual int GetPitch() const = 0;
    virtual int GetMemorySize() const = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Start of row y, or null when no pixel memory is addressable (or y is outside).
    virtual uint8_t* GetLine(int y) = 0;
    // The 1 or 4 bytes of the pixel at `point` assembled little-endian; -1 when not addressable.
    virtual int32_t GetPixel(const IPoint& point) = 0;
    // Every pixel set to `color` (an 8-bit surface takes its low byte).
    virtual void Fill(uint32_t color) = 0;
    // Every byte of every row set to 0.
    virtual void Clear() = 0;
    virtual void Commit() = 0;
    virtual void Economize() = 0;

    // Bytes per pixel of a format: 1 for BITS_8, 4 for the others, 0 for a value out of range.
    static int BytesPerPixel(int bits) { return bits == BITS_8 ? 1 : (bits == BITS_24 || bits == BITS_32) ? 4 : 0; }
};

// Locks a surface for the lifetime of this object.
class CSurfaceLock {
public:
    explicit CSurfaceLock(ISurface& surface) : surface(surface) { surface.Lock(); }
    ~CSurfaceLock() { surface.Unlock(); }
    CSurfaceLock(const CSurfaceLock&) = delete;
    CSurfaceLock& operator=(const CSurfaceLock&) = delete;

private:
    ISurface& surface;
};
