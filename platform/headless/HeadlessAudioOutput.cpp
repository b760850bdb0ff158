// The -audio-out writer: a RIFF WAVE file, PCM 16-bit stereo, little-endian.
#include "platform/headless/HeadlessAudioOutput.h"

#include <algorithm>
#include <vector>

namespace {
void Put32(unsigned char* p, uint32_t v)
{
    // Bytes go lowest first (little-endian), as RIFF requires.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
}

bool CHeadlessAudioOutput::SetFile(const std::string& path, int rate)
{
    // Any file already open is finished, with its header patched, before the new one starts.
    Close();
    file = std::fopen(path.c_str(), "wb");
    if (!file) return true;
    fileRate = rate;
    written = 0;
    // A header claiming 0 data bytes holds the place; Close rewrites it with the real size.
    WriteHeader(0);
    return false;
}

void CHeadlessAudioOutput::WriteHeader(uint32_t dataBytes)
{
    unsigned char header[44];
    std::copy_n("RIFF", 4, header);
    // The RIFF size counts everything after its own 8 bytes: 44 - 8 = 36 header bytes plus the
    // data.
    Put32(header + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, header + 8);
    Put32(header + 16, 16);
    Put16(header + 20, 1);
    Put16(header + 22, 2);
    Put32(header + 24, static_cast<uint32_t>(fileRate));
    // Byte rate is rate × 2 channels × 2 bytes, e.g. 44100 → 176400; block align 4 follows
    // likewise.
    Put32(header + 28, static_cast<uint32_t>(fileRate) * 4);
    Put16(header + 32, 4);
    Put16(header + 34, 16);
    std::copy_n("data", 4, header + 36);
    Put32(header + 40, dataBytes);
    // Writing the header at the front, then seeking back to the end, keeps Queue appending.
    std::fseek(file, 0, SEEK_SET);
    std::fwrite(header, 1, sizeof header, file);
    std::fseek(file, 0, SEEK_END);
}

void CHeadlessAudioOutput::Queue(const int16_t* samples, int frames, int64_t start)
{
    if (!file || frames <= 0) return;
    // A gap before `start` is filled with silence, e.g. written 100 and start 150 add 50 × 4 = 200
    // zero bytes.
    if (start > written) {
        std::vector<unsigned char> silence(static_cast<size_t>(start - written) * 4, 0);
        std::fwrite(silence.data(), 1, silence.size(), file);
        written = start;
    }
    // Frames already written are dropped: written 150, start 100, frames 80 gives skip 50, so 30
    // frames go out; an overlap of all frames writes nothing.
    int skip = static_cast<int>(std::min<int64_t>(frames, written - start));
    std::vector<unsigned char> bytes(static_cast<size_t>(frames - skip) * 4);
    for (size_t i = 0; i < bytes.size() / 2; ++i)
        Put16(bytes.data() + 2 * i, static_cast<uint16_t>(samples[2 * skip + i]));
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    written += frames - skip;
}

void CHeadlessAudioOutput::Close()
{
    if (!file) return;
    // A WAVE file holds at most 4 GiB of data; the header says as much as fits.
    WriteHeader(static_cast<uint32_t>(std::min<int64_t>(written * 4, UINT32_MAX - 36)));
    std::fclose(file);
    file = nullptr;
}
