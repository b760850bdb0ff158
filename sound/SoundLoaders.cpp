// The loader registry's lookup: the name as given, matched by extension, then by content,
// then with each claimed extension appended (so "bgm01" finds bgm01.ogg before bgm01.wav).
#include "sound/SoundLoaders.h"

#include <algorithm>

#include "files/FileName.h"

std::shared_ptr<CSoundLoaders> CSoundLoaders::CreateDefault(std::shared_ptr<CFileFactory> fileFactory)
{
    auto registry = std::make_shared<CSoundLoaders>(std::move(fileFactory));
    // The registration order is the search order, so Vorbis comes before Wave in every lookup.
    registry->AddLoader(std::make_shared<CVorbisLoader>());
    registry->AddLoader(std::make_shared<CWaveLoader>());
    return registry;
}

bool CSoundLoaders::AddLoader(const CSoundLoaderPtr& loader)
{
    // A null loader is refused with true. A loader already registered is not added twice, yet the
    // call still succeeds.
    if (!loader) return true;
    if (std::find(loaders.begin(), loaders.end(), loader) == loaders.end()) loaders.push_back(loader);
    return false;
}

bool CSoundLoaders::Load(CSoundPtr& sound, const CFilePtr& file)
{
    // Each loader inspects the same file object, and the first that decodes it wins. A failing
    // TSoundLoader resets `sound` itself.
    for (const CSoundLoaderPtr& loader : loaders)
        if (!loader->Load(sound, file)) return false;
    sound.reset();
    return true;
}

bool CSoundLoaders::LoadByExtension(CSoundPtr& sound, const CFilePtr& file, const std::string& extension)
{
    std::vector<std::string> claimed;
    for (const CSoundLoaderPtr& loader : loaders) {
        loader->GetExtensions(claimed);
        // Extensions are matched by exact string comparison. The result is true when no loader
        // claims the extension or when every claimant fails.
        if (std::find(claimed.begin(), claimed.end(), extension) == claimed.end()) continue;
        if (!loader->Load(sound, file)) return false;
    }
    return true;
}

bool CSoundLoaders::LoadWithAddedExtension(CSoundPtr& sound, const std::string& name)
{
    std::vector<std::string> claimed;
    for (const CSoundLoaderPtr& loader : loaders) {
        loader->GetExtensions(claimed);
        for (const std::string& extension : claimed) {
            // Each candidate name gets a fresh file object, so a failed open leaves nothing behind
            // for the next one.
            CFilePtr file = fileFactory->Create();
            if (file->Open((name + "." + extension).c_str())) continue;
            if (!loader->Load(sound, file)) return false;
        }
    }
    return true;
}

bool CSoundLoaders::Load(CSoundPtr& sound, const std::string& name)
{
    sound.reset();
    if (!fileFactory) return true;
    CFilePtr file = fileFactory->Create();
    // Open returns false on success. The loaders claiming the extension go first; then every
    // loader tries the content, so a misnamed file still loads.
    if (!file->Open(name.c_str())) {
        std::string extension = CFileName(name).GetExtension();
        if (!extension.empty() && !LoadByExtension(sound, file, extension)) return false;
        if (!Load(sound, file)) return false;
    }
    // Reached when the name does not open or nothing decodes it: each claimed extension is
    // appended in turn.
    if (!LoadWithAddedExtension(sound, name)) return false;
    sound.reset();
    return true;
}
