// CJpg: the JPEG decoder (libjpeg-turbo), for files and for memory, where a second greyscale
// JPEG may give the picture an alpha plane (the frames of video layers).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/image/ImageLoader.h"

class CJpg : public IImageLoader {
public:
    // "jpg", "jpeg", "JPG", "JPEG".
    void GetExtensions(std::vector<std::string>& out) const override;
    // Decodes the file as DecodeMemory does without alpha, streaming it. True on failure.
    bool Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file) override;
    // Colour JPEGs become BITS_24 (BITS_32 with an alpha plane), greyscale ones BITS_8; other
    // component counts (CMYK) and a greyscale picture with alpha fail. The alpha plane must be
    // the picture's size. A target that already has the picture's size and format keeps its
    // memory. True on failure, including any error the library reports.
    bool DecodeMemory(const std::shared_ptr<ISurface>& target, const uint8_t* data, size_t size, const uint8_t* alpha,
                      size_t alphaSize);

private:
    // The decoded alpha plane, kept for the next frame.
    std::vector<uint8_t> alphaPlane;
};
