// The bytes of a picture from tests/fixtures/images (empty when it cannot be read).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

inline std::string ImageFixture(const std::string& name)
{
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/images/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
