// CJpg decoding: one libjpeg-turbo pass with the engine's fixed settings, rows delivered as
// blue, green, red, x straight into the locked surface. libjpeg reports errors by our longjmp:
// only RunDecode calls setjmp, and what must outlive a jump lives in the CJpgRead it is given.
#include "graphics/image/Jpg.h"

#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "graphics/Surface.h"
#include "graphics/image/ImageLimits.h"

namespace {

// Every 8 x 8 block of a Huffman-coded JPEG costs at least one bit, so a file of n bytes holds
// at most 512 n pixels; a header claiming more is forged or cut, and is refused before any
// pixel memory is taken.
constexpr uint64_t maxPixelsPerByte = 512;
constexpr size_t streamChunk = 65536;
// A progressive file may repeat scans without end, each one a pass over the whole picture;
// real pictures use about a dozen.
constexpr int maxScans = 500;

struct CJpgError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

// Streams a file object into the decoder; a missing end gets an end marker, as libjpeg's own
// file source does (the picture's rest stays grey).
struct CFileSource {
    jpeg_source_mgr manager;
    CFile* file;
    std::vector<uint8_t> buffer;
};

struct CJpgRead {
    jpeg_decompress_struct info{};
    CJpgError error{};
    jpeg_progress_mgr progress{};
    ISurface* target = nullptr;
    const uint8_t* alpha = nullptr;   // alpha plane, one byte per pixel, or null
    bool wantGrey = false;            // decode to one plane (the alpha JPEG)
    std::vector<uint8_t>* plane = nullptr;   // where a greyscale plane goes instead of a surface
    uint64_t dataSize = 0;
    bool locked = false;
    bool reuse = false;               // keep a target that already has this size and format
    int width = 0, height = 0;
};

void OnError(j_common_ptr common)
{
    longjmp(reinterpret_cast<CJpgError*>(common->err)->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

void OnProgress(j_common_ptr common)
{
    auto info = reinterpret_cast<j_decompress_ptr>(common);
    if (common->is_decompressor && info->input_scan_number > maxScans) OnError(common);
}

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<CFileSource*>(info->src);
    uint32_t got = source->file->Read(source->buffer.data(), static_cast<uint32_t>(source->buffer.size()));
    if (got == 0) {
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer.data();
    source->manager.bytes_in_buffer = got;
    return TRUE;
}

void SkipInput(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& manager = *info->src;
    while (count > static_cast<long>(manager.bytes_in_buffer)) {
        count -= static_cast<long>(manager.bytes_in_buffer);
        FillInput(info);
    }
    if (count > 0) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void TermSource(j_decompress_ptr) {}

void UseFileSource(CJpgRead& read, CFileSource& source)
{
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInput;
    source.manager.skip_input_data = SkipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    read.info.src = &source.manager;
}

// The engine's decoder settings: fast integer transform, plain upsampling, no quantisation.
void ApplySettings(jpeg_decompress_struct& info)
{
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.quantize_colors = FALSE;
    info.dither_mode = JDITHER_NONE;
}

bool DecodeRows(CJpgRead& read)
{
    jpeg_decompress_struct& info = read.info;
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW row = read.plane ? read.plane->data() + static_cast<size_t>(y) * read.width : read.target->GetLine(y);
        if (!row) return true;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return true;
        if (read.alpha) {
            const uint8_t* alpha = read.alpha + static_cast<size_t>(y) * read.width;
            for (int x = 0; x < read.width; ++x) row[x * 4 + 3] = alpha[x];
        }
    }
    return false;
}

// Chooses the output format for the header just read; true when it cannot be shown.
bool ChooseOutput(CJpgRead& read, ISurface::PIXEL_BITS& bits)
{
    jpeg_decompress_struct& info = read.info;
    if (read.wantGrey) {
        info.out_color_space = JCS_GRAYSCALE;
        bits = ISurface::BITS_8;
        return false;
    }
    if (info.num_components == 3) {
        info.out_color_space = JCS_EXT_BGRX;
        bits = read.alpha ? ISurface::BITS_32 : ISurface::BITS_24;
        return false;
    }
    if (info.num_components == 1 && !read.alpha) {
        info.out_color_space = JCS_GRAYSCALE;
        bits = ISurface::BITS_8;
        return false;
    }
    return true;
}

// Decodes with the source already attached; true on failure.
bool RunDecode(CJpgRead& read, int expectWidth, int expectHeight)
{
    jpeg_decompress_struct& info = read.info;
    if (setjmp(read.error.jump)) return true;
    jpeg_read_header(&info, TRUE);
    ApplySettings(info);
    ISurface::PIXEL_BITS bits = ISurface::BITS_24;
    if (ChooseOutput(read, bits)) return true;
    if (!ImageSizeFits(info.image_width, info.image_height, ISurface::BytesPerPixel(bits), read.dataSize * maxPixelsPerByte))
        return true;
    read.width = static_cast<int>(info.image_width);
    read.height = static_cast<int>(info.image_height);
    if (expectWidth >= 0 && (read.width != expectWidth || read.height != expectHeight)) return true;
    jpeg_start_decompress(&info);
    if (read.plane) {
        if (read.plane->size() < static_cast<size_t>(read.width) * read.height)
            read.plane->resize(static_cast<size_t>(read.width) * read.height);
    } else {
        ISurface& target = *read.target;
        const bool fits = read.reuse && target.GetWidth() == read.width && target.GetHeight() == read.height &&
                          target.GetPixelBits() == bits;
        if (!fits && target.Create(read.width, read.height, bits, 0)) return true;
        read.target->Lock();
        read.locked = true;
    }
    if (DecodeRows(read)) return true;
    jpeg_finish_decompress(&info);
    if (read.target) read.target->Commit();
    return false;
}

// Sets up the decoder object around `attach` (which attaches a source) and runs it.
template <class Attach> bool Decode(CJpgRead& read, Attach attach, int expectWidth = -1, int expectHeight = -1)
{
    read.info.err = jpeg_std_error(&read.error.manager);
    read.error.manager.error_exit = OnError;
    read.error.manager.emit_message = OnMessage;
    // jpeg_create_decompress itself may fail (out of memory) by the same longjmp.
    if (setjmp(read.error.jump)) {
        jpeg_destroy_decompress(&read.info);
        return true;
    }
    jpeg_create_decompress(&read.info);
    read.progress.progress_monitor = OnProgress;
    read.info.progress = &read.progress;
    attach(read);
    const bool failed = RunDecode(read, expectWidth, expectHeight);
    if (read.locked) read.target->Unlock();
    jpeg_destroy_decompress(&read.info);
    return failed;
}

bool StartsLikeJpeg(const uint8_t* data, size_t size)
{
    return data && size > 1 && data[0] == 0xFF && data[1] == 0xD8;
}

}

void CJpg::GetExtensions(std::vector<std::string>& out) const
{
    out = {"jpg", "jpeg", "JPG", "JPEG"};
}

bool CJpg::Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file)
{
    uint8_t head[2];
    if (!target || !file || file->Read(head, 2) != 2 || !StartsLikeJpeg(head, 2)) return true;
    const int64_t size = file->GetSize();
    if (size < 0 || file->Seek(0, SEEK_SET) != 0) return true;
    CFileSource source{};
    source.file = file.get();
    source.buffer.resize(streamChunk);
    CJpgRead read;
    read.target = target.get();
    read.dataSize = static_cast<uint64_t>(size);
    return Decode(read, [&source](CJpgRead& r) { UseFileSource(r, source); });
}

bool CJpg::DecodeMemory(const std::shared_ptr<ISurface>& target, const uint8_t* data, size_t size, const uint8_t* alpha,
                        size_t alphaSize)
{
    if (!target || !StartsLikeJpeg(data, size)) return true;
    int width = -1, height = -1;
    if (alpha) {
        if (!StartsLikeJpeg(alpha, alphaSize)) return true;
        CJpgRead plane;
        plane.wantGrey = true;
        plane.plane = &alphaPlane;
        plane.dataSize = alphaSize;
        if (Decode(plane, [alpha, alphaSize](CJpgRead& r) { jpeg_mem_src(&r.info, alpha, static_cast<unsigned long>(alphaSize)); }))
            return true;
        width = plane.width;
        height = plane.height;
    }
    CJpgRead read;
    read.target = target.get();
    // Frames of a moving picture come one after another at the same size: the surface (and a
    // texture behind it) is kept instead of being made anew for each.
    read.reuse = true;
    read.alpha = alpha ? alphaPlane.data() : nullptr;
    read.dataSize = size;
    return Decode(read, [data, size](CJpgRead& r) { jpeg_mem_src(&r.info, data, static_cast<unsigned long>(size)); }, width,
                  height);
}
