// CImageLoaders: registration and the choice of decoder for a file or a name.
#include "graphics/image/ImageLoaders.h"

#include <algorithm>
#include <cstdio>

#include "files/FileFactory.h"

namespace {

// The text after the last dot, case kept; empty without a dot.
std::string ExtensionOf(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool Claims(const IImageLoader& loader, const std::string& extension)
{
    std::vector<std::string> extensions;
    loader.GetExtensions(extensions);
    return std::find(extensions.begin(), extensions.end(), extension) != extensions.end();
}

}

CImageLoaders::CImageLoaders(std::shared_ptr<const CFileFactory> files) : files(std::move(files)) {}

bool CImageLoaders::TryLoader(IImageLoader& loader, const std::shared_ptr<ISurface>& target, const CFilePtr& file)
{
    // Each decoder starts from the file's start, because an earlier one may have moved the
    // position (CJpg reads two header bytes); a rewind that fails counts as that decoder failing.
    if (file->Seek(0, SEEK_SET) != 0) return true;
    return loader.Load(target, file);
}

bool CImageLoaders::Load(const std::shared_ptr<ISurface>& target, const CFilePtr& file)
{
    if (!file) return true;
    for (const std::shared_ptr<IImageLoader>& loader : loaders)
        if (!TryLoader(*loader, target, file)) return false;
    return true;
}

bool CImageLoaders::AddLoader(std::shared_ptr<IImageLoader> loader)
{
    if (!loader) return true;
    // Duplicates are found by pointer identity, so two separate objects of the same decoder type
    // are both kept.
    if (std::find(loaders.begin(), loaders.end(), loader) == loaders.end()) loaders.push_back(std::move(loader));
    return false;
}

bool CImageLoaders::LoadNamed(const std::shared_ptr<ISurface>& target, const std::string& name)
{
    CFilePtr file = files->Create();
    // Open returning false means the file opened.
    if (!file->Open(name.c_str())) {
        // The extension is only a hint: a file whose name lies still loads by its content.
        const std::string extension = ExtensionOf(name);
        if (!extension.empty()) {
            for (const std::shared_ptr<IImageLoader>& loader : loaders)
                if (Claims(*loader, extension) && !TryLoader(*loader, target, file)) return false;
        }
        // Every decoder is tried here, so a claiming decoder that already failed above runs once
        // more.
        return Load(target, file);
    }
    // For "title" with CJpg registered, this tries "title.jpg", "title.jpeg", "title.JPG", then
    // "title.JPEG", each opened as a new file, before moving on to the next decoder.
    for (const std::shared_ptr<IImageLoader>& loader : loaders) {
        std::vector<std::string> extensions;
        loader->GetExtensions(extensions);
        for (const std::string& extension : extensions) {
            CFilePtr candidate = files->Create();
            if (candidate->Open((name + "." + extension).c_str())) continue;
            if (!TryLoader(*loader, target, candidate)) return false;
        }
    }
    // No candidate name both opened and decoded.
    return true;
}
