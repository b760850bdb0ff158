// A transition through the stage drawn by the OpenGL renderer (rule mask worked out in the
// layer program) and by the software renderer (mask built in memory, masked blend): the
// pictures agree within 3 steps per channel, with and without a vague edge, and for a fade.
#include "tests/graphics_gl/GlTestSupport.h"

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/RuleMask.h"

using namespace gltest;

namespace {
constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

uint32_t OldPicture(int x, int y) { return Rgb(250 - 3 * x, 5 * y, 40 + 2 * x); }
uint32_t NewPicture(int x, int y) { return Rgb(20 + 2 * y, 200 - 3 * x, 250 - 4 * y); }
// Every grey level appears: a diagonal sweep with a band of fine steps. The rule is half the
// screen wide, so it is repeated across.
uint32_t RuleLevel(int x, int y) { return static_cast<uint32_t>((7 * x + 5 * y) & 255); }

std::shared_ptr<CVelmoraLayer> Picture(const std::shared_ptr<IGraphicsRenderer>& renderer, uint32_t (*pixel)(int, int))
{
    std::shared_ptr<ILayer> content = renderer->CreateLayer();
    content->SetSurface(MakeImage(*renderer, WIDTH, HEIGHT, ISurface::BITS_24, pixel));
    return std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, content, nullptr);
}

struct CTransitionCase {
    int state;
    int position;
    int vague;
    int alpha;
};

// The old picture shown, the new one on the back page, then one frame of the transition.
CPicture DrawTransition(const std::shared_ptr<IGraphicsRenderer>& renderer, bool software, const CTransitionCase& c)
{
    CStage stage(renderer, software, {WIDTH, HEIGHT, false});
    stage.GetRoot()->Set("bg", Picture(renderer, OldPicture));
    stage.Flip();
    stage.GetRoot()->Set("bg", Picture(renderer, NewPicture));
    CSurface rule;
    rule.Create(WIDTH / 2, HEIGHT, ISurface::BITS_8, 0);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH / 2; ++x) rule.GetLine(y)[x] = static_cast<uint8_t>(RuleLevel(x, y));
    EXPECT_FALSE(stage.SetRule(rule));
    stage.SetTransitionState(c.state);
    stage.SetVague(c.vague);
    stage.SetTransitionPosition(c.position);
    stage.GetTransitionLayer()->SetAlpha(c.alpha);
    auto screen24 = std::make_shared<CSurface>();
    screen24->Create(WIDTH, HEIGHT, ISurface::BITS_24, 0);
    if (software) renderer->SetRenderTarget(screen24);
    stage.Update();
    stage.Render();
    return software ? ReadPicture(*screen24) : CopyScreen(*renderer);
}

using CTransitionFixture = TGlFixture<WIDTH, HEIGHT>;
}

TEST_F(CTransitionFixture, OpenGlTransitionMatchesTheSoftwareOne)
{
    const CTransitionCase cases[] = {
        {CStage::TRANSITION_RULE, 100, 0, 255},    // hard edge
        {CStage::TRANSITION_RULE, 128, 40, 255},   // soft edge
        {CStage::TRANSITION_RULE, -40, 40, 255},   // nothing turned yet
        {CStage::TRANSITION_FADE, 0, 0, 100},
    };
    for (const CTransitionCase& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " position " + std::to_string(c.position) + " vague " +
                     std::to_string(c.vague));
        const CPicture soft = DrawTransition(software, true, c);
        const CPicture gl = DrawTransition(gpu, false, c);
        ASSERT_EQ(gl.width, WIDTH);
        EXPECT_EQ(FirstDifference(soft, gl, 3), "");
        // The rule really decides: a pixel whose level is at or below the edge shows the new
        // picture, one at or above its far side the old.
        if (c.state != CStage::TRANSITION_RULE) continue;
        for (int y = 0; y < HEIGHT; y += 7) {
            for (int x = 0; x < WIDTH; x += 5) {
                const int mask = RuleMaskValue(static_cast<int>(RuleLevel(x % (WIDTH / 2), y)), c.position, c.vague);
                if (mask != 0 && mask != 255) continue;
                const uint32_t expected = mask == 255 ? NewPicture(x, y) : OldPicture(x, y);
                EXPECT_EQ(soft.At(x, y)[2], (expected >> 16) & 255) << x << "," << y;
            }
        }
    }
}
