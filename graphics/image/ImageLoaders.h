// CImageLoaders: the registry of picture decoders. It opens names through the engine's file
// factory (loose files and archive entries alike), chooses decoders by extension and then by
// content, and finds names given without an extension.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/image/ImageLoader.h"

class CFileFactory;

class CImageLoaders : public IImageLoader {
public:
    explicit CImageLoaders(std::shared_ptr<const CFileFactory> files);

    // The registry claims no extension of its own: out is left as it is.
    void GetExtensions(std::vector<std::string>&) const override {}
    // Each decoder in registration order, every one from the file's start; the first that
    // succeeds wins. True when none does.
    bool Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file) override;

    // Appends a decoder; true for an empty one, false (and no change) for one already there.
    bool AddLoader(std::shared_ptr<IImageLoader> loader);
    // Decodes the picture called name into target; true on failure. A name that opens is tried
    // with the decoders claiming its extension (case kept), then with all of them; a name that
    // does not open is tried as name + "." + each extension, decoder by decoder.
    bool LoadNamed(const std::shared_ptr<ISurface>& target, const std::string& name);

    const std::vector<std::shared_ptr<IImageLoader>>& GetLoaders() const { return loaders; }

private:
    // One decoder on the file from its start; true on failure.
    static bool TryLoader(IImageLoader& loader, const std::shared_ptr<ISurface>& target, const CFilePtr& file);

    std::shared_ptr<const CFileFactory> files;
    std::vector<std::shared_ptr<IImageLoader>> loaders;
};
