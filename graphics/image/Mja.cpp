// CMja: reading the frame list, timing frames on the engine clock and decoding one frame at a
// time into a spare surface that then goes on show.
#include "graphics/image/Mja.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "graphics/Surface.h"

namespace {

// Reads a little-endian 32-bit number; true when fewer than four bytes are left.
bool ReadNumber(CFile& file, uint32_t& value)
{
    uint8_t bytes[4];
    if (file.Read(bytes, 4) != 4) return true;
    value = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return false;
}

// Steps over `size` bytes when the file has them; true when it does not.
bool Skip(CFile& file, uint32_t size, int64_t fileSize)
{
    const int64_t at = file.Tell();
    if (at < 0 || at + size > fileSize) return true;
    return file.Seek(at + size, SEEK_SET) != 0;
}

}

CMja::CMja(CClock clock, CSurfaceMaker makeSurface) : clock(std::move(clock)), makeSurface(std::move(makeSurface)) {}

bool CMja::Open(std::shared_ptr<ISurface> target, CFilePtr source, bool loops)
{
    surface = std::move(target);
    file = std::move(source);
    loop = loops;
    started = false;
    playStart = 0;
    shown = -1;
    frames.clear();
    frameDuration = 0;
    if (!surface || !file) return true;
    uint8_t head[4];
    if (file->Read(head, 4) != 4 || std::memcmp(head, "MJA", 3) != 0) return true;
    flags = head[3];
    uint32_t rate = 0;
    if (ReadNumber(*file, rate)) return true;
    // At 0 frames a second the first frame stands still.
    frameDuration = rate ? 1000.0 / rate : 0;
    if (ReadFrameList()) {
        frameDuration = 0;
        return true;
    }
    Show(0);
    shown = 0;
    return false;
}

bool CMja::ReadFrameList()
{
    const int64_t fileSize = file->GetSize();
    if (fileSize < 0) return true;
    uint32_t largestColour = 0, largestAlpha = 0;
    for (;;) {
        CFrame frame;
        if (ReadNumber(*file, frame.colourSize)) break;
        frame.offset = file->Tell();
        // Lengths are believed only as far as the file reaches: a cut or forged length would
        // otherwise ask for gigabytes of buffer.
        if (Skip(*file, frame.colourSize, fileSize)) break;
        if ((flags & 1) && (ReadNumber(*file, frame.alphaSize) || Skip(*file, frame.alphaSize, fileSize))) break;
        largestColour = std::max(largestColour, frame.colourSize);
        largestAlpha = std::max(largestAlpha, frame.alphaSize);
        frames.push_back(frame);
    }
    if (frames.empty()) return true;
    colourBuffer.resize(largestColour);
    alphaBuffer.resize(largestAlpha);
    return false;
}

bool CMja::Show(size_t n)
{
    const CFrame& frame = frames[n];
    const bool withAlpha = (flags & 1) != 0;
    if (file->Seek(frame.offset, SEEK_SET) != 0 || file->Read(colourBuffer.data(), frame.colourSize) != frame.colourSize)
        return true;
    if (withAlpha && (frame.alphaSize == 0 || file->Seek(frame.offset + frame.colourSize + 4, SEEK_SET) != 0 ||
                      file->Read(alphaBuffer.data(), frame.alphaSize) != frame.alphaSize))
        return true;
    if (!spare && makeSurface) spare = makeSurface();
    if (!spare || decoder.DecodeMemory(spare, colourBuffer.data(), frame.colourSize, withAlpha ? alphaBuffer.data() : nullptr,
                                       frame.alphaSize))
        return true;
    std::swap(surface, spare);
    return false;
}

uint32_t CMja::GetTimeToChange() const
{
    if (frameDuration == 0) return NEVER;
    if (!started) return 0;   // the first update starts the clock
    const double elapsed = static_cast<uint32_t>((clock ? clock() : 0) - playStart);
    const double next = (std::floor(elapsed / frameDuration) + 1) * frameDuration;
    return static_cast<uint32_t>(std::ceil(next - elapsed));
}

bool CMja::Update()
{
    if (frameDuration == 0) return false;
    const uint32_t now = clock ? clock() : 0;
    if (!started) {
        started = true;
        playStart = now;
        return false;
    }
    const int64_t last = static_cast<int64_t>(frames.size()) - 1;
    int64_t n = static_cast<int64_t>(std::floor(static_cast<uint32_t>(now - playStart) / frameDuration));
    if (n >= last) {
        if (loop) playStart = now;
        else frameDuration = 0;
        n = last;
    }
    // The frame on show stays until another is due; a frame that cannot be decoded is not
    // tried again on every update, the one before it stays.
    if (n == shown) return false;
    shown = n;
    return !Show(static_cast<size_t>(n));
}
