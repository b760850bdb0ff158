// CSurface: a surface in system memory. Rows follow each other without gaps (pitch = width x
// bytes per pixel); Lock and Unlock have nothing to do.
#pragma once

#include <memory>

#include "graphics/Surface.h"

class CSurface : public ISurface {
public:
    CSurface() = default;

    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    bool Create(int width, int height, PIXEL_BITS bits, int flags) override;
    PIXEL_BITS GetPixelBits() const override { return bits; }
    int GetBytesPerPixel() const override { return bits == BITS_8 ? 1 : 4; }
    int GetPitch() const override { return width * GetBytesPerPixel(); }
    int GetMemorySize() const override { return GetPitch() * height; }
    void Lock() override {}
    void Unlock() override {}
    uint8_t* GetLine(int y) override;
    int32_t GetPixel(const IPoint& point) override;
    void Fill(uint32_t color) override;
    void Clear() override;
    void Commit() override {}
    void Economize() override {}

    int GetFlags() const { return flags; }

private:
    std::unique_ptr<uint8_t[]> memory;
    int width = 0;
    int height = 0;
    PIXEL_BITS bits = BITS_32;
    int flags = 0;
};
