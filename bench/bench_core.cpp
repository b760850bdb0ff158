// Interpreter throughput: a tight loop of var arithmetic and a condition, run by the core in
// one frame. Reports blocks per second (the loop body is four blocks per round).
// BM_NamedIntegerReference does the loop's own work in plain C++ (the same variables looked up
// by name in a std::map and updated, the same condition), counted as the same four items per
// round: the core's blocks/s divided by its items/s, from the same run, says how close the
// interpreter comes to the bare arithmetic on named values.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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

static void BM_NamedIntegerReference(benchmark::State& state)
{
    std::map<std::string, int, std::less<>> values;
    for (auto _ : state) {
        values["i"] = 0;
        values["sum"] = 0;
        for (;;) {
            if (!(values.find("i")->second < rounds)) break;
            values.find("sum")->second += values.find("i")->second * 2;
            values.find("i")->second += 1;
        }
        benchmark::DoNotOptimize(values);
    }
    state.SetItemsProcessed(state.iterations() * rounds * 4);
}
BENCHMARK(BM_NamedIntegerReference)->Unit(benchmark::kMillisecond);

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
