// One frame of a full-screen rule transition at 1280 x 720 through the stage: the frozen old
// picture drawn, the back page drawn through the rule's mask at a new position, composing and
// presenting included (the back page itself is drawn once, as while nothing
// on it moves). "x_memcpy" is the best frame time over the best time of a plain memcpy of the
// frame measured in this same run (the target for the software renderer is at most 4); the best
// frame is one at an end of the sweep, so "mid_x_memcpy" gives the same for the frames of the
// middle of the sweep (positions 112 to 143, where old, new and mixed pixels all take a share).
// With rule:0 the same picture is drawn whole without a transition, the cost of any whole
// frame. BM_RuleBlend and BM_RuleBlendRows time the software rule work alone (below).
// The OpenGL renderer runs when a display with OpenGL exists (xvfb-run, say); its time is the
// processor's side of the frame, as in bench_frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/FrameCopy.h"
#include "bench/OpenGlWindow.h"
#include "bench/SoftwareWindow.h"
#include "bench/scene/ReferencePictures.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/Blend.h"
#include "graphics/MemorySurface.h"
#include "graphics/RendererChoice.h"
#include "graphics/RuleMask.h"
#include "platform/IPlatform.h"

namespace {
const int WIDTH = 1280;
const int HEIGHT = 720;
const size_t FRAME_BYTES = size_t(WIDTH) * HEIGHT * 4;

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

// A rule of every grey level in diagonal bands with fine noise, so the mask is never uniform.
void FillRule(ISurface& rule)
{
    CSurfaceLock lock(rule);
    uint32_t noise = 12345;
    for (int y = 0; y < rule.GetHeight(); y++) {
        uint8_t* line = rule.GetLine(y);
        for (int x = 0; x < rule.GetWidth(); x++) {
            noise = noise * 1103515245u + 12345u;
            line[x] = static_cast<uint8_t>((x + y) / 8 + (noise >> 28));
        }
    }
}

std::shared_ptr<CVelmoraLayer> Picture(const std::shared_ptr<IGraphicsRenderer>& renderer, bool reversed)
{
    std::shared_ptr<ILayer> content = renderer->CreateLayer();
    content->SetSurface(ReferencePictures::Gradient(*renderer, WIDTH, HEIGHT));
    content->SetReverseX(reversed);
    return std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, content, nullptr);
}

// The same stage without a transition, its picture drawn whole each frame (as after an
// expose): what any whole frame costs (composing the picture, presenting it).
void RunPlain(benchmark::State& state, const std::shared_ptr<IGraphicsRenderer>& renderer, bool software)
{
    CStage stage(renderer, software, {WIDTH, HEIGHT, false});
    stage.GetRoot()->Set("bg", Picture(renderer, false));
    stage.Flip();
    double best = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        stage.Invalidate();
        stage.Update();
        stage.Render();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["x_memcpy"] = best / CopySeconds();
}

void RunTransition(benchmark::State& state, const std::shared_ptr<IGraphicsRenderer>& renderer, bool software)
{
    CStage stage(renderer, software, {WIDTH, HEIGHT, false});
    stage.GetRoot()->Set("bg", Picture(renderer, false));
    stage.Flip();
    stage.GetRoot()->Set("bg", Picture(renderer, true));
    CSurface rule;
    rule.Create(WIDTH, HEIGHT, ISurface::BITS_8, 0);
    FillRule(rule);
    stage.SetRule(rule);
    stage.SetTransitionState(CStage::TRANSITION_RULE);
    stage.SetVague(32);
    stage.Update();
    stage.Render();   // the back page is drawn into the transition layer once
    int position = 0;
    double best = 1e9, bestMiddle = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        position = position >= 287 ? -32 : position + 1;
        stage.SetTransitionPosition(position);
        stage.Update();
        stage.Render();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds);
        if (position >= 112 && position < 144) bestMiddle = std::min(bestMiddle, seconds);
    }
    state.counters["x_memcpy"] = best / CopySeconds();
    state.counters["mid_x_memcpy"] = bestMiddle / CopySeconds();
}

void BM_SoftwareRuleFrame(benchmark::State& state)
{
    CSoftwareWindow screen(state, WIDTH, HEIGHT);
    if (!screen.renderer) return;
    const std::shared_ptr<IGraphicsRenderer>& renderer = screen.renderer;
    if (state.range(0)) RunTransition(state, renderer, true);
    else RunPlain(state, renderer, true);
}
BENCHMARK(BM_SoftwareRuleFrame)->ArgName("rule")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OpenGlRuleFrame(benchmark::State& state)
{
    COpenGlWindow gl(state, WIDTH, HEIGHT);
    if (!gl.renderer) return;
    if (state.range(0)) RunTransition(state, gl.renderer, false);
    else RunPlain(state, gl.renderer, false);
}
BENCHMARK(BM_OpenGlRuleFrame)->ArgName("rule")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The rule work alone, as a mask surface made and then blended through (BM_RuleBlend) or as the
// renderer does it, the mask worked out a row at a time as the blend goes (BM_RuleBlendRows).
void RunRuleBlend(benchmark::State& state, bool rows)
{
    CSurface rule, mask, source, dest;
    rule.Create(WIDTH, HEIGHT, ISurface::BITS_8, 0);
    mask.Create(WIDTH, HEIGHT, ISurface::BITS_8, 0);
    source.Create(WIDTH, HEIGHT, ISurface::BITS_24, 0);
    dest.Create(WIDTH, HEIGHT, ISurface::BITS_24, 0);
    FillRule(rule);
    source.Fill(0xFF2040A0u);
    dest.Fill(0xFFA04020u);
    CBlitRect rect;
    MakeBlitRect(0, 0, WIDTH, HEIGHT, WIDTH, HEIGHT, rect);
    int position = 0;
    double best = 1e9;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        position = position >= 287 ? -32 : position + 1;
        if (rows) {
            BlendRule(dest, source, rule, position, 32, rect);
        } else {
            BuildRuleMask(mask, rule, position, 32);
            BlendMasked(dest, source, mask, rect);
        }
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["x_memcpy"] = best / CopySeconds();
}

void BM_RuleBlend(benchmark::State& state) { RunRuleBlend(state, false); }
BENCHMARK(BM_RuleBlend)->Unit(benchmark::kMicrosecond);

void BM_RuleBlendRows(benchmark::State& state) { RunRuleBlend(state, true); }
BENCHMARK(BM_RuleBlendRows)->Unit(benchmark::kMicrosecond);
}
