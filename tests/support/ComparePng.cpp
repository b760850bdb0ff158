// velmora-compare-png GOLDEN ACTUAL TOLERANCE DIFF: compares two PNG pictures channel by channel.
// Exit 0 when they have the same size and no channel differs by more than TOLERANCE; otherwise
// exit 1, say where, and write DIFF (differing pixels red on a dimmed copy of ACTUAL).
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// One decoded picture as packed 8-bit RGBA, four bytes per pixel row by row, so after a successful
// Read rgba holds width × height × 4 bytes.
struct CPicture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// True on failure.
bool Read(const char* path, CPicture& picture)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) return true;
    // Setting the format after begin_read makes libpng convert whatever the file stores to RGBA,
    // so both pictures share one byte layout.
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    bool failed = !png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr);
    png_image_free(&image);
    return failed;
}

// True on failure, like Read.
bool Write(const char* path, const CPicture& picture)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGBA;
    return !png_image_write_to_file(&image, path, 0, picture.rgba.data(), 0, nullptr);
}
}

int main(int argc, char** argv)
{
    // Exit 2 marks a wrong call, apart from exit 1 for a mismatch or an unreadable file.
    if (argc != 5) {
        std::fprintf(stderr, "usage: velmora-compare-png GOLDEN ACTUAL TOLERANCE DIFF\n");
        return 2;
    }
    CPicture golden, actual;
    if (Read(argv[1], golden) || Read(argv[2], actual)) {
        std::fprintf(stderr, "compare-png: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    // The loop walks golden's bytes and indexes actual at the same offsets, so the sizes must
    // match first.
    if (golden.width != actual.width || golden.height != actual.height) {
        std::fprintf(stderr, "compare-png: size %ux%u, expected %ux%u\n", actual.width, actual.height, golden.width,
                     golden.height);
        return 1;
    }
    // atoi yields 0 for non-numeric text, which demands exact equality.
    int tolerance = std::atoi(argv[3]);
    CPicture diff = actual;
    size_t differing = 0, first = 0;
    for (size_t p = 0; p < golden.rgba.size(); p += 4) {
        bool differs = false;
        for (size_t c = 0; c < 4; ++c)
            differs |= std::abs(int(golden.rgba[p + c]) - int(actual.rgba[p + c])) > tolerance;
        // Every pixel is dimmed to a quarter and made opaque; e.g. 200 becomes 50.
        for (size_t c = 0; c < 3; ++c) diff.rgba[p + c] = static_cast<unsigned char>(actual.rgba[p + c] / 4);
        diff.rgba[p + 3] = 255;
        if (!differs) continue;
        // The post-increment tests the old count, so only the first differing pixel is kept; byte
        // offset 40 is pixel 10, shown in an 8-wide picture as (2, 1).
        if (differing++ == 0) first = p / 4;
        // Only red is raised to 255, so the dimmed green and blue remain.
        diff.rgba[p] = 255;
    }
    if (differing == 0) return 0;
    std::fprintf(stderr, "compare-png: %zu pixels differ by more than %d, the first at (%zu, %zu)\n", differing,
                 tolerance, first % golden.width, first / golden.width);
    // A failed write is only reported; the mismatch still exits 1.
    if (Write(argv[4], diff)) std::fprintf(stderr, "compare-png: cannot write %s\n", argv[4]);
    return 1;
}
