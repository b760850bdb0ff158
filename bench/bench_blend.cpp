// Blending one full-screen 1280 x 720 layer with every routine of the blend family, beside a
// plain memcpy of that frame. "x_memcpy" is the best blend time over the best copy time of this
// same run (best of many, as the machines are shared and noisy; the target is at most 4 onto
// the screen, dest32:0). Pixels are pseudo-random, so no routine meets only easy cases.
// BM_BlendBuild runs the same routines in each build this processor has, for comparing machines
// without the widest registers (a processor with AVX2 or AVX-512 runs those builds in BM_Blend;
// build:1 here is what a plain x86-64 runs there).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "bench/FrameCopy.h"
#include "graphics/Blend.h"
#include "graphics/BlendRows.h"
#include "graphics/MemorySurface.h"

namespace {

const int WIDTH = 1280;
const int HEIGHT = 720;
const size_t FRAME_BYTES = size_t(WIDTH) * HEIGHT * 4;

void FillRandom(CSurface& surface, uint32_t seed)
{
    std::mt19937 random(seed);
    uint8_t* p = surface.GetLine(0);
    for (size_t i = 0; i < FRAME_BYTES; i += 4) {
        uint32_t v = random();
        std::memcpy(p + i, &v, 4);
    }
}

// Seconds for one memcpy of the frame, measured once (best of many) in this run.
double CopySeconds()
{
    static const double seconds = MeasureFrameCopy(FRAME_BYTES, WallSeconds);
    return seconds;
}

void BM_MemcpyFrame(benchmark::State& state)
{
    RunFrameCopies(state, FRAME_BYTES);
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

// Arguments: destination BITS_32 (0/1), layer mode, source BITS_32 (0/1), opacity.
void BM_Blend(benchmark::State& state)
{
    bool dest32 = state.range(0), source32 = state.range(2);
    int mode = int(state.range(1)), opacity = int(state.range(3));
    CSurface source, dest;
    source.Create(WIDTH, HEIGHT, source32 ? ISurface::BITS_32 : ISurface::BITS_24, 0);
    dest.Create(WIDTH, HEIGHT, dest32 ? ISurface::BITS_32 : ISurface::BITS_24, 0);
    FillRandom(source, 1);
    FillRandom(dest, 2);
    CBlitRect rect;
    MakeBlitRect(0, 0, WIDTH, HEIGHT, WIDTH, HEIGHT, rect);
    double best = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Blend(dest, source, rect, mode, opacity, 0x00FF00FF);
        benchmark::DoNotOptimize(dest.GetLine(0));
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["x_memcpy"] = best / CopySeconds();
}

// The routines of BM_Blend, each argument list after `prefix`.
void AddBlendArguments(benchmark::internal::Benchmark* b, std::vector<int64_t> prefix)
{
    auto add = [&](int dest32, int mode, int source32, int opacity) {
        std::vector<int64_t> args = prefix;
        args.insert(args.end(), {dest32, mode, source32, opacity});
        b->Args(args);
    };
    for (int dest32 : {1, 0})
        for (int mode : {CLayerMode::NORMAL, CLayerMode::ADD, CLayerMode::MULTIPLY, CLayerMode::SCREEN})
            for (int source32 : {1, 0})
                for (int opacity : {255, 128}) add(dest32, mode, source32, opacity);
    for (int dest32 : {1, 0})
        for (int opacity : {255, 128}) add(dest32, CLayerMode::COLOR_KEY, 1, opacity);
}

void BlendArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"dest32", "mode", "source32", "opacity"});
    AddBlendArguments(b, {});
}
BENCHMARK(BM_Blend)->Apply(BlendArguments)->Unit(benchmark::kMicrosecond);

// Arguments: build (BLEND_CODE), then those of BM_Blend; the rows of that build over the frame.
void BM_BlendBuild(benchmark::State& state)
{
    BLEND_CODE code = BLEND_CODE(state.range(0));
    if (!CanRunBlendCode(code)) {
        state.SkipWithError("not supported by this processor");
        return;
    }
    bool dest32 = state.range(1), source32 = state.range(3);
    int opacity = int(state.range(4));
    BlendRow row = FindBlendRow(code, dest32, int(state.range(2)), source32, opacity == 255);
    CSurface source, dest;
    source.Create(WIDTH, HEIGHT, source32 ? ISurface::BITS_32 : ISurface::BITS_24, 0);
    dest.Create(WIDTH, HEIGHT, dest32 ? ISurface::BITS_32 : ISurface::BITS_24, 0);
    FillRandom(source, 1);
    FillRandom(dest, 2);
    CBlendParams params{opacity, 0xFF00FF};
    double best = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int y = 0; y < HEIGHT; y++) row(dest.GetLine(y), source.GetLine(y), WIDTH, params);
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["x_memcpy"] = best / CopySeconds();
}

void BlendBuildArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"build", "dest32", "mode", "source32", "opacity"});
    for (int code : {CODE_SCALAR, CODE_BASELINE, CODE_AVX2, CODE_AVX512}) AddBlendArguments(b, {code});
}
BENCHMARK(BM_BlendBuild)->Apply(BlendBuildArguments)->Unit(benchmark::kMicrosecond);

} // namespace
