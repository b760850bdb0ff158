// The reference message window filling a 1280 x 720 screen (about 230 characters with ruby,
// outline and shadow) through the stage with the software renderer, beside a memcpy of one
// frame measured in the same run. "x_copy" is the mean processor time of a case over the best
// copy time (the thread's own processor time: the machines are shared).
// - Typing: every frame advances the tweens by 16 ms while the characters fade in one after
//   another (30 ms apart), then the update and render passes; the page is laid out once.
// - Still: the update and render passes of a page where nothing changes.
// - Page: clearing and printing the whole page and laying it out (glyphs from the cache).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "bench/FrameCopy.h"
#include "bench/scene/MessageScene.h"
#include "display/Stage.h"
#include "display/TweenRegistry.h"
#include "display/VelmoraLayer.h"
#include "graphics/GdiRenderer.h"
#include "platform/headless/HeadlessWindow.h"
#include "text/LinkableTextLayer.h"

namespace {
const int WIDTH = 1280;
const int HEIGHT = 720;
const size_t FRAME_BYTES = size_t(WIDTH) * HEIGHT * 4;

double Now()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Seconds for one memcpy of the frame, best of many, in this run.
double CopySeconds()
{
    static const double seconds = MeasureFrameCopy(FRAME_BYTES, Now);
    return seconds;
}

CTextLayer::CTweenList FadeIn()
{
    CTextLayer::CTweenInfo fade;
    fade.param = CTextLayer::CTweenInfo::PARAM_ALPHA;
    fade.diff = -255;
    fade.time = 300;
    fade.delay = 30;
    return {fade};
}

struct CWindow {
    CWindow()
    {
        window.Create(0, 0, WIDTH, HEIGHT, {}, "");
        renderer->Init(window);
        stage = std::make_unique<CStage>(renderer, true, CStage::CSettings{WIDTH, HEIGHT, false});
        scene = BuildMessageScene(renderer, WIDTH, HEIGHT, 28, messageFontFile);
        stage->GetRoot()->Set("panel", std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, scene.panel));
        stage->Flip();
        stage->GetMessageLayers()["message"] = {scene.text, false};
        PrintMessagePage(*scene.text, 3);
        Frame();
    }
    void Frame()
    {
        stage->Update();
        stage->Render();
    }
    CHeadlessWindow window;
    std::shared_ptr<CGdiRenderer> renderer = std::make_shared<CGdiRenderer>();
    std::unique_ptr<CStage> stage;
    CMessageScene scene;
};

void Report(benchmark::State& state, double seconds, const CWindow& window)
{
    state.counters["x_copy"] = seconds / static_cast<double>(state.iterations()) / CopySeconds();
    state.counters["chars"] = window.scene.text->GetCharacterCount();
}

void BM_TextLayerTyping(benchmark::State& state)
{
    CWindow window;
    const CTextLayer::CTweenList fade = FadeIn();
    uint32_t now = 1;
    window.scene.text->StartEffects(fade, false);
    double seconds = 0;
    for (auto _ : state) {
        const double start = Now();
        UpdateTweens(now += 16);
        window.Frame();
        seconds += Now() - start;
        if (window.scene.text->IsInEffectDone()) {
            // The page has been typed: type it again (not timed).
            window.scene.text->FinishEffects();
            window.scene.text->StartEffects(fade, false);
        }
    }
    Report(state, seconds, window);
    DeleteAllTweens();
}
BENCHMARK(BM_TextLayerTyping)->Unit(benchmark::kMillisecond);

void BM_TextLayerStill(benchmark::State& state)
{
    CWindow window;
    double seconds = 0;
    for (auto _ : state) {
        const double start = Now();
        window.Frame();
        seconds += Now() - start;
    }
    Report(state, seconds, window);
}
BENCHMARK(BM_TextLayerStill)->Unit(benchmark::kMicrosecond);

void BM_TextLayerPage(benchmark::State& state)
{
    CWindow window;
    double seconds = 0;
    for (auto _ : state) {
        const double start = Now();
        window.scene.text->Clear();
        PrintMessagePage(*window.scene.text, 3);
        window.scene.text->UpdateLayout();
        seconds += Now() - start;
    }
    Report(state, seconds, window);
}
BENCHMARK(BM_TextLayerPage)->Unit(benchmark::kMillisecond);
}
