// Golden pictures of the stage tests: the presented screen written as PNG and compared exactly
// with tests/stage/golden/NAME.png by the comparison tool; on a mismatch the actual and
// difference pictures are left in the build folder. VELMORA_UPDATE_GOLDEN=1 rewrites the goldens.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GdiRenderer.h"
#include "graphics/MemorySurface.h"

namespace stagegolden {
// Writes a BITS_24 screen copy as an opaque RGBA PNG; true on failure.
inline bool WriteScreen(ISurface& copy, const std::string& path)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < copy.GetHeight(); ++y) {
        const uint8_t* row = copy.GetLine(y);
        for (int x = 0; x < copy.GetWidth(); ++x)
            rgba.insert(rgba.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4], 255});
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = copy.GetWidth();
    image.height = copy.GetHeight();
    image.format = PNG_FORMAT_RGBA;
    return !png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
}

// Compares the screen with the golden picture `name`; the comparison tool explains a mismatch.
inline void ExpectGolden(CGdiRenderer& renderer, const std::string& name)
{
    auto copy = std::make_shared<CSurface>();
    renderer.CopyScreen(copy);
    const std::string golden = std::string(VELMORA_SOURCE_DIR) + "/tests/stage/golden/" + name + ".png";
    const std::string actual = std::string(VELMORA_BINARY_DIR) + "/tests/stage/actual-" + name + ".png";
    const std::string diff = std::string(VELMORA_BINARY_DIR) + "/tests/stage/diff-" + name + ".png";
    const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
    ASSERT_FALSE(WriteScreen(*copy, update && std::string(update) == "1" ? golden : actual));
    if (update && std::string(update) == "1") return;
    const std::string command = std::string(VELMORA_BINARY_DIR) + "/bin/velmora-compare-png '" + golden + "' '" +
                                actual + "' 0 '" + diff + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "actual picture: " << actual << ", difference: " << diff;
}
}

