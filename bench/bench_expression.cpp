// Expression evaluations per second: the "$" attribute values and conditions scenarios use,
// from a lone variable to a mixed condition, over a store of a realistic size.
#include <benchmark/benchmark.h>

#include <string>

#include "script/variables/VelmoraVariables.h"

namespace {
// A store with a few hundred variables, as a mid-game save holds, and one macro scope.
void Fill(CVelmoraVariables& store)
{
    store.AddQuoteCharacter('\'');
    for (int i = 0; i < 300; ++i) store.SetInt("f.flag" + std::to_string(i), i % 3);
    for (int i = 0; i < 50; ++i) store.SetString("g.name" + std::to_string(i), "route" + std::to_string(i));
    store.SetInt("f.count", 41);
    store.SetInt("i", 7);
    store.SetString("f.route", "heroine_a");
    store.PushScope();
    store.TopScope()->SetString("x", "120");
}

void Evaluate(benchmark::State& state, const char* expression)
{
    CVelmoraVariables store;
    Fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.Evaluate(expression));
    state.SetItemsProcessed(state.iterations());
}
}

BENCHMARK_CAPTURE(Evaluate, variable, "f.count");
BENCHMARK_CAPTURE(Evaluate, increment, "f.count + 1");
BENCHMARK_CAPTURE(Evaluate, condition, "f.flag12 == 0 && f.route == 'heroine_a'");
BENCHMARK_CAPTURE(Evaluate, arithmetic, "(x * 3 + f.count) / 2 % 7 >= -10 || i < 3");
BENCHMARK_CAPTURE(Evaluate, indexed_name, "f.flag(i * 2) + g.name(i)");
BENCHMARK_CAPTURE(Evaluate, concatenation, "'chapter' + i + '_' + f.route + '.iet'");
