// CPng encoding through libpng into a growing memory buffer (screenshots, drive-file shots).
#include "graphics/image/Png.h"

#include <png.h>

#include "graphics/Surface.h"

namespace {

// Everything the error jump must leave intact lives here, so Save can still unlock the surface and
// destroy libpng's structs after EncodePng returns through setjmp. The text chunks point into the
// caller's strings, which outlive the encode.
struct CPngWrite {
    CPng::CBuffer* out = nullptr;
    ISurface* surface = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_text> chunks;
    bool locked = false;
};

// Output callback. It appends to data unless countOnly is set, and it adds to size in both cases,
// so a counting buffer keeps data unchanged while size grows by the file's length.
void WriteToBuffer(png_structp png, png_bytep data, size_t length)
{
    CPng::CBuffer& out = *static_cast<CPngWrite*>(png_get_io_ptr(png))->out;
    if (!out.countOnly) out.data.insert(out.data.end(), data, data + length);
    out.size += length;
}

// Nothing is held outside out, so there is nothing to flush.
void Flush(png_structp) {}

// libpng's error handler must not return: the jump lands in EncodePng's setjmp, which then reports
// failure.
void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Any other pixel format gives -1, which EncodePng rejects.
int ColorType(ISurface::PIXEL_BITS bits)
{
    switch (bits) {
    case ISurface::BITS_8: return PNG_COLOR_TYPE_GRAY;
    case ISurface::BITS_24: return PNG_COLOR_TYPE_RGB;
    case ISurface::BITS_32: return PNG_COLOR_TYPE_RGB_ALPHA;
    }
    return -1;
}

bool EncodePng(CPngWrite& write, int level)
{
    if (setjmp(png_jmpbuf(write.png))) return true;
    ISurface& surface = *write.surface;
    const int width = surface.GetWidth(), height = surface.GetHeight();
    const int colorType = ColorType(surface.GetPixelBits());
    // Checked before the write callback is installed, so a rejected surface appends no bytes to
    // out.
    if (width <= 0 || height <= 0 || colorType < 0) return true;
    png_set_write_fn(write.png, &write, WriteToBuffer, Flush);
    // Each row is stored with filter type 0, trading file size for speed.
    png_set_filter(write.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(write.png, level);
    png_set_IHDR(write.png, write.info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    if (!write.chunks.empty()) png_set_text(write.png, write.info, write.chunks.data(), static_cast<int>(write.chunks.size()));
    // The surface keeps its colour bytes blue first, as the decoder's png_set_bgr also assumes; a
    // grey pixel is one byte and needs no reordering.
    if (colorType != PNG_COLOR_TYPE_GRAY) png_set_bgr(write.png);
    png_write_info(write.png, write.info);
    // BITS_24 rows carry a fourth, ignored byte per pixel that the file does not keep.
    if (colorType == PNG_COLOR_TYPE_RGB) png_set_filler(write.png, 0, PNG_FILLER_AFTER);
    // locked is set at once, so a jump from any later row still lets Save unlock.
    surface.Lock();
    write.locked = true;
    for (int y = 0; y < height; ++y) {
        png_bytep row = surface.GetLine(y);
        // A missing row fails the encode; bytes already written stay in out.
        if (!row) return true;
        png_write_row(write.png, row);
    }
    png_write_end(write.png, write.info);
    return false;
}

}

bool CPng::Save(const std::shared_ptr<ISurface>& surface, CBuffer& out, int level, const CTextMap& textChunks)
{
    if (!surface) return true;
    CPngWrite write;
    write.out = &out;
    write.surface = surface.get();
    for (const auto& [keyword, value] : textChunks) {
        png_text chunk{};
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        chunk.key = const_cast<char*>(keyword.c_str());
        chunk.text = const_cast<char*>(value.c_str());
        chunk.text_length = value.size();
        write.chunks.push_back(chunk);
    }
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    write.info = write.png ? png_create_info_struct(write.png) : nullptr;
    const bool failed = !write.info || EncodePng(write, level);
    // Runs after both a normal return and a jump, since only the flag says whether Lock was
    // reached.
    if (write.locked) surface->Unlock();
    png_destroy_write_struct(&write.png, &write.info);
    return failed;
}
