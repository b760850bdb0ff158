// Save and load of a game holding 10,000 variables, 200 layers and a full backlog (500 page
// ends, of which the backlog keeps its newest 101) on a software stage, beside
// the plain file work on the same number of bytes from the same run: BM_PlainWrite writes
// them as one file with fsync and a rename (what any crash-safe save costs at least),
// BM_PlainRead reads them back. The ratios of the times give the engine's own share; the
// counter file_bytes is the snapshot's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "base/DynamicVariables.h"
#include "display/TweenRegistry.h"
#include "files/FileFactory.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/SaveData.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"
#include "text/BackLog.h"

namespace {
const int variables = 10000;
const int layers = 200;
const int pages = 500;

// The game: literal blocks, so the benchmark depends on nothing but the tags it measures.
std::string Game()
{
    std::string script;
    for (int i = 0; i < variables; ++i) script += "[var name=v." + std::to_string(i) + " data=value" + std::to_string(i) + "]\n";
    for (int i = 0; i < layers; ++i) {
        const std::string id = "l" + std::to_string(i);
        script += "[lyc id=" + id + " color=ff0000 width=16 height=16][lyprop id=" + id + " left=" + std::to_string(i) +
                  " top=20 alpha=200]\n";
    }
    script += "[font size=16 width=640 height=480]\n";
    for (int i = 0; i < pages; ++i) script += "ページ" + std::to_string(i) + "の文章です。\n[rp]\n";
    return script + "[font size=16 width=640 height=480]A line of text on the page[var name=done data=1]\n[stop]\n";
}

// One started game, shared by the benchmarks of the run.
class CBenchGame {
public:
    CBenchGame()
    {
        folder = std::filesystem::temp_directory_path() / "velmora-bench-savedata";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "main.iet") << Game();
        std::filesystem::current_path(folder);
        CDynamicVariables& config = CDynamicVariables::GetInstance();
        config.SetString("ini.Boot", "main.iet");
        config.SetString("ini.Charset", "utf-8");
        config.SetString("SaveDataPath", "");
        window.Create(0, 0, 640, 480, {}, "");
        core = std::make_unique<CVelmora>(files, nullptr);
        ok = !core->CreateStage(window, true) && !core->Start();
        core->Update(16);
        ok = ok && core->GetVariables().GetInt("done") == 1 && !core->GetSaveData().Save("bench.dat", true);
    }
    ~CBenchGame()
    {
        core.reset();
        DeleteAllTweens();
    }
    long FileSize() const { return static_cast<long>(std::filesystem::file_size(folder / "bench.dat")); }

    std::filesystem::path folder;
    CFileFactory files;
    CHeadlessWindow window;
    std::unique_ptr<CVelmora> core;
    bool ok = false;
};

CBenchGame& Started()
{
    static CBenchGame game;
    return game;
}
}

static void BM_Save(benchmark::State& state)
{
    CBenchGame& game = Started();
    if (!game.ok) return state.SkipWithError("the game did not start");
    for (auto _ : state)
        if (game.core->GetSaveData().Save("bench.dat", true)) state.SkipWithError("save failed");
    state.counters["file_bytes"] = static_cast<double>(game.FileSize());
    state.counters["backlog_pages"] = static_cast<double>(game.core->GetBackLog().GetPageCount());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

static void BM_Load(benchmark::State& state)
{
    CBenchGame& game = Started();
    if (!game.ok) return state.SkipWithError("the game did not start");
    for (auto _ : state)
        if (game.core->GetSaveData().Load("bench.dat")) state.SkipWithError("load failed");
    if (game.core->GetVariables().GetString("v.9999") != "value9999") state.SkipWithError("variables not restored");
    state.counters["file_bytes"] = static_cast<double>(game.FileSize());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

static void BM_PlainWrite(benchmark::State& state)
{
    CBenchGame& game = Started();
    const std::string bytes(static_cast<size_t>(game.FileSize()), 'x');
    const std::string path = (game.folder / "plain.dat").string(), temporary = path + ".tmp";
    for (auto _ : state) {
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0)
            state.SkipWithError("plain write failed");
        close(fd);
        std::rename(temporary.c_str(), path.c_str());
    }
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

static void BM_PlainRead(benchmark::State& state)
{
    CBenchGame& game = Started();
    const std::string path = (game.folder / "bench.dat").string();
    std::string bytes(static_cast<size_t>(game.FileSize()), '\0');
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) state.SkipWithError("plain read failed");
        if (file) std::fclose(file);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
