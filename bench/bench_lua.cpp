// Calls from scenarios into Lua and from Lua into the engine, next to the interpreter's plain
// block rate measured in the same run: a loop of var blocks (3 blocks per round), the same
// loop with a calllua of an empty function, and a variable read or write from Lua per call.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/DynamicVariables.h"
#include "files/FileFactory.h"
#include "lua/Lua.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"

namespace {
const int rounds = 100000;

// A game whose main script loops `rounds` times over `body`, then waits.
void RunGame(benchmark::State& state, const std::string& body, const std::string& lua)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "velmora-bench-lua";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "main.iet") << "[lua]" << lua << "[/lua]\n[var name=i data=0]\n[loop estimate=$i<" << rounds
                                       << "]\n" << body << "[var name=i data=$i+1]\n[/loop]\n[@]\n";
    std::filesystem::current_path(folder);
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    config.SetString("ini.Boot", "main.iet");
    config.SetString("ini.Charset", "utf-8");
    CFileFactory files;
    for (auto _ : state) {
        CVelmora core(files, nullptr);
        core.SetScriptHost(std::make_unique<CLua>(core, [] { return 0u; }));
        if (core.Start()) state.SkipWithError("boot script missing");
        core.Update(16);
        if (core.GetVariables().GetInt("i") != rounds) state.SkipWithError("loop did not finish");
    }
    state.SetItemsProcessed(state.iterations() * rounds);
}
}

// The reference: rounds of the plain loop (loop test, var, jump back).
static void BM_PlainLoopRounds(benchmark::State& state)
{
    RunGame(state, "", "");
}
BENCHMARK(BM_PlainLoopRounds)->Unit(benchmark::kMillisecond);

// The same rounds with one calllua of an empty function each.
static void BM_CallLuaEmptyRounds(benchmark::State& state)
{
    RunGame(state, "[calllua function=empty]\n", "function empty(o) end");
}
BENCHMARK(BM_CallLuaEmptyRounds)->Unit(benchmark::kMillisecond);

// The same rounds with a calllua that reads a variable ten times.
static void BM_LuaVarReadRounds(benchmark::State& state)
{
    RunGame(state, "[calllua function=read]\n", "function read(o) for k = 1, 10 do o:var('i') end end");
}
BENCHMARK(BM_LuaVarReadRounds)->Unit(benchmark::kMillisecond);

// The same rounds with a calllua that writes a variable ten times through a var tag.
static void BM_LuaVarWriteRounds(benchmark::State& state)
{
    RunGame(state, "[calllua function=write]\n",
            "function write(o) for k = 1, 10 do o:tag({'var', name = 'x', data = k}) end end");
}
BENCHMARK(BM_LuaVarWriteRounds)->Unit(benchmark::kMillisecond);
