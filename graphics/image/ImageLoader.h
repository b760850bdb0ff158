// IImageLoader: one picture decoder. It names the file extensions it claims and decodes an open
// file into a surface (re-creating the surface at the picture's size and format).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "files/File.h"

class ISurface;

class IImageLoader {
public:
    virtual ~IImageLoader() = default;
    // Clears out and fills it with the extensions (without the dot) this decoder claims.
    virtual void GetExtensions(std::vector<std::string>& out) const = 0;
    // Decodes the file from its current position into target; true on failure. A failing
    // decoder reports nothing: the caller decides what a failure means.
    virtual bool Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file) = 0;
};
