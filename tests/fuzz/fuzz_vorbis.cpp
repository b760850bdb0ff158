// Fuzz target: any bytes as an Ogg Vorbis file, decoded (up to a bound) twice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sound/Vorbis.h"
#include "tests/support/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVorbis vorbis;
    auto file = std::make_shared<CMemoryFile>(std::string(reinterpret_cast<const char*>(data), size), "fuzz_a.ogg");
    if (vorbis.Open(file)) return 0;
    if (vorbis.GetChannels() < 1 || vorbis.GetChannels() > 2 || vorbis.GetSampleRate() == 0) __builtin_trap();
    char buffer[4096];
    for (int pass = 0; pass < 2; ++pass) {
        // Damaged granule positions can promise a long stream: stop after 4 MB either way.
        for (int total = 0, got; total < (4 << 20) && (got = vorbis.Read(buffer, sizeof buffer)) > 0;) {
            if (got > static_cast<int>(sizeof buffer)) __builtin_trap();
            total += got;
        }
        vorbis.Rewind();
    }
    return 0;
}
