// Frame time of the reference scene at 1280 x 720 through the stage: update and render passes,
// presenting included. Argument "frame": 1 animated turns, slides and fades layers every frame
// (resampling and re-rendering the offscreen container, composing the changed area); 0 still
// redraws the unchanged scene whole from the cached pictures (as after an expose); 2 unchanged
// is what a frame of a still scene costs (the update pass; nothing is drawn). The OpenGL renderer runs when a display with OpenGL exists (under xvfb-run, say);
// otherwise its cases are skipped with the reason.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/OpenGlWindow.h"
#include "bench/SoftwareWindow.h"
#include "bench/scene/ReferenceScene.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/RendererChoice.h"
#include "platform/IPlatform.h"

namespace {
const int WIDTH = 1280;
const int HEIGHT = 720;

void RunFrames(benchmark::State& state, CStage& stage, CVelmoraLayer& scene, int kind)
{
    int frame = 0;
    for (auto _ : state) {
        if (kind == 1) AnimateReferenceScene(scene, ++frame);
        if (kind == 0) stage.Invalidate();
        stage.Update();
        stage.Render();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void RunScene(benchmark::State& state, const std::shared_ptr<IGraphicsRenderer>& renderer, bool software)
{
    CStage stage(renderer, software, {WIDTH, HEIGHT, false});
    std::shared_ptr<CVelmoraLayer> scene = BuildReferenceScene(renderer, WIDTH, HEIGHT);
    stage.GetRoot()->Set("scene", scene);
    stage.Flip();
    stage.Update();
    stage.Render();   // the first picture, and the frames that start from a cleared screen
    stage.Invalidate();
    stage.Render();
    RunFrames(state, stage, *scene, static_cast<int>(state.range(0)));
}

void BM_SoftwareFrame(benchmark::State& state)
{
    CSoftwareWindow screen(state, WIDTH, HEIGHT);
    if (!screen.renderer) return;
    const std::shared_ptr<IGraphicsRenderer>& renderer = screen.renderer;
    RunScene(state, renderer, true);
}
BENCHMARK(BM_SoftwareFrame)->ArgName("frame")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_OpenGlFrame(benchmark::State& state)
{
    COpenGlWindow gl(state, WIDTH, HEIGHT);
    if (!gl.renderer) return;
    RunScene(state, gl.renderer, false);
}
BENCHMARK(BM_OpenGlFrame)->ArgName("frame")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
}
