// ISoundLoader: turns an opened file into a decoder; loaders are registered in CSoundLoaders
// and tried in order.
#pragma once

#include <string>
#include <vector>

#include "sound/ISound.h"

class ISoundLoader {
public:
    virtual ~ISoundLoader() = default;
    // Clears `extensions` and appends the file extensions this loader claims.
    virtual void GetExtensions(std::vector<std::string>& extensions) const = 0;
    // Creates and opens a decoder on `file`; true on failure, with `sound` reset.
    virtual bool Load(CSoundPtr& sound, const CFilePtr& file) = 0;
};

using CSoundLoaderPtr = std::shared_ptr<ISoundLoader>;

// A loader for the decoder class T claiming the extensions given.
template <class T>
class TSoundLoader : public ISoundLoader {
public:
    explicit TSoundLoader(std::vector<std::string> claimed) : claimed(std::move(claimed)) {}
    void GetExtensions(std::vector<std::string>& extensions) const override { extensions = claimed; }
    bool Load(CSoundPtr& sound, const CFilePtr& file) override
    {
        sound = std::make_shared<T>();
        if (!sound->Open(file)) return false;
        sound.reset();
        return true;
    }

private:
    std::vector<std::string> claimed;
};
