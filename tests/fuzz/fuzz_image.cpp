// Fuzz target: any bytes as a picture file, decoded through the decoder registry by the decoder
// chosen at build time (FUZZ_IMAGE_PNG, FUZZ_IMAGE_JPG or FUZZ_IMAGE_PSD) under a name with its
// extension, then by content. JPEG bytes are also decoded from memory, the second half as the
// alpha plane of the first.
#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/MemorySurface.h"
#include "graphics/image/ImageLoaders.h"
#include "graphics/image/Jpg.h"
#include "graphics/image/Png.h"
#include "graphics/image/PsdLoader.h"
#include "tests/support/MemoryFile.h"

#if defined(FUZZ_IMAGE_PNG)
using CDecoder = CPng;
static const char* const fileName = "picture.png";
#elif defined(FUZZ_IMAGE_JPG)
using CDecoder = CJpg;
static const char* const fileName = "picture.jpg";
#else
using CDecoder = CPsdLoader;
static const char* const fileName = "picture.psd";
#endif

namespace {
// A decoded picture must be a whole, addressable surface.
void CheckPicture(CSurface& surface)
{
    if (surface.GetWidth() <= 0 || surface.GetHeight() <= 0) __builtin_trap();
    const uint8_t* last = surface.GetLine(surface.GetHeight() - 1);
    if (!last) __builtin_trap();
    volatile uint8_t touch = last[surface.GetPitch() - 1];
    (void)touch;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CImageLoaders loaders(std::make_shared<CMemoryFileFactory>(fileName, bytes));
    auto decoder = std::make_shared<CDecoder>();
    loaders.AddLoader(decoder);
    auto surface = std::make_shared<CSurface>();
    if (!loaders.LoadNamed(surface, fileName)) CheckPicture(*surface);
#if defined(FUZZ_IMAGE_JPG)
    const size_t half = size / 2;
    auto framed = std::make_shared<CSurface>();
    if (!decoder->DecodeMemory(framed, data, half, data + half, size - half)) CheckPicture(*framed);
#endif
    return 0;
}
