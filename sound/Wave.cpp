// RIFF WAVE parsing and streaming. Every short read or inconsistent header fails the open.
#include "sound/Wave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sound/SoundContinuation.h"

namespace {
bool ReadExact(CFile& file, void* out, uint32_t size)
{
    return file.Read(out, size) != size;
}

uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const unsigned char* p) { return Get16(p) | static_cast<uint32_t>(Get16(p + 2)) << 16; }
}

bool CWave::FindChunk(CFile& file, const char* id, uint32_t& size)
{
    for (;;) {
        unsigned char header[8];
        if (ReadExact(file, header, 8)) return true;
        size = Get32(header + 4);
        if (std::memcmp(header, id, 4) == 0) return false;
        // RIFF bodies are padded to an even length.
        if (file.Seek(static_cast<int64_t>(size) + (size & 1), SEEK_CUR) != 0) return true;
    }
}

bool CWave::ReadFormat(CFile& file, uint32_t size)
{
    unsigned char fmt[16];
    if (size < sizeof fmt || ReadExact(file, fmt, sizeof fmt)) return true;
    uint16_t tag = Get16(fmt);
    uint16_t count = Get16(fmt + 2);
    uint32_t rate = Get32(fmt + 4);
    uint32_t bytesPerSecond = Get32(fmt + 8);
    uint16_t align = Get16(fmt + 12);
    uint16_t bits = Get16(fmt + 14);
    // The players handle 8 and 16 bits only; other depths would be misread as one of them.
    if (tag != 1 || (count != 1 && count != 2) || (bits != 8 && bits != 16)) return true;
    if (static_cast<uint64_t>(count) * rate * (bits / 8) != bytesPerSecond || align != count * (bits / 8)) return true;
    sampleRate = rate;
    channels = count;
    bitsPerSample = bits;
    return false;
}

bool CWave::Open(const CFilePtr& source)
{
    opened = false;
    if (!source || source->Seek(0, SEEK_SET) != 0) return true;
    CFile& in = *source;
    unsigned char riff[12];
    if (ReadExact(in, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return true;
    uint32_t size = 0;
    if (FindChunk(in, "fmt ", size)) return true;
    int64_t formatEnd = in.Tell() + size + (size & 1);
    if (ReadFormat(in, size) || in.Seek(formatEnd, SEEK_SET) != 0 || FindChunk(in, "data", size)) return true;
    dataStart = in.Tell();
    // A header may claim more data than the file holds: deliver only what is there, in whole
    // sample frames, so a player never sizes a buffer for bytes that cannot come.
    int64_t available = std::max<int64_t>(0, in.GetSize() - dataStart);
    uint32_t frame = channels * (bitsPerSample / 8);
    dataSize = static_cast<uint32_t>(std::min<int64_t>(size, available));
    dataSize -= dataSize % frame;
    position = 0;
    file = source;
    opened = true;
    return false;
}

int CWave::Read(void* destination, int size)
{
    if (!opened || size <= 0) return 0;
    uint32_t wanted = std::min<uint32_t>(dataSize - position, static_cast<uint32_t>(size));
    uint32_t got = wanted ? file->Read(destination, wanted) : 0;
    position += got;
    if (position < dataSize) return static_cast<int>(got);
    return static_cast<int>(got) +
           SoundContinuation::ContinueWith(*this, file, static_cast<char*>(destination) + got, size - static_cast<int>(got));
}

void CWave::Rewind()
{
    if (!opened) return;
    file->Seek(dataStart, SEEK_SET);
    position = 0;
}

uint32_t CWave::GetLoopPartSize()
{
    if (loopPartSize < 0) loopPartSize = SoundContinuation::MeasureLoopPart<CWave>(file.get());
    return static_cast<uint32_t>(loopPartSize);
}
