// CPng decoding through libpng, reading straight from the file object into the surface's rows.
// libpng reports errors by longjmp: only DecodePng calls setjmp, and everything that must
// survive a jump lives in the CPngRead it is given.
#include "graphics/image/Png.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/Surface.h"
#include "graphics/image/ImageLimits.h"

namespace {

// Deflate expands at most 1032 times: a file can justify no more raw image bytes than that.
constexpr uint64_t maxInflateRatio = 1032;
// No single buffer of libpng's (a chunk's data, inflated text, rows) exceeds what the file can
// justify, within these bounds; ancillary chunks beyond this count are dropped.
constexpr uint64_t minAllocationLimit = 1u << 20;
constexpr uint64_t maxAllocationLimit = 64u << 20;
constexpr uint32_t maxAncillaryChunks = 1000;

struct CPngRead {
    CFile* file = nullptr;
    ISurface* target = nullptr;
    CPng::CTextMap* text = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    bool locked = false;
    uint64_t fileSize = 0;
    uint64_t allocationLimit = 0;
};

// libpng allocates a chunk's claimed length before reading it, and only warns when the claim is
// absurd: refusing the allocation makes it skip the chunk, and then run out of file.
png_voidp Allocate(png_structp png, png_alloc_size_t size)
{
    const auto* read = static_cast<const CPngRead*>(png_get_mem_ptr(png));
    return size > read->allocationLimit ? nullptr : std::malloc(size);
}

void Free(png_structp, png_voidp pointer)
{
    std::free(pointer);
}

void ReadFromFile(png_structp png, png_bytep data, size_t length)
{
    auto* read = static_cast<CPngRead*>(png_get_io_ptr(png));
    if (read->file->Read(data, static_cast<uint32_t>(length)) != length) png_error(png, "truncated");
}

void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void CollectText(CPngRead& read)
{
    png_textp chunks = nullptr;
    int count = 0;
    png_get_text(read.png, read.info, &chunks, &count);
    for (int i = 0; i < count; ++i) {
        const char* value = chunks[i].text ? chunks[i].text : "";
        const size_t length = chunks[i].compression >= PNG_ITXT_COMPRESSION_NONE ? chunks[i].itxt_length : chunks[i].text_length;
        (*read.text)[chunks[i].key] = std::string(value, length);
    }
}

// Sets the transformations that turn the file's colour type into a surface format; false for a
// colour type the engine does not show.
bool ChooseFormat(png_structp png, png_infop info, ISurface::PIXEL_BITS& bits)
{
    const int colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        png_set_expand_gray_1_2_4_to_8(png);
        bits = ISurface::BITS_8;
        return true;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        png_set_gray_to_rgb(png);
        bits = ISurface::BITS_32;
        return true;
    case PNG_COLOR_TYPE_PALETTE:
        png_set_palette_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_tRNS_to_alpha(png);
            bits = ISurface::BITS_32;
        } else {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            bits = ISurface::BITS_24;
        }
        png_set_bgr(png);
        return true;
    case PNG_COLOR_TYPE_RGB:
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        bits = ISurface::BITS_24;
        return true;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        png_set_bgr(png);
        bits = ISurface::BITS_32;
        return true;
    default:
        return false;
    }
}

// Raw (inflated, unfiltered) bytes of the non-interlaced image: what the file must justify.
uint64_t RawSize(png_structp png, png_infop info)
{
    const uint64_t bitsPerPixel = static_cast<uint64_t>(png_get_channels(png, info)) * png_get_bit_depth(png, info);
    const uint64_t rowBytes = (png_get_image_width(png, info) * bitsPerPixel + 7) / 8;
    return (rowBytes + 1) * png_get_image_height(png, info);
}

bool DecodePng(CPngRead& read)
{
    if (setjmp(png_jmpbuf(read.png))) return true;
    png_set_read_fn(read.png, &read, ReadFromFile);
    png_set_chunk_malloc_max(read.png, static_cast<png_alloc_size_t>(read.allocationLimit));
    png_set_chunk_cache_max(read.png, maxAncillaryChunks);
    png_read_info(read.png, read.info);
    CollectText(read);
    if (!read.target) return false;
    const png_uint_32 width = png_get_image_width(read.png, read.info);
    const png_uint_32 height = png_get_image_height(read.png, read.info);
    if (RawSize(read.png, read.info) > read.fileSize * maxInflateRatio) return true;
    ISurface::PIXEL_BITS bits = ISurface::BITS_32;
    if (!ChooseFormat(read.png, read.info, bits)) return true;
    const int bytesPerPixel = ISurface::BytesPerPixel(bits);
    if (!ImageSizeFits(width, height, bytesPerPixel, UINT64_MAX)) return true;
    png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    if (png_get_rowbytes(read.png, read.info) != static_cast<size_t>(width) * bytesPerPixel) return true;
    if (read.target->Create(static_cast<int>(width), static_cast<int>(height), bits, 0)) return true;
    read.target->Lock();
    read.locked = true;
    read.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        read.rows[y] = read.target->GetLine(static_cast<int>(y));
        if (!read.rows[y]) return true;
    }
    png_read_image(read.png, read.rows.data());
    png_read_end(read.png, read.info);
    CollectText(read);
    read.target->Commit();
    return false;
}

}

void CPng::GetExtensions(std::vector<std::string>& out) const
{
    out = {"png", "PNG"};
}

bool CPng::Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file)
{
    uint8_t head[16];
    if (!file || file->Read(head, sizeof head) != sizeof head) return true;
    if (png_sig_cmp(head, 0, 4) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return true;
    const int64_t size = file->GetSize();
    if (size < 0 || file->Seek(0, SEEK_SET) != 0) return true;
    text.clear();
    CPngRead read;
    read.file = file.get();
    read.target = target.get();
    read.text = &text;
    read.fileSize = static_cast<uint64_t>(size);
    read.allocationLimit = std::clamp(read.fileSize * maxInflateRatio, minAllocationLimit, maxAllocationLimit);
    read.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning, &read, Allocate, Free);
    read.info = read.png ? png_create_info_struct(read.png) : nullptr;
    const bool failed = !read.info || DecodePng(read);
    if (read.locked) read.target->Unlock();
    png_destroy_read_struct(&read.png, &read.info, nullptr);
    return failed;
}
