// Helpers for the sound tests: fixture paths, whole-file reads and draining a decoder.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "files/FileFactory.h"
#include "sound/ISound.h"
#include "sound/SoundLoaders.h"

inline std::string SoundFixture(const std::string& name)
{
    return std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/sound/" + name;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything the decoder delivers, read in odd-sized steps so reads cross every boundary.
inline std::string Drain(ISound& sound, int step = 1001)
{
    std::string out;
    std::string chunk(step, '\0');
    for (int guard = 0; guard < 100000; ++guard) {
        int got = sound.Read(chunk.data(), step);
        if (got <= 0) break;
        out.append(chunk.data(), got);
    }
    return out;
}

inline CSoundPtr LoadSound(const std::string& name)
{
    CSoundPtr sound;
    auto loaders = CSoundLoaders::CreateDefault(std::make_shared<CFileFactory>());
    return loaders->Load(sound, name) ? nullptr : sound;
}
