// The sound loaders: CWaveLoader, CVorbisLoader, and CSoundLoaders, the registry that finds a
// decoder for a file name (with or without extension) and is itself a loader.
#pragma once

#include "files/FileFactory.h"
#include "sound/ISoundLoader.h"
#include "sound/Vorbis.h"
#include "sound/Wave.h"

class CWaveLoader : public TSoundLoader<CWave> {
public:
    CWaveLoader() : TSoundLoader({"wav", "WAV"}) {}
};

class CVorbisLoader : public TSoundLoader<CVorbis> {
public:
    CVorbisLoader() : TSoundLoader({"ogg", "OGG"}) {}
};

class CSoundLoaders : public ISoundLoader {
public:
    explicit CSoundLoaders(std::shared_ptr<CFileFactory> fileFactory) : fileFactory(std::move(fileFactory)) {}
    // The registry claims no extension of its own.
    void GetExtensions(std::vector<std::string>&) const override {}
    // The first registered loader that takes the file wins; true when none does.
    bool Load(CSoundPtr& sound, const CFilePtr& file) override;
    // True on failure (an empty loader); a loader already registered is not added twice.
    virtual bool AddLoader(const CSoundLoaderPtr& loader);
    // Finds the file by name (loose or in an archive, with or without extension) and decodes
    // it; true on failure.
    virtual bool Load(CSoundPtr& sound, const std::string& name);

    // The registry the engine uses: Ogg Vorbis first, then WAVE.
    static std::shared_ptr<CSoundLoaders> CreateDefault(std::shared_ptr<CFileFactory> fileFactory);

private:
    bool LoadByExtension(CSoundPtr& sound, const CFilePtr& file, const std::string& extension);
    bool LoadWithAddedExtension(CSoundPtr& sound, const std::string& name);

    std::shared_ptr<CFileFactory> fileFactory;
    std::vector<CSoundLoaderPtr> loaders;
};
