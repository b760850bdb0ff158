// The text input tags on a software stage: the dialog's keys, its click delay and the window
// button closing it, and the edit field's Return delay and slot.
#include <gtest/gtest.h>

#include "display/TweenRegistry.h"
#include "platform/headless/HeadlessWindow.h"
#include "tests/core/CoreHarness.h"
#include "text/ITextInput.h"

namespace {

const int TAB = 9, RETURN = 13, ESCAPE = 27;

// A game on a 320x240 software stage.
class CInputGame : public CStageGame {
public:
    explicit CInputGame(const std::string& script) : CStageGame(script, 320, 240, 1) {}
    ITextInput* Typing() { return harness.core.GetTextInput(); }
    int Status() { return harness.core.GetStatus(); }
};

const char* const YES_NO = "[dialog varname=r textfield=t message=hi]\n[var name=after data=1]\n[stop]\n";

}

TEST(TextInputTags, DialogKeysGiveTheirResults)
{
    struct CCase {
        std::vector<int> keys;
        const char* result;
    };
    // Tab goes from the field to OK to Cancel; Return presses the focused button (OK from the field).
    const CCase cases[] = {{{RETURN}, "1"}, {{TAB, RETURN}, "1"}, {{TAB, TAB, RETURN}, "0"}, {{ESCAPE}, "0"}};
    for (const CCase& c : cases) {
        CInputGame game(YES_NO);
        game.Frame();
        ASSERT_EQ(game.Status(), CVelmora::DIALOG);
        game.Typing()->OnText("ab");
        for (int key : c.keys) game.Typing()->OnKey(key, false);
        game.Frame();
        EXPECT_EQ(game.harness.Var("r"), c.result);
        EXPECT_EQ(game.harness.Var("t"), "ab");
        EXPECT_EQ(game.harness.Var("after"), "1");
    }
}

TEST(TextInputTags, DialogClicksCountOnlyAfterHalfASecond)
{
    // A 240 x 80 box under a 22-pixel title bar, centred: OK spans x 50 to 149, y 131 to 160.
    CInputGame game(YES_NO);
    game.Frame();
    game.Typing()->OnClick(100, 145);
    game.Frame();
    EXPECT_EQ(game.Status(), CVelmora::DIALOG);
    game.Frame(31);
    game.Typing()->OnClick(100, 110);   // on the field, not a button
    game.Frame();
    EXPECT_EQ(game.Status(), CVelmora::DIALOG);
    game.Typing()->OnClick(100, 145);
    game.Frame();
    EXPECT_EQ(game.harness.Var("r"), "1");
    EXPECT_EQ(game.harness.Var("after"), "1");
}

TEST(TextInputTags, WindowButtonClosesTheDialogWithoutAResult)
{
    CInputGame game(YES_NO);
    game.Frame();
    game.Typing()->OnText("ab");
    EXPECT_FALSE(game.harness.core.OnWindowButton(0));
    EXPECT_EQ(game.Status(), CVelmora::RUN);
    game.Frame();
    EXPECT_EQ(game.harness.Var("after"), "1");
    EXPECT_EQ(game.harness.Var("r"), "");
    EXPECT_EQ(game.harness.Var("t"), "");
    EXPECT_EQ(game.Typing(), nullptr);
}

TEST(TextInputTags, FieldIgnoresReturnInItsFirstSecondAndGoesTheFrameAfter)
{
    CInputGame game("[ime type=field left=10 top=10 width=100 height=20 varname=n default=ab]\n"
                    "[var name=after data=1]\n[stop]\n");
    game.Frame();
    EXPECT_EQ(game.harness.Var("n"), "ab");
    game.Typing()->OnKey(RETURN, false);
    game.Frame(70);
    EXPECT_EQ(game.harness.Var("after"), "");
    game.Typing()->OnText("c");
    EXPECT_EQ(game.harness.Var("n"), "abc");
    game.Typing()->OnKey(RETURN, false);
    ASSERT_NE(game.Typing(), nullptr);
    game.Frame();
    EXPECT_EQ(game.harness.Var("after"), "1");
    game.Frame();
    EXPECT_EQ(game.Typing(), nullptr);
}

TEST(TextInputTags, AFieldRightAfterAFinishedOneTakesTheTyping)
{
    CInputGame game("[ime type=field width=100 height=20 varname=a]\n[ime type=field width=100 height=20 varname=b]\n"
                    "[var name=after data=1]\n[stop]\n");
    game.Frame(70);
    game.Typing()->OnKey(RETURN, false);
    game.Frame(2);
    ASSERT_NE(game.Typing(), nullptr);
    game.Typing()->OnText("x");
    EXPECT_EQ(game.harness.Var("b"), "x");
    game.Frame(70);
    game.Typing()->OnKey(RETURN, false);
    game.Frame();
    EXPECT_EQ(game.harness.Var("after"), "1");
}
