// Fuzz target: any bytes as an MJA animation, opened and played through its frames (in steps
// of the clock that reach every frame of a short file, and the end of a long one), with and
// without alpha as the flags say. Every picture shown must be a whole, addressable surface.
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/MemorySurface.h"
#include "graphics/image/Mja.h"
#include "tests/support/MemoryFile.h"

namespace {
void CheckPicture(ISurface& surface)
{
    if (surface.GetWidth() <= 0 || surface.GetHeight() <= 0) return;   // nothing shown yet
    const uint8_t* last = surface.GetLine(surface.GetHeight() - 1);
    if (!last) __builtin_trap();
    volatile uint8_t touch = last[surface.GetPitch() - 1];
    (void)touch;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t now = 0;
    CMja mja([&now] { return now; }, [] { return std::make_shared<CSurface>(); });
    auto file = std::make_shared<CMemoryFile>(std::string(reinterpret_cast<const char*>(data), size));
    if (mja.Open(std::make_shared<CSurface>(), file, size % 2 == 0)) return 0;
    CheckPicture(*mja.GetSurface());
    for (int step = 0; step < 64; ++step) {
        now += step < 32 ? 7 : 100000;
        mja.Update();
        CheckPicture(*mja.GetSurface());
    }
    return 0;
}
