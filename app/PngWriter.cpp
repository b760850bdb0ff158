// PNG encoding through libpng: BGRA rows swapped to RGBA on the way out.
#include "app/PngWriter.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <png.h>
#include <vector>

bool WritePng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch)
{
    // An empty picture fails before any file is created.
    if (width <= 0 || height <= 0) return true;
    // The deleter closes the file on every return, including the libpng error path.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return true;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return true;
    }
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    // libpng reports errors by jumping back here, where the structures are freed and failure is
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return true;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // This declares the input as blue-first, so libpng writes red-first RGBA.
    png_set_bgr(png);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = pixels + static_cast<size_t>(y) * pitch;
        // Exactly width*4 bytes are taken from each row, so any padding up to `pitch` is skipped.
        std::copy(source, source + row.size(), row.begin());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return false;
}
