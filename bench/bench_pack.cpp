// Archive costs: loading the index of a 50,000-entry archive (with the memory it keeps, against
// the index's size on disk), opening and reading 10,000 small entries from an archive against the
// same files loose on disk, and looking up missing paths of 600 and 6,000 folders (the lookup is
// linear: ten times the folders should cost about ten times as much).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/MainArchive.h"
#include "files/pack/PackCache.h"
#include "files/pack/VelmoraPackFile.h"
#include "tools/pack/PackWriter.h"

namespace {
const int INDEX_ENTRIES = 50000;
const int SMALL_ENTRIES = 10000;
const size_t SMALL_SIZE = 512;

std::string Name(const char* format, int i)
{
    char name[64];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

// The game folder, made once (and removed at exit): big_pf0.pfs and big_pf3.pfs (50,000 entries), root.pfs (10,000
// entries of 512 bytes) and the same 10,000 files loose under loose/.
void MakeGameFolder()
{
    static bool made = false;
    if (made) return;
    made = true;
    static char pattern[] = "/tmp/velmora-bench-pack-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    std::filesystem::current_path(pattern);
    std::atexit([] {
        std::filesystem::current_path("/");
        std::filesystem::remove_all(pattern);
    });
    std::string error;
    for (const char* version : {"pf0", "pf3"}) {
        std::vector<CPackSource> big;
        for (int i = 0; i < INDEX_ENTRIES; ++i) big.push_back({Name("image\\ev\\cg%05d.png", i), "", "0123456789abcdef"});
        if (CPackWriter().WriteFile(std::string("big_") + version + ".pfs", version, big, error)) std::abort();
    }
    std::vector<CPackSource> small;
    std::filesystem::create_directories("loose");
    std::string content(SMALL_SIZE, 'x');
    for (int i = 0; i < SMALL_ENTRIES; ++i) {
        small.push_back({Name("data\\e%05d.bin", i), "", content});
        std::ofstream(Name("loose/e%05d.bin", i), std::ios::binary) << content;
    }
    if (CPackWriter().WriteFile("root.pfs", "pf3", small, error)) std::abort();
    SetMainArchive("root.pfs");
    // An installed game's folders were last changed long before it runs; the lookup keeps a
    // folder's listing only once the folder is older than a few seconds.
    const timespec dayAgo[2] = {{time(nullptr) - 86400, 0}, {time(nullptr) - 86400, 0}};
    utimensat(AT_FDCWD, ".", dayAgo, 0);
    utimensat(AT_FDCWD, "loose", dayAgo, 0);
}

// The archive by its absolute path, as start-up names the main archive.
void LoadIndex(benchmark::State& state, const char* name)
{
    MakeGameFolder();
    const std::string archive = (std::filesystem::current_path() / name).string();
    size_t kept = 0;
    for (auto _ : state) {
        ClearFileCache();
        size_t before = mallinfo2().uordblks;
        if (CVelmoraPackFile().LoadIndex(archive.c_str())) state.SkipWithError("index did not load");
        kept = mallinfo2().uordblks - before;
    }
    state.SetItemsProcessed(state.iterations() * INDEX_ENTRIES);
    // Memory the loaded index keeps, per entry and as a multiple of the index on disk.
    state.counters["bytes_per_entry"] = static_cast<double>(kept) / INDEX_ENTRIES;
    state.counters["memory_to_file"] = static_cast<double>(kept) / static_cast<double>(std::filesystem::file_size(archive));
}

void OpenDeepMissing(benchmark::State& state)
{
    MakeGameFolder();
    ClearFileCache();
    std::string folders;
    for (int64_t i = 0; i < state.range(0); ++i) folders += "a\\";
    int64_t n = 0;
    for (auto _ : state) {
        // A new name each time: a path once missing is remembered and not looked up again.
        std::string path = folders + std::to_string(n++) + ".png";
        CVelmoraPackFile file;
        if (!file.Open(path.c_str())) state.SkipWithError("found a missing file");
    }
}

void OpenAndRead(benchmark::State& state, const char* format)
{
    MakeGameFolder();
    ClearFileCache();
    std::vector<std::string> names;
    for (int i = 0; i < SMALL_ENTRIES; ++i) names.push_back(Name(format, i));
    char buffer[SMALL_SIZE];
    for (auto _ : state) {
        for (const std::string& name : names) {
            CVelmoraPackFile file;
            if (file.Open(name.c_str()) || file.Read(buffer, sizeof buffer) != SMALL_SIZE) state.SkipWithError("read failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * SMALL_ENTRIES);
}
}

BENCHMARK_CAPTURE(LoadIndex, pf3_50000_entries, "big_pf3.pfs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadIndex, pf0_50000_entries, "big_pf0.pfs")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndRead, archive_10000_entries, "data\\e%05d.bin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndRead, loose_10000_files, "loose\\e%05d.bin")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenDeepMissing)->Arg(600)->Arg(6000)->Unit(benchmark::kMicrosecond);
