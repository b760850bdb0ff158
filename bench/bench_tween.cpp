// One frame of the tween registry with 1,000 running tweens, beside a plain loop that writes
// 1,000 ints. "x_plain" is the best frame time over the best plain loop time of this same run
// (best of many: the machines are shared and noisy); "us_per_frame" is the best frame itself.
// The tweens ease (easeinout_cubic) endlessly back and forth, so none ever ends; BM_IntTweens
// sets plain ints, BM_LayerTweens moves display objects through a weak pointer and a property
// setter, as a layer tween does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "display/DisplayObject.h"
#include "display/Tween.h"
#include "display/TweenRegistry.h"

namespace {

const int TWEENS = 1000;

using CClock = std::chrono::steady_clock;

double Seconds(CClock::time_point start)
{
    return std::chrono::duration<double>(CClock::now() - start).count();
}

// Seconds for one pass writing 1,000 ints, measured once (best of many) in this run.
double PlainSeconds()
{
    static double seconds = [] {
        std::vector<int32_t> values(TWEENS);
        double best = 1e9;
        for (int round = 0; round < 20000; ++round) {
            const auto start = CClock::now();
            for (int k = 0; k < TWEENS; ++k) values[k] = round + k;
            benchmark::DoNotOptimize(values.data());
            benchmark::ClobberMemory();
            best = std::min(best, Seconds(start));
        }
        return best;
    }();
    return seconds;
}

std::unique_ptr<TTween<int32_t>> Endless(TTween<int32_t>::CSetter setter, int k)
{
    auto tween = std::make_unique<TTween<int32_t>>(std::move(setter), 0, 1000 + k, 1000 + k % 300, k % 50);
    tween->SetEase(Easing::FindEase("easeinout_cubic"));
    tween->SetYoyoCount(-1);
    return tween;
}

void RunFrames(benchmark::State& state)
{
    uint32_t now = 1;
    UpdateTweens(now);   // every tween's first update
    double best = 1e9;
    for (auto _ : state) {
        now += 16;
        const auto start = CClock::now();
        UpdateTweens(now);
        benchmark::ClobberMemory();
        best = std::min(best, Seconds(start));
    }
    state.counters["x_plain"] = best / PlainSeconds();
    state.counters["us_per_frame"] = best * 1e6;
    DeleteAllTweens();
}

void BM_PlainLoop(benchmark::State& state)
{
    std::vector<int32_t> values(TWEENS);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int k = 0; k < TWEENS; ++k) values[k] = round + k;
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["us_per_pass"] = PlainSeconds() * 1e6;
}

void BM_IntTweens(benchmark::State& state)
{
    std::vector<int32_t> values(TWEENS);
    for (int k = 0; k < TWEENS; ++k) RegisterTween(Endless([&values, k](int32_t v) { values[k] = v; }, k));
    RunFrames(state);
}

void BM_LayerTweens(benchmark::State& state)
{
    using CPropertySetter = void (IDisplayObject::*)(int32_t);
    std::vector<std::shared_ptr<IDisplayObject>> objects;
    for (int k = 0; k < TWEENS; ++k) {
        objects.push_back(std::make_shared<CDisplayObject>());
        std::weak_ptr<IDisplayObject> driven = objects.back();
        const CPropertySetter property = k % 2 ? &IDisplayObject::SetLeft : &IDisplayObject::SetAlpha;
        RegisterTween(Endless([driven, property](int32_t v) {
            if (std::shared_ptr<IDisplayObject> object = driven.lock()) (object.get()->*property)(v);
        }, k));
    }
    RunFrames(state);
}

}

BENCHMARK(BM_PlainLoop);
BENCHMARK(BM_IntTweens);
BENCHMARK(BM_LayerTweens);
