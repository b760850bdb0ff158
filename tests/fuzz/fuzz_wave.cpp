// Fuzz target: any bytes as a WAVE file, decoded to the end twice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sound/Wave.h"
#include "tests/support/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CWave wave;
    auto file = std::make_shared<CMemoryFile>(std::string(reinterpret_cast<const char*>(data), size), "fuzz_a.wav");
    if (wave.Open(file)) return 0;
    if (wave.GetDataSize() > size) __builtin_trap();  // never more than the file holds
    char buffer[1000];
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t total = 0;
        for (int got; (got = wave.Read(buffer, sizeof buffer)) > 0;) total += static_cast<uint32_t>(got);
        if (total != wave.GetDataSize()) __builtin_trap();
        wave.Rewind();
    }
    return 0;
}
