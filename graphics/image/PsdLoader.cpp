// CPsdLoader: header checks, skipping the sections before the merged picture, and reading its
// planes (raw or run-length coded) row by row into the surface, so nothing but the picture and
// one row table is ever held.
//
// Sections: reading big-endian numbers; the header; planes; the alpha fix-ups.
#include "graphics/image/PsdLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "graphics/Surface.h"
#include "graphics/image/ImageLimits.h"

namespace {

// Photoshop's own limit on either side of a picture.
constexpr uint32_t maxSide = 30000;
// Planes red, green, blue, alpha go to these bytes of a pixel.
constexpr int planeByte[4] = {2, 1, 0, 3};

// Big-endian reads from the file; each returns true when the file ends first.
class CReader {
public:
    explicit CReader(CFile& file) : file(file) {}
    bool Bytes(void* out, uint32_t size) { return file.Read(out, size) != size; }
    bool U16(uint32_t& value)
    {
        uint8_t b[2];
        if (Bytes(b, 2)) return true;
        value = static_cast<uint32_t>(b[0]) << 8 | b[1];
        return false;
    }
    bool U32(uint32_t& value)
    {
        uint8_t b[4];
        if (Bytes(b, 4)) return true;
        value = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
        return false;
    }
    // Bytes left after the current position.
    uint64_t Left()
    {
        const int64_t size = file.GetSize(), at = file.Tell();
        return size < 0 || at < 0 || at > size ? 0 : static_cast<uint64_t>(size - at);
    }
    // Skips a section given by a 32-bit length, only when it lies inside the file.
    bool SkipSection()
    {
        uint32_t length = 0;
        if (U32(length) || length > Left()) return true;
        return file.Seek(length, SEEK_CUR) != 0;
    }

private:
    CFile& file;
};

struct CPsdHeader {
    uint32_t channels = 0, height = 0, width = 0, compression = 0;
};

bool ReadHeader(CReader& in, CPsdHeader& header)
{
    uint8_t signature[12];
    if (in.Bytes(signature, 12) || std::memcmp(signature, "8BPS", 4) != 0) return true;
    uint32_t depth = 0, mode = 0;
    if (in.U16(header.channels) || in.U32(header.height) || in.U32(header.width) || in.U16(depth) || in.U16(mode))
        return true;
    if ((header.channels != 3 && header.channels != 4) || depth != 8 || mode != 3) return true;
    if (header.width > maxSide || header.height > maxSide) return true;
    // Colour mode data, image resources, layer and mask information.
    if (in.SkipSection() || in.SkipSection() || in.SkipSection()) return true;
    return in.U16(header.compression) || header.compression > 1;
}

// Fewest bytes a run-length row of `width` pixels can take: one repeat packet per 129 pixels.
uint64_t MinPackedRow(uint64_t width)
{
    return 2 * ((width + 128) / 129);
}

// Whether the rest of the file can hold the planes the header announces.
bool DataFits(CReader& in, const CPsdHeader& header)
{
    const uint64_t rows = static_cast<uint64_t>(header.channels) * header.height;
    const uint64_t need = header.compression == 0 ? rows * header.width : rows * (2 + MinPackedRow(header.width));
    return need <= in.Left();
}

void PutRow(ISurface& surface, int y, int plane, const uint8_t* values, uint32_t width)
{
    uint8_t* pixel = surface.GetLine(y) + planeByte[plane];
    for (uint32_t x = 0; x < width; ++x, pixel += 4) *pixel = values[x];
}

// Unpacks one run-length row of exactly `width` values; true when the packets do not fit.
bool UnpackRow(const uint8_t* packed, uint32_t size, uint8_t* out, uint32_t width)
{
    uint32_t in = 0, filled = 0;
    while (filled < width) {
        if (in >= size) return true;
        const uint32_t header = packed[in++];
        if (header < 128) {
            const uint32_t count = header + 1;
            if (count > size - in || count > width - filled) return true;
            std::memcpy(out + filled, packed + in, count);
            in += count;
            filled += count;
        } else {
            const uint32_t count = 257 - header;
            if (in >= size || count > width - filled) return true;
            std::memset(out + filled, packed[in++], count);
            filled += count;
        }
    }
    return false;
}

bool ReadRawPlanes(CReader& in, const CPsdHeader& header, ISurface& surface)
{
    std::vector<uint8_t> row(header.width);
    for (uint32_t plane = 0; plane < header.channels; ++plane) {
        for (uint32_t y = 0; y < header.height; ++y) {
            if (in.Bytes(row.data(), header.width)) return true;
            PutRow(surface, static_cast<int>(y), static_cast<int>(plane), row.data(), header.width);
        }
    }
    return false;
}

bool ReadPackedPlanes(CReader& in, const CPsdHeader& header, ISurface& surface)
{
    const uint32_t rows = header.channels * header.height;
    std::vector<uint8_t> table(static_cast<size_t>(rows) * 2);
    if (in.Bytes(table.data(), static_cast<uint32_t>(table.size()))) return true;
    std::vector<uint8_t> packed, values(header.width);
    for (uint32_t i = 0; i < rows; ++i) {
        const uint32_t size = static_cast<uint32_t>(table[2 * i]) << 8 | table[2 * i + 1];
        packed.resize(size);
        if (in.Bytes(packed.data(), size) || UnpackRow(packed.data(), size, values.data(), header.width)) return true;
        PutRow(surface, static_cast<int>(i % header.height), static_cast<int>(i / header.height), values.data(), header.width);
    }
    return false;
}

// The merged picture was flattened onto white: c = a * C + (255 - a) * 255, undone here.
void Unmatte(uint8_t* pixel)
{
    const int alpha = pixel[3];
    if (alpha == 0 || alpha == 255) return;
    for (int i = 0; i < 3; ++i) {
        const int c = (pixel[i] - 255) * 256 / alpha + 255;
        pixel[i] = static_cast<uint8_t>(std::clamp(c, 0, 255));
    }
}

// Unmattes a 4-channel picture, or makes the picture opaque when it has no alpha to show.
void FixAlpha(ISurface& surface, const CPsdHeader& header, bool unmatte)
{
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    bool anyAlpha = false;
    for (int y = 0; y < height && header.channels == 4; ++y) {
        uint8_t* pixel = surface.GetLine(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            anyAlpha = anyAlpha || pixel[3] != 0;
            if (unmatte) Unmatte(pixel);
        }
    }
    if (anyAlpha) return;
    for (int y = 0; y < height; ++y) {
        uint8_t* pixel = surface.GetLine(y);
        for (int x = 0; x < width; ++x, pixel += 4) pixel[3] = 0xFF;
    }
}

}

void CPsdLoader::GetExtensions(std::vector<std::string>& out) const
{
    out = {"psd", "PSD"};
}

bool CPsdLoader::Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file)
{
    if (!target || !file) return true;
    CReader in(*file);
    CPsdHeader header;
    if (ReadHeader(in, header) || !DataFits(in, header)) return true;
    if (!ImageSizeFits(header.width, header.height, 4, UINT64_MAX)) return true;
    const ISurface::PIXEL_BITS bits = header.channels == 4 ? ISurface::BITS_32 : ISurface::BITS_24;
    if (target->Create(static_cast<int>(header.width), static_cast<int>(header.height), bits, 0)) return true;
    CSurfaceLock lock(*target);
    if (!target->GetLine(0)) return true;
    const bool failed = header.compression == 0 ? ReadRawPlanes(in, header, *target) : ReadPackedPlanes(in, header, *target);
    if (failed) return true;
    FixAlpha(*target, header, unmatte);
    target->Commit();
    return false;
}
