// The reference frame benchmarks quote their figures against: one memcpy of a whole frame, the
// best of 200 timed with the benchmark's own clock, and a benchmark that copies frames.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

// Wall-clock seconds, for benchmarks that do not time their thread's processor use.
inline double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Seconds for one copy of `bytes`, the best of 200 rounds as `clock` (seconds) measures them.
template <class TClock>
double MeasureFrameCopy(size_t bytes, TClock clock)
{
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    double best = 1e9;
    for (int round = 0; round < 200; round++) {
        const double start = clock();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        best = std::min(best, clock() - start);
    }
    return best;
}

// The body of a benchmark that copies a frame of `bytes` again and again.
inline void RunFrameCopies(benchmark::State& state, size_t bytes)
{
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
