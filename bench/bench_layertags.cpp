// Layer tags through the interpreter: a loop makes 1,000 colour layers with lyc, moves each
// with lyprop, then deletes them with lydel, all in one frame on a software stage.
// BM_PlainBlockLoop runs the same loops with a plain var block in place of each layer tag, so
// the items/s of the two (one item per layer tag, resp. per stand-in block) from the same run
// give the cost of a layer tag as a multiple of the interpreter's plain block.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/DynamicVariables.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "files/FileFactory.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"

namespace {
const int layers = 1000;

// The two loops; make, move and remove are the blocks of each round.
std::string Script(const std::string& make, const std::string& move, const std::string& remove)
{
    const std::string limit = std::to_string(layers);
    return "[var name=i data=0]\n[loop estimate=$i<" + limit + "]\n" + make + "\n" + move +
           "\n[var name=i data=$i+1]\n[/loop]\n[var name=i data=0]\n[loop estimate=$i<" + limit + "]\n" + remove +
           "\n[var name=i data=$i+1]\n[/loop]\n[var name=done data=1]\n[@]\n";
}

void RunGame(benchmark::State& state, const std::string& script)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmora-bench-layertags";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "main.iet") << script;
    std::filesystem::current_path(folder);
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    config.SetString("ini.Boot", "main.iet");
    config.SetString("ini.Charset", "utf-8");
    config.SetString("ini.Width", "640");
    config.SetString("ini.Height", "480");
    CFileFactory files;
    CHeadlessWindow window;
    window.Create(0, 0, 640, 480, {}, "");
    for (auto _ : state) {
        CVelmora core(files, nullptr);
        if (core.CreateStage(window, true)) state.SkipWithError("no software stage");
        if (core.Start()) state.SkipWithError("boot script missing");
        core.Update(16);
        if (core.GetVariables().GetInt("done") != 1) state.SkipWithError("the loops did not finish");
    }
    state.SetItemsProcessed(state.iterations() * layers * 3);
}
}

static void BM_LayerTagLoop(benchmark::State& state)
{
    RunGame(state, Script("[lyc id=$i color=ff0000 width=16 height=16]", "[lyprop id=$i left=$i top=20]",
                          "[lydel id=$i]"));
}
BENCHMARK(BM_LayerTagLoop)->Unit(benchmark::kMillisecond);

static void BM_PlainBlockLoop(benchmark::State& state)
{
    RunGame(state, Script("[var name=a data=$i]", "[var name=b data=$i]", "[var name=c data=$i]"));
}
BENCHMARK(BM_PlainBlockLoop)->Unit(benchmark::kMillisecond);
