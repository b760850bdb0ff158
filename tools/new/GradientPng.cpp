// Draws the new game's background row by row and encodes it with libpng.
#include "tools/new/GradientPng.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {
struct CColour {
    int r, g, b;
};

int Mix(int from, int to, int step, int steps)
{
    return from + (to - from) * step / (steps > 1 ? steps - 1 : 1);
}

// One row: a sky that turns from deep blue to orange downwards, and below a curved horizon a
// green hill.
void DrawRow(std::vector<png_byte>& row, int y, int width, int height)
{
    const CColour top{34, 48, 106}, bottom{232, 160, 112}, hill{52, 84, 58};
    for (int x = 0; x < width; ++x) {
        int dx = x - width / 2;
        int horizon = height * 3 / 4 + static_cast<int>(static_cast<long long>(dx) * dx * height / 4 / (width * width / 4 + 1));
        CColour c = y >= horizon ? hill
                                 : CColour{Mix(top.r, bottom.r, y, height), Mix(top.g, bottom.g, y, height),
                                       Mix(top.b, bottom.b, y, height)};
        row[x * 3] = static_cast<png_byte>(c.r);
        row[x * 3 + 1] = static_cast<png_byte>(c.g);
        row[x * 3 + 2] = static_cast<png_byte>(c.b);
    }
}

// libpng reports errors by a long jump back into this function; nothing here needs unwinding.
bool EncodeRows(png_structp png, png_infop info, std::FILE* file, std::vector<png_byte>& row, int width, int height)
{
    if (setjmp(png_jmpbuf(png))) return true;
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        DrawRow(row, y, width, height);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return false;
}
}

bool WriteGradientPng(const std::string& path, int width, int height)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return true;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    bool failed = !info || EncodeRows(png, info, file, row, width, height);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // A full disk shows at the close, after libpng handed over its last bytes.
    if (std::fclose(file) != 0) failed = true;
    return failed;
}
