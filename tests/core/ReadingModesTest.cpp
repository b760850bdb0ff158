// The reading modes run on small games without a screen: automode and the keys that may turn
// it on and off, command and control skip over read and unread blocks, hiding, the
// right-click script, the exec requests and the reset of every mode.
#include <gtest/gtest.h>

#include "script/core/Caret.h"
#include "tests/core/CoreHarness.h"

namespace {
using Files = std::map<std::string, std::string>;

const int DECIDE = 0, MENU_OPEN = 1, MENU_CLOSE = 2, HIDE_KEY = 3, SHOW_KEY = 4, AUTO_ON = 9, AUTO_OFF = 10,
          AUTO_OFF_NO_CLICK = 11, SKIP_ON = 12, SKIP_OFF = 13, CONTROL_SKIP = 14;

// Counts in variables how often each mode-change block ran.
const char* const MODE_EVENTS =
    "[setonautomodein label=ain call=1][setonautomodeout label=aout call=1]"
    "[setoncommandskipin label=sin call=1][setoncommandskipout label=sout call=1]"
    "[setoncontrolskipin label=cin call=1][setoncontrolskipout label=cout call=1]"
    "[setonhidein label=hin call=1][setonhideout label=hout call=1]\n";
const char* const MODE_HANDLERS =
    "\n[exit]\n*ain\n[var name=ain data=$ain+1][return]\n*aout\n[var name=aout data=$aout+1][return]\n"
    "*sin\n[var name=sin data=$sin+1][return]\n*sout\n[var name=sout data=$sout+1][return]\n"
    "*cin\n[var name=cin data=$cin+1][return]\n*cout\n[var name=cout data=$cout+1][return]\n"
    "*hin\n[var name=hin data=$hin+1][return]\n*hout\n[var name=hout data=$hout+1][return]\n";

Files Game(const std::string& body)
{
    return {{"main.iet", body}};
}
}

TEST(ReadingModes, AutomodeKeyIsRefusedUntilAllowed)
{
    CCoreHarness game(Game("[@][@][@][@][@]"), 1);
    game.Step(1);
    game.Step(1, {AUTO_ON});
    EXPECT_FALSE(game.core.IsAutomode());
    EXPECT_EQ(game.Var("s.status.automode"), "0");

    // [automode] without attributes allows it.
    game.core.EnqueueBlock(CScriptBlock("automode", 0));
    game.Step(1, {DECIDE});
    game.Step(1, {AUTO_ON});
    EXPECT_TRUE(game.core.IsAutomode());
    EXPECT_EQ(game.Var("s.status.automode"), "1");

    // Disallowing turns it off.
    game.core.EnqueueBlock(CScriptBlock("automode", {{"allow", "0"}}, 0));
    game.Step(1, {DECIDE});
    EXPECT_FALSE(game.core.IsAutomode());
    EXPECT_EQ(game.Var("s.status.automode"), "0");
    game.Step(1, {AUTO_ON});
    EXPECT_FALSE(game.core.IsAutomode());

    // exec forces it on even so.
    game.core.EnqueueBlock(CScriptBlock("exec", {{"command", "automode"}}, 0));
    game.Step(1, {DECIDE});
    EXPECT_TRUE(game.core.IsAutomode());
    EXPECT_EQ(game.Var("s.status.automode"), "1");
}

TEST(ReadingModes, WhatEndsAutomode)
{
    struct Case {
        const char* settings;
        const char* next;   // what the script does after automode is on
        int role;           // the key pressed then (-1: none)
        bool stillOn;
    };
    const Case cases[] = {
        {"[automode]", "[@]", AUTO_OFF, false},
        {"[automode]", "[@]", AUTO_OFF_NO_CLICK, true},
        {"[automode stopbyclick=0]", "[@]", AUTO_OFF, true},
        {"[automode stopbyclick=0]", "[@]", AUTO_OFF_NO_CLICK, false},
        {"[automode]", "[stop]", -1, false},
        {"[automode stopbystop=0]", "[stop]", -1, true},
        {"[automode stopbystop=0][automode]", "[stop]", -1, true},   // kept when not given again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + c.next + " role " + std::to_string(c.role));
        CCoreHarness game(Game(std::string(c.settings) + "[@]" + c.next + "[@]"), 1);
        game.Step(1);
        game.Step(1, {AUTO_ON});
        ASSERT_TRUE(game.core.IsAutomode());
        game.Step(1, {DECIDE});
        game.Step(1, c.role < 0 ? std::set<int>{} : std::set<int>{c.role});
        EXPECT_EQ(game.core.IsAutomode(), c.stillOn);
        EXPECT_EQ(game.Var("s.status.automode"), c.stillOn ? "1" : "0");
    }
}

TEST(ReadingModes, EveryModeChangeRunsItsBlock)
{
    CCoreHarness game(Game(std::string(MODE_EVENTS) + "[automode][hide][@][@]" + MODE_HANDLERS), 1);
    game.Step(1);
    const int firstWait = game.core.GetCaret().index;
    // Each change calls its block; the block runs in the frame after.
    const std::set<int> presses[] = {{AUTO_ON}, {AUTO_OFF}, {HIDE_KEY}, {SHOW_KEY}, {SKIP_ON}, {SKIP_OFF}};
    for (const std::set<int>& roles : presses) {
        game.Step(1, roles);
        game.Step(1);
    }
    game.input.held = {CONTROL_SKIP};
    game.Step(1);
    game.input.held.clear();
    game.Step(2);
    for (const char* name : {"ain", "aout", "hin", "hout", "sin", "sout", "cin", "cout"}) EXPECT_EQ(game.Var(name), "1") << name;
    // Everything happened at the first click wait.
    EXPECT_EQ(game.core.GetStatus(), CVelmora::CLICK_WAIT);
    EXPECT_EQ(game.core.GetCaret().index, firstWait);
    for (const char* name : {"automode", "commandskip", "controlskip"}) EXPECT_EQ(game.Var(std::string("s.status.") + name), "0");
}

TEST(ReadingModes, AutomodeTurnsPagesAfterItsDelay)
{
    CCoreHarness game(Game("[automode][var name=s.automodewait data=500][@][var name=page data=2][@]"
                           "[var name=page data=3][wait time=2000 input=1][var name=page data=4][@]"),
                      1);
    game.Step(1);
    game.Step(1, {AUTO_ON});   // the page turn is timed from the next frame, 1048 ms
    game.Step(31);
    EXPECT_EQ(game.Var("page"), "");
    game.Step(2);   // 1560 ms
    EXPECT_EQ(game.Var("page"), "2");
    game.Step(33);
    EXPECT_EQ(game.Var("page"), "3");
    // Turning automode off keeps a wait's own time.
    game.Step(1, {AUTO_OFF});
    game.Step(2000 / 16);
    EXPECT_EQ(game.Var("page"), "4");
}

TEST(ReadingModes, CommandSkipPassesReadBlocksAndStopsAtUnreadOnes)
{
    // The first pass is read at the player's pace; the second pass skips until the new text.
    const std::string script = "[var name=n data=0]\n*top\n[var name=n data=$n+1]\n[@]\n[var name=a data=$n]\n[@]\n"
                               "[if estimate=\"$n<2\"][jump label=top][/if]\n[var name=b data=1]\n[@]\n"
                               "[var name=c data=1]\n[@]";
    for (bool unread : {false, true}) {
        SCOPED_TRACE(unread ? "skip unread" : "read only");
        CCoreHarness game(Game((unread ? "[skip unread=1]" : "") + script), 1);
        game.Step(1);
        game.Step(1, {DECIDE});
        game.Step(1, {DECIDE});
        ASSERT_EQ(game.Var("n"), "2");
        EXPECT_EQ(game.Var("a"), "1");
        game.Step(1, {SKIP_ON});
        EXPECT_EQ(game.Var("s.status.commandskip"), "1");
        game.Step(4);   // a click wait a frame
        EXPECT_EQ(game.Var("a"), "2");
        EXPECT_EQ(game.Var("b"), "1");
        EXPECT_EQ(game.Var("c"), unread ? "1" : "");
        EXPECT_EQ(game.Var("s.status.commandskip"), unread ? "1" : "0");
    }
}

TEST(ReadingModes, SkipAllowZeroEndsSkippingAndHoldsTheKeysBack)
{
    // (Unread blocks would end command skip at once.)
    CCoreHarness game(Game("[skip unread=1][@][skip allow=0][@][exec command=skip][@][skip][@]"), 1);
    game.Step(1);
    game.input.held = {CONTROL_SKIP};
    game.Step(1, {SKIP_ON});
    EXPECT_EQ(game.Var("s.status.commandskip"), "1");
    EXPECT_EQ(game.Var("s.status.controlskip"), "1");
    // Skipping goes on past the click wait to [skip allow=0], which ends both skips.
    game.Step(1);
    EXPECT_FALSE(game.core.IsSkipping());
    EXPECT_EQ(game.Var("s.status.commandskip"), "0");
    EXPECT_EQ(game.Var("s.status.controlskip"), "0");
    game.Step(1, {SKIP_ON});   // refused, and the held key starts nothing either
    EXPECT_EQ(game.Var("s.status.commandskip"), "0");
    EXPECT_EQ(game.Var("s.status.controlskip"), "0");
    game.input.held.clear();
    // exec still toggles command skip, though nothing is skipped while skipping is not allowed.
    game.Step(1, {DECIDE});
    EXPECT_TRUE(game.core.IsCommandSkip());
    EXPECT_EQ(game.Var("s.status.commandskip"), "1");
    EXPECT_FALSE(game.core.IsSkipping());
    game.Step(1, {DECIDE});   // [skip] allows it again: now it skips
    EXPECT_TRUE(game.core.IsSkipping());
}

TEST(ReadingModes, HideKeyAndRequest)
{
    CCoreHarness game(Game("[@][hide][@][exec command=hide][var name=after data=1][@][@]"), 1);
    game.Step(1);
    game.Step(1, {HIDE_KEY});   // hiding is not allowed yet
    EXPECT_EQ(game.core.GetStatus(), CVelmora::CLICK_WAIT);
    game.Step(1, {DECIDE});
    game.Step(1, {HIDE_KEY});
    EXPECT_EQ(game.core.GetStatus(), CVelmora::HIDE);
    game.Step(1, {DECIDE});   // clicks do not show the window: role 4 does
    EXPECT_EQ(game.core.GetStatus(), CVelmora::HIDE);
    game.Step(1, {SHOW_KEY});
    EXPECT_EQ(game.core.GetStatus(), CVelmora::CLICK_WAIT);

    // The request lets the script go on and hides at the next click wait.
    game.Step(1, {DECIDE});
    EXPECT_EQ(game.core.GetStatus(), CVelmora::WAIT);
    game.Step(1);
    EXPECT_EQ(game.Var("after"), "1");
    EXPECT_EQ(game.core.GetStatus(), CVelmora::CLICK_WAIT);
    game.Step(1);
    EXPECT_EQ(game.core.GetStatus(), CVelmora::HIDE);
    // A window button shows the window again before anything else.
    EXPECT_FALSE(game.core.OnWindowButton(2));
    EXPECT_EQ(game.core.GetStatus(), CVelmora::CLICK_WAIT);
}

TEST(ReadingModes, RightClickScriptEnteredAndLeft)
{
    const std::string menu = "[var name=menu data=$menu+1][call label=deeper]\n*deeper\n[@]\n*leave\n"
                             "[var name=left data=$left+1][return]";
    CCoreHarness game(Files{{"main.iet", "[@][rclick allow=1 file=menu.iet][@][exec command=rclick]"
                                         "[var name=after data=1][@][var name=done data=1][@]"},
                            {"menu.iet", menu}},
                      1);
    game.Step(1);
    game.Step(1, {MENU_OPEN});   // not enabled yet
    EXPECT_EQ(game.Var("menu"), "");
    game.Step(1, {DECIDE});
    game.Step(1, {MENU_OPEN});
    EXPECT_EQ(game.Var("menu"), "1");
    EXPECT_EQ(game.core.GetCallDepth(), 2u);
    game.Step(1, {MENU_CLOSE});   // returns out of the call inside the menu, then leaves
    EXPECT_EQ(game.Var("left"), "1");
    EXPECT_EQ(game.core.GetCallDepth(), 0u);
    EXPECT_EQ(game.core.GetStatus(), CVelmora::CLICK_WAIT);

    // exec in a running script: the script goes on next frame; the menu opens at the click wait.
    game.Step(1, {DECIDE});
    EXPECT_EQ(game.Var("after"), "");
    game.Step(1);
    EXPECT_EQ(game.Var("after"), "1");
    EXPECT_EQ(game.Var("menu"), "1");
    game.Step(1);
    EXPECT_EQ(game.Var("menu"), "2");
    game.Step(1, {MENU_CLOSE});
    game.Step(1, {DECIDE});
    EXPECT_EQ(game.Var("done"), "1");
}

TEST(ReadingModes, ResetForgetsModesAndHandlersButNotSkipping)
{
    CCoreHarness game(Game(std::string(MODE_EVENTS) + "[var name=skipping data=$s.status.commandskip][skip unread=1]"
                           "[automode][@][reset][@]" + MODE_HANDLERS),
                      1);
    game.Step(1);
    EXPECT_EQ(game.Var("skipping"), "0");
    game.Step(1, {AUTO_ON});
    game.Step(1);
    game.Step(1, {SKIP_ON});
    game.Step(1);
    ASSERT_EQ(game.Var("sin"), "1");
    game.Step(1);   // skipping reaches [reset]; its fade holds the boot script
    EXPECT_EQ(game.core.GetStatus(), CVelmora::EFFECT_WAIT);
    EXPECT_FALSE(game.core.IsAutomode());
    EXPECT_EQ(game.Var("s.status.automode"), "0");
    EXPECT_EQ(game.Var("ain"), "");   // the variables are gone
    EXPECT_EQ(game.Var("s.status.commandskip"), "1");
    // So are the event blocks: nothing is called.
    game.core.SetAutomode(true, true);
    EXPECT_EQ(game.core.GetCallDepth(), 0u);
    game.core.SetAutomode(false, true);
    // Skipping cuts the fade short; the boot script runs again from its start.
    game.Step(2);
    EXPECT_EQ(game.Var("skipping"), "1");
}
