// Interpreter throughput: a tight loop of var arithmetic and a condition, run by the core in
// one frame. Reports blocks per second (the loop body is four blocks per round).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "base/DynamicVariables.h"
#include "files/FileFactory.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"

namespace {
const int rounds = 100000;

void WriteGame(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "main.iet") << "[var name=i data=0]\n[var name=sum data=0]\n"
                                          "[loop estimate=$i<" << rounds << "]\n"
                                          "[var name=sum data=$sum+i*2]\n[var name=i data=$i+1]\n[/loop]\n"
                                          "[@]\n";
}
}

static void BM_LoopWithVarArithmetic(benchmark::State& state)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmora-bench-core";
    WriteGame(folder);
    std::filesystem::current_path(folder);
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    config.SetString("ini.Boot", "main.iet");
    config.SetString("ini.Charset", "utf-8");
    CFileFactory files;
    for (auto _ : state) {
        CVelmora core(files, nullptr);
        if (core.Start()) state.SkipWithError("boot script missing");
        core.Update(16);
        if (core.GetVariables().GetInt("i") != rounds) state.SkipWithError("loop did not finish");
    }
    // Per round: loop test, two var blocks and the jump back.
    state.SetItemsProcessed(state.iterations() * rounds * 4);
}
BENCHMARK(BM_LoopWithVarArithmetic)->Unit(benchmark::kMillisecond);
