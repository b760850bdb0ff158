// Writes a 32-bit picture (blue, green, red, alpha bytes) as a PNG file, for drive-file
// screenshots.
#pragma once

#include <cstdint>
#include <string>

// True on failure. `path` is a native path; rows are `pitch` bytes apart.
bool WritePng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch);
