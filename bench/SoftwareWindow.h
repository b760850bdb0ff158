// A headless window with the software renderer for the renderer benchmarks; the benchmark is
// skipped with a reason when the renderer does not start.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/GdiRenderer.h"
#include "platform/headless/HeadlessWindow.h"

struct CSoftwareWindow {
    CHeadlessWindow window;
    std::shared_ptr<IGraphicsRenderer> renderer;

    // Null renderer (and the benchmark skipped) when the software renderer cannot start.
    CSoftwareWindow(benchmark::State& state, int width, int height)
    {
        window.Create(0, 0, width, height, {}, "");
        auto software = std::make_shared<CGdiRenderer>();
        if (software->Init(window)) {
            state.SkipWithError("the software renderer did not start");
            return;
        }
        renderer = software;
    }
};
