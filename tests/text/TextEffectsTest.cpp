// Text effects through the tween registry (delays per character, random delays, continuing,
// finishing, out-effects on a cleared page) and links (hover pulse, a click running the action
// once, inert links, enabling again).
#include <gtest/gtest.h>

#include <set>

#include "display/ILayer.h"
#include "display/IPointer.h"
#include "display/TweenRegistry.h"
#include "tests/text/TextLayerFixture.h"

namespace {

using namespace textlayer_test;
using CTweenInfo = CTextLayer::CTweenInfo;

CTweenInfo Effect(int32_t param, int32_t diff, int32_t time, int32_t delay, bool random = false, bool out = false)
{
    CTweenInfo e;
    e.param = param;
    e.diff = diff;
    e.time = time;
    e.delay = delay;
    e.randomDelay = random;
    e.out = out;
    return e;
}

std::vector<const CTextLayer::COneChar*> BaseChars(const CTextLayer& layer)
{
    std::vector<const CTextLayer::COneChar*> out;
    for (const auto& line : layer.GetLines())
        for (const auto& block : line->blocks)
            for (const auto& c : block->baseChars) out.push_back(c.get());
    return out;
}

std::vector<int32_t> Alphas(const CTextLayer& layer)
{
    std::vector<int32_t> out;
    for (const auto* c : BaseChars(layer)) out.push_back(c->GetAlpha());
    return out;
}

// The registry is process-wide: each test runs on a clock of its own, far from the others.
class TextEffectsTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteAllTweens(); }
    uint32_t t0 = 100000;
};

TEST_F(TextEffectsTest, FadeInWithDelayPerCharacter)
{
    auto layer = MakeLayer();
    layer->Print("あいう");
    layer->StartEffects({Effect(CTweenInfo::PARAM_ALPHA, -255, 300, 30)}, true);
    EXPECT_EQ(Alphas(*layer), (std::vector<int32_t>{0, 0, 0}));
    UpdateTweens(t0);  // the frame the tweens start in
    UpdateTweens(t0 + 150);
    EXPECT_EQ(Alphas(*layer), (std::vector<int32_t>{127, 102, 76}));
    UpdateTweens(t0 + 300);
    EXPECT_EQ(Alphas(*layer), (std::vector<int32_t>{255, 229, 204}));
    EXPECT_FALSE(layer->IsInEffectDone());
    UpdateTweens(t0 + 360);
    EXPECT_EQ(Alphas(*layer), (std::vector<int32_t>{255, 255, 255}));
    EXPECT_TRUE(layer->IsInEffectDone());
}

TEST_F(TextEffectsTest, ContinuingAnimatesOnlyNewTextAndFinishingPutsValuesBack)
{
    auto layer = MakeLayer();
    const CTextLayer::CTweenList fade = {Effect(CTweenInfo::PARAM_ALPHA, -255, 300, 30)};
    layer->Print("あ");
    layer->StartEffects(fade, true);
    layer->FinishInEffects();
    layer->Print("い");
    layer->StartEffects(fade, true);
    EXPECT_EQ(Alphas(*layer), (std::vector<int32_t>{255, 0}));
    // From character 0 again, with a move (characters stand at 0 in their one-character
    // blocks): finishing puts every character back in place.
    layer->StartEffects({Effect(CTweenInfo::PARAM_LEFT, 50, 300, 0)}, false);
    EXPECT_EQ(BaseChars(*layer)[0]->GetLeft(), 50);
    EXPECT_EQ(BaseChars(*layer)[1]->GetLeft(), 50);
    layer->FinishEffects();
    layer->UpdateLayout();
    EXPECT_EQ(Alphas(*layer), (std::vector<int32_t>{255, 255}));
    EXPECT_EQ(BaseChars(*layer)[0]->GetLeft(), 0);
    EXPECT_EQ(BaseChars(*layer)[1]->GetLeft(), 0);
    EXPECT_TRUE(layer->IsInEffectDone());
}

// Each character becomes visible one millisecond after its start delay: the order in which
// they appear is the permutation, and two random effects started together share it.
TEST_F(TextEffectsTest, RandomDelaysArePermutationsSharedByEffects)
{
    auto layer = MakeLayer();
    layer->Print("あいうえお");
    layer->StartEffects({Effect(CTweenInfo::PARAM_ALPHA, -255, 1, 10, true), Effect(CTweenInfo::PARAM_TOP, 100, 1, 10, true)},
                        false);
    UpdateTweens(t0);
    const auto chars = BaseChars(*layer);
    std::set<size_t> shown;
    for (int k = 0; k < 5; ++k) {
        UpdateTweens(t0 + 10 * k + 1);
        for (size_t i = 0; i < chars.size(); ++i) {
            const bool visible = chars[i]->GetAlpha() == 255;
            EXPECT_EQ(visible, chars[i]->GetTop() == 8) << "character " << i << " at step " << k;
            if (visible) shown.insert(i);
        }
        EXPECT_EQ(shown.size(), static_cast<size_t>(k + 1)) << "one more character per step";
    }
}

TEST_F(TextEffectsTest, ClearPlaysOutEffectsOnTheLeavingPage)
{
    auto layer = MakeLayer();
    layer->Print("あい");
    layer->Clear({Effect(CTweenInfo::PARAM_ALPHA, -255, 100, 0, false, true)});
    EXPECT_EQ(layer->GetCharacterCount(), 0);
    ASSERT_EQ(layer->GetLines().size(), 1u);
    EXPECT_TRUE(layer->GetLines()[0]->blocks.empty());
    EXPECT_FALSE(layer->IsOutEffectDone());
    layer->Print("う");
    EXPECT_EQ(BaseChars(*layer).size(), 1u);
    UpdateTweens(t0);
    UpdateTweens(t0 + 100);
    EXPECT_TRUE(layer->IsOutEffectDone());
    // An empty page clears to nothing; the next real clear drops the leaving page.
    layer->Clear();
    layer->Clear();
    EXPECT_EQ(layer->GetCharacterCount(), 0);
}

// A pointer the tests move and press.
class CTestPointer : public IPointer {
public:
    void GetWindowPosition(int& px, int& py) override { px = x, py = y; }
    void GetGamePosition(int& px, int& py) override { px = x, py = y; }
    bool IsButtonDown() override { return pressed; }
    bool IsButtonPressed() override { return pressed; }
    int x = -100, y = -100;
    bool pressed = false;
};

class TextLinkTest : public TextEffectsTest {
protected:
    void SetUp() override
    {
        renderer->SetPointer(&pointer);
        layer = MakeLayer(renderer);
        // あ and い (x 0 to 47, y 8 to 31) are the link; う after it is not.
        layer->BeginLink([this] { ++clicks; });
        layer->Print("あい");
        layer->EndLink();
        layer->Print("う");
    }
    void Frame(int x, int y, bool pressed = false)
    {
        pointer.x = x;
        pointer.y = y;
        pointer.pressed = pressed;
        layer->Update(CMatrix2D(), 255.0f);
    }
    CLinkableTextLayer::CLinkableOneChar& Char(size_t i) { return *layer->GetLinks()[0]->chars[i]; }

    std::shared_ptr<CGdiRenderer> renderer = std::make_shared<CGdiRenderer>();
    CTestPointer pointer;
    std::shared_ptr<CLinkableTextLayer> layer;
    int clicks = 0;
};

TEST_F(TextLinkTest, HoverPulsesTheWholeLinkUntilThePointerLeaves)
{
    ASSERT_EQ(layer->GetLinks().size(), 1u);
    EXPECT_EQ(layer->GetLinks()[0]->chars.size(), 2u) << "text after the link's end stays out of it";
    Frame(30, 15);
    EXPECT_TRUE(layer->GetLinks()[0]->hovered);
    const int32_t pulses[2] = {Char(0).pulse, Char(1).pulse};
    EXPECT_TRUE(IsTweenActive(pulses[0]) && IsTweenActive(pulses[1]));
    // From one character of the link to the next: the pulse goes on.
    Frame(5, 15);
    EXPECT_EQ(Char(0).pulse, pulses[0]);
    EXPECT_EQ(Char(1).pulse, pulses[1]);
    UpdateTweens(t0);
    UpdateTweens(t0 + 250);
    EXPECT_EQ(Char(0).hitArea->GetAlpha(), 64);
    // Onto text outside the link: the pulse runs out and rests invisible.
    Frame(60, 15);
    EXPECT_FALSE(layer->GetLinks()[0]->hovered);
    UpdateTweens(t0 + 500);
    UpdateTweens(t0 + 1000);
    EXPECT_EQ(Char(0).hitArea->GetAlpha(), 0);
    EXPECT_FALSE(IsTweenActive(pulses[0]));
    EXPECT_EQ(clicks, 0);
}

TEST_F(TextLinkTest, AClickRunsTheActionOnceThenLinksAreInertUntilEnabled)
{
    Frame(60, 15, true);
    EXPECT_EQ(clicks, 0) << "a click beside the link";
    Frame(5, 15, true);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Char(0).hitArea->GetEventHandler(ILayer::EVENT_CLICK));
    Frame(5, 15, false);
    Frame(5, 15, true);
    EXPECT_EQ(clicks, 1) << "inert after the click";
    layer->EnableLinks();
    Frame(5, 15, false);
    Frame(30, 15, true);
    EXPECT_EQ(clicks, 2);
    layer->EnableLinks();
    layer->DisableLinks();
    Frame(5, 15, false);
    Frame(5, 15, true);
    EXPECT_EQ(clicks, 2) << "disabled";
}

TEST_F(TextLinkTest, AnOpenLinkEndsAtTheLayoutAndAClearDropsLinks)
{
    layer->BeginLink([this] { clicks += 10; });
    layer->Print("え");
    EXPECT_TRUE(layer->IsInsideLink());
    layer->UpdateLayout();
    EXPECT_FALSE(layer->IsInsideLink());
    layer->Print("お");
    EXPECT_EQ(layer->GetLinks()[1]->chars.size(), 1u);
    layer->Clear();
    EXPECT_TRUE(layer->GetLinks().empty());
}

}

namespace {

// An action that empties the page (a jump to a scene that clears the window) ends the frame's
// pass over the links: the other links' characters are gone.
TEST_F(TextLinkTest, AnActionThatClearsThePageEndsThePass)
{
    auto clearing = MakeLayer(renderer);
    clearing->BeginLink([&] {
        ++clicks;
        clearing->Clear();
    });
    clearing->Print("あ");
    clearing->BeginLink([this] { clicks += 10; });
    clearing->Print("い");
    clearing->EndLink();
    pointer.x = 5;
    pointer.y = 15;
    pointer.pressed = true;
    clearing->Update(CMatrix2D(), 255.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(clearing->GetLinks().empty());
}

}
