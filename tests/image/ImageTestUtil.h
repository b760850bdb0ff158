// Shared pieces of the image tests: the fixture folder, a registry with the engine's three
// decoders, files as bytes, and a decoded surface as RGBA bytes (the reference layout).
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/FileFactory.h"
#include "graphics/MemorySurface.h"
#include "graphics/image/ImageLoaders.h"
#include "graphics/image/Jpg.h"
#include "graphics/image/Png.h"
#include "graphics/image/PsdLoader.h"

inline std::string FixturePath(const std::string& name)
{
    return std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/images/" + name;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// PNG, JPEG and PSD in the stage's order, reading loose files.
inline std::shared_ptr<CImageLoaders> EngineLoaders()
{
    auto loaders = std::make_shared<CImageLoaders>(std::make_shared<CFileFactory>());
    loaders->AddLoader(std::make_shared<CPng>());
    loaders->AddLoader(std::make_shared<CJpg>());
    loaders->AddLoader(std::make_shared<CPsdLoader>());
    return loaders;
}

// The pixels as red, green, blue, alpha bytes: grey repeated into the colours, BITS_24 opaque.
inline std::vector<uint8_t> ToRgba(ISurface& surface)
{
    std::vector<uint8_t> out;
    CSurfaceLock lock(surface);
    for (int y = 0; y < surface.GetHeight(); ++y) {
        const uint8_t* p = surface.GetLine(y);
        for (int x = 0; x < surface.GetWidth(); ++x) {
            if (surface.GetPixelBits() == ISurface::BITS_8) {
                out.insert(out.end(), {p[x], p[x], p[x], 255});
            } else {
                const uint8_t* q = p + x * 4;
                out.insert(out.end(), {q[2], q[1], q[0], surface.GetPixelBits() == ISurface::BITS_32 ? q[3] : uint8_t(255)});
            }
        }
    }
    return out;
}

// The largest difference of any byte; -1 when the sizes differ.
inline int MaxDifference(const std::vector<uint8_t>& a, const std::string& b)
{
    if (a.size() != b.size()) return -1;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(uint8_t(b[i]))));
    return most;
}
