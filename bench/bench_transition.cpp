// One frame of a full-screen rule transition at 1280 x 720 through the stage: the sweep moved
// to a new position, composed and presented. "x_memcpy" is the best frame time over the best
// time of a plain memcpy of the frame measured in this same run (the target for the software
// renderer is at most 4); "mid_x_memcpy" gives the same for the best frame of the middle of the
// sweep (positions 112 to 143, where old, new and mixed pixels all take a share, and the most
// pixels turn), "mean_x_memcpy" for the mean frame over whole sweeps.
// With rule:1 nothing on either page moves, as in most transitions: the software renderer keeps
// both pictures and draws only the pixels that turn at each step. With rule:2 a 256 x 256
// picture moves across the new page every frame (as under a tween): the new page is drawn
// again each frame, which the software renderer does only where the picture was and is, and
// onto the screen it draws that area besides the pixels the step turns. With rule:0 the same
// picture is drawn whole without a transition, the cost of any whole frame. BM_RuleBlend and
// BM_RuleBlendRows time the software rule work alone over a whole frame (below).
// Times are this thread's processor time. The OpenGL renderer runs when a display with OpenGL
// exists (xvfb-run, say); its time is the processor's side of the frame, as in bench_frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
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

// This thread's processor seconds: other work on a busy machine does not count (the mean frame
// in wall-clock time would count every time the thread was not running).
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds for one memcpy of the frame, measured once (best of many) in this run.
double CopySeconds()
{
    static const double seconds = MeasureFrameCopy(FRAME_BYTES, ThreadSeconds);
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
        const double start = ThreadSeconds();
        stage.Invalidate();
        stage.Update();
        stage.Render();
        best = std::min(best, ThreadSeconds() - start);
    }
    state.counters["x_memcpy"] = best / CopySeconds();
}

// A picture of size x size on the page being made, for rule:2.
std::shared_ptr<CVelmoraLayer> Sprite(const std::shared_ptr<IGraphicsRenderer>& renderer, int size)
{
    std::shared_ptr<ILayer> content = renderer->CreateLayer();
    content->SetSurface(ReferencePictures::Gradient(*renderer, size, size));
    return std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, content, nullptr);
}

void RunTransition(benchmark::State& state, const std::shared_ptr<IGraphicsRenderer>& renderer, bool software,
                   bool moving)
{
    CStage stage(renderer, software, {WIDTH, HEIGHT, false});
    stage.GetRoot()->Set("bg", Picture(renderer, false));
    stage.Flip();
    stage.GetRoot()->Set("bg", Picture(renderer, true));
    std::shared_ptr<CVelmoraLayer> sprite;
    if (moving) {
        // A tween that never ends runs on the sprite, so the stage draws the new page each frame.
        sprite = Sprite(renderer, 256);
        stage.GetRoot()->Set("sprite", sprite);
        sprite->AddTween(1);
        stage.SetTweenQuery([](int32_t) { return true; });
    }
    CSurface rule;
    rule.Create(WIDTH, HEIGHT, ISurface::BITS_8, 0);
    FillRule(rule);
    stage.SetRule(rule);
    stage.SetTransitionState(CStage::TRANSITION_RULE);
    stage.SetVague(32);
    stage.Update();
    stage.Render();   // the first frame draws the new page and keeps both pictures
    int position = 0;
    double best = 1e9, bestMiddle = 1e9, total = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        position = position >= 287 ? -32 : position + 1;
        stage.SetTransitionPosition(position);
        if (sprite) sprite->GetBackDisplay()->SetLeft((position + 32) * 3);
        stage.Update();
        stage.Render();
        const double seconds = ThreadSeconds() - start;
        best = std::min(best, seconds);
        total += seconds;
        if (position >= 112 && position < 144) bestMiddle = std::min(bestMiddle, seconds);
    }
    state.counters["x_memcpy"] = best / CopySeconds();
    state.counters["mid_x_memcpy"] = bestMiddle / CopySeconds();
    state.counters["mean_x_memcpy"] = total / static_cast<double>(state.iterations()) / CopySeconds();
}

void BM_SoftwareRuleFrame(benchmark::State& state)
{
    CSoftwareWindow screen(state, WIDTH, HEIGHT);
    if (!screen.renderer) return;
    const std::shared_ptr<IGraphicsRenderer>& renderer = screen.renderer;
    if (state.range(0)) RunTransition(state, renderer, true, state.range(0) == 2);
    else RunPlain(state, renderer, true);
}
BENCHMARK(BM_SoftwareRuleFrame)->ArgName("rule")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_OpenGlRuleFrame(benchmark::State& state)
{
    COpenGlWindow gl(state, WIDTH, HEIGHT);
    if (!gl.renderer) return;
    if (state.range(0)) RunTransition(state, gl.renderer, false, state.range(0) == 2);
    else RunPlain(state, gl.renderer, false);
}
BENCHMARK(BM_OpenGlRuleFrame)->ArgName("rule")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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
        const double start = ThreadSeconds();
        position = position >= 287 ? -32 : position + 1;
        if (rows) {
            BlendRule(dest, source, rule, position, 32, rect);
        } else {
            BuildRuleMask(mask, rule, position, 32);
            BlendMasked(dest, source, mask, rect);
        }
        benchmark::ClobberMemory();
        best = std::min(best, ThreadSeconds() - start);
    }
    state.counters["x_memcpy"] = best / CopySeconds();
}

void BM_RuleBlend(benchmark::State& state) { RunRuleBlend(state, false); }
BENCHMARK(BM_RuleBlend)->Unit(benchmark::kMicrosecond);

void BM_RuleBlendRows(benchmark::State& state) { RunRuleBlend(state, true); }
BENCHMARK(BM_RuleBlendRows)->Unit(benchmark::kMicrosecond);
}
