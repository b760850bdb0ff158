// A fixture for archive tests: each test runs in a fresh temporary game folder (the current
// folder, as while a game runs) with an empty archive cache and "root.pfs" as main archive.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/MainArchive.h"
#include "files/pack/PackCache.h"
#include "files/pack/VelmoraPackFile.h"
#include "tools/pack/PackWriter.h"

class CPackTest : public ::testing::Test {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/velmora-pack-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ClearFileCache();
        SetMainArchive("root.pfs");
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        ClearFileCache();
        SetMainArchive("root.pfs");
    }

    // A file on disk, `native` relative to the game folder ("/" separated, UTF-8).
    static void WriteLoose(const std::string& native, const std::string& content)
    {
        std::filesystem::path path(native);
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string ReadLoose(const std::string& native)
    {
        std::ifstream in(native, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An archive at `native` holding `entries` (name, content), behind `prefix` when given.
    static void WriteArchive(const std::string& native, const std::string& version,
        const std::vector<std::pair<std::string, std::string>>& entries, const std::string& prefix = "")
    {
        std::vector<CPackSource> sources;
        for (const auto& [name, data] : entries) sources.push_back({name, "", data});
        FILE* out = std::fopen(native.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(prefix.data(), 1, prefix.size(), out);
        std::string error;
        EXPECT_FALSE(CPackWriter().Write(out, version, sources, static_cast<uint32_t>(prefix.size()), error)) << error;
        std::fclose(out);
    }
    // The whole content of `path` read through the engine's file class, or "<missing>".
    static std::string ReadEntry(const std::string& path, std::string* packName = nullptr)
    {
        CVelmoraPackFile file;
        if (file.Open(path.c_str())) return "<missing>";
        std::string content(static_cast<size_t>(file.GetSize()), '\0');
        content.resize(file.Read(content.data(), static_cast<uint32_t>(content.size())));
        if (packName) *packName = file.GetPackName();
        return content;
    }

    std::filesystem::path folder, previous;
};
