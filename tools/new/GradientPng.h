// The new game's background picture, drawn in code: an evening sky over a hill, so that the
// tool needs no picture files of its own.
#pragma once

#include <string>

// Writes the picture (width x height, RGB) as a PNG file at `path`; true on failure.
bool WriteGradientPng(const std::string& path, int width, int height);
