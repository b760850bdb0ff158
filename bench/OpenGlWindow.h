// A window with the OpenGL renderer for the renderer benchmarks; the benchmark is skipped with
// a reason when there is no display, no window or no OpenGL.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "graphics/RendererChoice.h"
#include "platform/IPlatform.h"

struct COpenGlWindow {
    std::unique_ptr<IPlatform> platform;
    std::shared_ptr<IGraphicsRenderer> renderer;

    // Null renderer (and the benchmark skipped) when OpenGL cannot draw here.
    COpenGlWindow(benchmark::State& state, int width, int height) : platform(CreatePlatform("sdl"))
    {
        if (!platform) {
            state.SkipWithError("no display");
            return;
        }
        IWindow& window = platform->GetWindow();
        if (window.Create(0, 0, width, height, {}, "bench")) {
            state.SkipWithError("no window");
            return;
        }
        bool software = false;
        renderer = CreateRenderer(window, false, software);
        if (!renderer || software) {
            renderer = nullptr;
            state.SkipWithError("OpenGL did not start");
        }
    }
};
