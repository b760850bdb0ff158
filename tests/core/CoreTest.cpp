// The interpreter core run on small games: calls and returns, macros with local variables,
// missing labels and unknown tags, the tag tag, conditions and loops, waits, the log rules and
// bad scripts that must not stop the engine.
#include <gtest/gtest.h>

#include "save/Serializer.h"
#include "script/AsbWriter.h"
#include "script/core/Caret.h"
#include "tests/core/CoreHarness.h"

namespace {
using Files = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

// One row of the log table: a game given as its file table, and every line it must log at debug
// level 1 once it has run to its end.
struct CLogCase {
    const char* name;
    Files files;
    Lines log;   // the whole log at level 1 after the game has run to its end
};

const CLogCase logCases[] = {
    {"end of a called script returns; the end of the outermost ends the game",
     {{"main.iet", "[call file=sub.iet]\n[debugprint data=back]\n"}, {"sub.iet", "[debugprint data=\"in sub\"]"}},
     {"  sub.iet(1): debugprint in sub", "main.iet(2): debugprint back"}},
    {"file name without extension",
     {{"main.iet", "[call file=sub label=here]\n"}, {"sub.iet", "[debugprint data=skipped]\n*here\n[debugprint data=x]"}},
     {"  sub.iet(3): debugprint x"}},
    {"macro runs with the tag's attributes as local variables",
     {{"main.iet", "[greet who=taro]\n[debugprint data=\"after $who\"]\n"},
      {"macro.iet", "*greet\n[debugprint data=$who]\n[return]\n"}},
     {"  macro.iet(2): debugprint taro", "main.iet(2): debugprint after $who"}},
    {"macro files added and removed",
     {{"main.iet", "[macroadd file=more.iet]\n[hello]\n[macrodel file=more.iet]\n[hello]\n"},
      {"more.iet", "*hello\n[debugprint data=hi]\n[return]"}},
     {"  more.iet(2): debugprint hi", "main.iet(4): [hello] 未知のタグ、または未定義のマクロです。"}},
    {"missing label and file are logged and the script goes on",
     {{"main.iet", "[jump label=nowhere]\n[call file=none.iet]\n[debugprint data=next]\n"}},
     {"main.iet(1): [jump file=\"\" label=\"nowhere\"] 指定された場所は見つかりません。",
      "main.iet(2): [call file=\"none.iet\" label=\"\"] 指定された場所は見つかりません。",
      "main.iet(3): debugprint next"}},
    {"unknown tag",
     {{"main.iet", "[nosuch a=1]\n[debugprint data=ok]"}},
     {"main.iet(1): [nosuch] 未知のタグ、または未定義のマクロです。", "main.iet(2): debugprint ok"}},
    {"without a Lua host, calllua is an unknown tag and lua blocks do nothing",
     {{"main.iet", "[lua]error('x')[/lua]\n[calllua function=f]"}},
     {"main.iet(2): [calllua] 未知のタグ、または未定義のマクロです。"}},
    {"tag tag runs a block built from its data",
     {{"main.iet", "[tag data=\"debugprint,data,a\\\\,b\"]\n[tag data=x,y]\n[tag data=]\n[tag]\n"}},
     {"main.iet(0): debugprint a,b", "main.iet(2): パラメータが不正です。"}},
    {"if, elseif and else choose one branch",
     {{"main.iet", "[if estimate=0][debugprint data=a][elseif estimate=2][debugprint data=b]"
                   "[else][debugprint data=c][/if][if estimate=x][debugprint data=d][else][debugprint data=e][/if]"}},
     {"main.iet(1): debugprint b", "main.iet(1): debugprint e"}},
    {"jump to a label in another file and return at its end",
     {{"main.iet", "[jump file=other.iet label=b]\n[debugprint data=never]"},
      {"other.iet", "*a\n[debugprint data=a]\n*b\n[debugprint data=b]\n[exit]\n[debugprint data=never]"}},
     {"other.iet(4): debugprint b"}},
    {"parser messages are logged with the script name",
     {{"main.iet", "[else]\n[debugprint data=ok]"}},
     {"main.iet(1): else に対応する if が見つかりません。", "main.iet(2): debugprint ok"}},
};
}

// Each case gets a fresh harness, and the whole log is compared, so an extra warning fails the
// case as surely as a missing line.
TEST(Core, LogOfSmallGames)
{
    for (const CLogCase& c : logCases) {
        SCOPED_TRACE(c.name);
        CCoreHarness game(c.files, 1);
        ASSERT_TRUE(game.started);
        // There is no input and none of these scripts waits, so three frames are enough to reach
        // EXIT.
        game.Step(3);
        EXPECT_EQ(game.core.GetStatus(), CVelmora::EXIT);
        EXPECT_EQ(game.log, c.log);
    }
}

// The harness boots main.iet. With only other.iet in the folder, Start reports failure and started
// stays false.
TEST(Core, MissingBootScriptFailsStart)
{
    CCoreHarness game(Files{{"other.iet", ""}});
    EXPECT_FALSE(game.started);
}

// The script stops at [@] and only role 0 may end that wait, however many frames pass.
TEST(Core, ClickWaitEndsOnDecideOnly)
{
    CCoreHarness game(Files{{"main.iet", "[@][debugprint data=clicked]"}}, 1);
    game.Step(10);
    EXPECT_EQ(game.core.GetStatus(), CVelmora::CLICK_WAIT);
    EXPECT_TRUE(game.log.empty());
    game.Step(1, {3});   // another role does nothing
    EXPECT_TRUE(game.log.empty());
    // Role 0 ends the wait, and the rest of the line runs in the same frame.
    game.Step(1, {0});
    EXPECT_EQ(game.log, Lines{"main.iet(1): debugprint clicked"});
    EXPECT_EQ(game.core.GetStatus(), CVelmora::EXIT);
}

TEST(Core, TimedWaitsWithAndWithoutClicks)
{
    struct Case { const char* script; bool clickEnds; };
    const Case cases[] = {{"[wait time=1000][debugprint data=done]", false},
                          {"[wait time=1000 input=1][debugprint data=done]", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CCoreHarness game(Files{{"main.iet", c.script}}, 1);
        // Two frames (32 ms) put the script into the timed wait well before its 1000 ms are up.
        game.Step(2);
        // Only the wait with input=1 lets this click end it early.
        game.Step(1, {0});
        EXPECT_EQ(game.CountLog("done"), c.clickEnds ? 1 : 0);
        // 3 frames have run, and 62 more bring the clock to 2040. The wait began at 1016, so it
        // was due at 2016.
        game.Step(1000 / 16);   // a second later it has ended either way
        EXPECT_EQ(game.CountLog("done"), 1);
    }
}

TEST(Core, LoopRunsWhileItsConditionHolds)
{
    // The condition is evaluated each time round; the loop exits through its false estimate.
    CCoreHarness game(Files{{"main.iet", "[loop estimate=$t.run][debugprint data=never][/loop][debugprint data=after]"}}, 1);
    // t.run was never set, so the very first check is false and the body never logs.
    game.Step(2);
    EXPECT_EQ(game.log, Lines{"main.iet(1): debugprint after"});
}

TEST(Core, DebugModeZeroLogsNothing)
{
    // The harness starts with debugMode 0, so [nosuch] and the first debugprint stay silent.
    CCoreHarness game(Files{{"main.iet", "[nosuch][debugprint data=x][debug mode=1 level=0][debugprint data=y]"}}, 3, 0);
    game.Step(2);
    EXPECT_EQ(game.log, Lines{"main.iet(1): debugprint y"});   // only once the script turned it on
}

TEST(Core, TraceAtLevelThreeShowsEvaluatedAttributes)
{
    CCoreHarness game(Files{{"main.iet", "[debugprint level=5 data=$1+2 plain=x]"}}, 3);
    game.Step(1);
    // At level 3 each attribute shows its source in quotes, plus its value in brackets when it was
    // a "$" expression. They come out in name order, not in script order.
    EXPECT_EQ(game.log, Lines{"main.iet(1): debugprint data=\"$1+2\"(3) level=\"5\" plain=\"x\""});
}

TEST(Core, MacroCallingItselfIsStoppedAtTheDepthLimit)
{
    CCoreHarness game(Files{{"main.iet", "[again]\n[debugprint data=survived]"}, {"macro.iet", "*again\n[again]\n[return]"}}, 1);
    // One frame is enough for the recursion to reach the limit, and the message is logged just
    // once.
    game.Step(1);
    EXPECT_EQ(game.CountLog("呼び出しが深すぎます。"), 1);
    EXPECT_LE(game.core.GetCallDepth(), CVelmora::maxCallDepth);
    // Two more frames let every nested macro level return to main.iet.
    game.Step(2);
    EXPECT_EQ(game.CountLog("survived"), 1);   // every level returned and the script went on
    EXPECT_EQ(game.core.GetStatus(), CVelmora::EXIT);
}

TEST(Core, TagIssuingItselfIsStoppedAtTheNestingLimit)
{
    // x holds a tag block whose data is again $x, so each tag issues the same tag until the
    // nesting limit stops it. The next block still runs in the same frame.
    CCoreHarness game(Files{{"main.iet", "[var name=x data=\"tag,data,$x\"]\n[tag data=$x]\n[var name=after data=1]"}}, 1);
    game.Step(1);
    EXPECT_EQ(game.CountLog("タグの入れ子が深すぎます。"), 1);
    EXPECT_EQ(game.Var("after"), "1");
    EXPECT_EQ(game.core.GetStatus(), CVelmora::EXIT);
}

TEST(Core, DoubleDollarReadsTheVariableNamedByAVariable)
{
    // ref holds the name "x", so $$ref reads x and gives 5.
    CCoreHarness game(Files{{"main.iet", "[var name=x data=5][var name=ref data=x][var name=out data=$$ref]"}}, 1);
    game.Step(1);
    EXPECT_EQ(game.Var("out"), "5");
    EXPECT_EQ(game.Var("s.bgmvol"), "1000");   // set by every start
}

TEST(Core, BadExpressionsAndFormsDoNotStopTheScript)
{
    // There is a division by zero, an unclosed bracket, a substr length at the int maximum and an
    // unknown system form. Each must fail on its own and let the script reach done.
    CCoreHarness game(Files{{"main.iet", "[var name=a data=$1/0][var name=b data=$(1+][var name=c system=substr "
                                         "source=abc start=1 length=2147483647][var name=d system=nosuch]"
                                         "[var name=done data=1]"}},
                      1);
    game.Step(1);
    EXPECT_EQ(game.Var("done"), "1");
    EXPECT_EQ(game.core.GetStatus(), CVelmora::EXIT);
}

TEST(Core, MacroArgumentsAreVisibleOnlyInsideTheMacro)
{
    CCoreHarness game(Files{{"main.iet", "[keep who=taro][var name=outside data=$who]"},
                            {"macro.iet", "*keep\n[var name=inside data=$who]\n[return]"}},
                      1);
    game.Step(1);
    EXPECT_EQ(game.Var("inside"), "taro");
    // Once the macro returns, its who argument is gone, so main.iet does not see taro.
    EXPECT_NE(game.Var("outside"), "taro");
}

TEST(Core, WindowButtonRunsItsHandlerOrLetsTheWindowClose)
{
    CCoreHarness game(Files{{"main.iet", "[@]\n*closing\n[var name=asked data=$s.status.windowbutton][@]"}}, 1);
    // The first frame leaves the script waiting at the first [@].
    game.Step(1);
    EXPECT_FALSE(game.core.OnWindowButton(0));   // no handler: the window may close
    // With a handler on *closing, the button press is taken: the call returns true and the window
    // stays open.
    game.core.SetSystemEvent(CVelmora::WINDOW_BUTTON, CScriptBlock("", {{"label", "closing"}}, 0));
    EXPECT_TRUE(game.core.OnWindowButton(2));
    game.Step(1);
    // In the next frame the handler runs, and s.status.windowbutton holds the number given to
    // OnWindowButton.
    EXPECT_EQ(game.Var("asked"), "2");
}

TEST(Core, CompiledScriptsLoadAndRun)
{
    CScriptContent content;
    content.blocks.emplace_back("var", CScriptBlock::Attributes{{"name", "from"}, {"data", "asb"}}, 1);
    content.blocks.emplace_back("jump", CScriptBlock::Attributes{{"label", "end"}}, 2);
    content.blocks.emplace_back("var", CScriptBlock::Attributes{{"name", "from"}, {"data", "skipped"}}, 3);
    // Label end points at index 3, one past the last block, so the jump skips the var that would
    // write "skipped".
    content.labels["end"] = 3;
    // The call names the file without its extension, and the compiled bytes are read although the
    // file ends in .iet.
    CCoreHarness game(Files{{"main.iet", "[call file=compiled]"}, {"compiled.iet", WriteAsb(content)}}, 1);
    game.Step(1);
    EXPECT_EQ(game.Var("from"), "asb");
    EXPECT_TRUE(game.log.empty());
}

TEST(Core, DebugReloadReadsScriptsAgain)
{
    // The original script runs [@] at index 0, var v at 1, jump at 2, then *top, [@] at 3 and var
    // w at 4.
    CCoreHarness game(Files{{"main.iet", "[@][var name=v data=$v+1][jump label=top]\n*top\n[@][var name=w data=1]"}}, 1);
    std::string caption;
    game.core.SetMessageBox([&caption](const std::string& boxCaption, const std::string&) { caption = boxCaption; });
    game.Step(1);
    game.game.Write("main.iet", "[@][var name=v data=100]\n*top\n[@][var name=w data=edited]");
    game.input.keys = {116};   // F5
    // The F5 frame is stepped by hand so that the key is held for exactly one Update.
    game.core.Update(game.now += 16);
    game.input.Clear();
    EXPECT_EQ(caption, "デバッグ");
    // The script is reloaded at the same index. The first click ends the [@] and runs the new
    // v=100 and the jump. The second click ends the [@] after *top and runs w=edited.
    game.Step(1, {0});
    game.Step(1, {0});
    EXPECT_EQ(game.Var("w"), "edited");   // the edited script runs from the same position
}

TEST(Core, CaretKeepsItsPositionThroughSaving)
{
    CVelmora::CCaret caret;
    caret.status = CVelmora::WAIT;
    caret.previousStatus = CVelmora::CLICK_WAIT;
    caret.file = "main.iet";
    caret.index = 7;
    caret.waitUntil = 5000;
    caret.pending.emplace_back("var", CScriptBlock::Attributes{{"name", "x"}}, 3);
    caret.clickEndsWait = true;
    CSerializer writer;
    // The caret is written and read back under the same id, 1.
    writer.WriteObject(1, caret);
    CSerializer reader;
    reader.SetBlock(writer.GetBlock());
    CVelmora::CCaret restored;
    reader.ReadObject(1, restored);
    // A timed wait comes back running, remembering the status it was in.
    EXPECT_EQ(restored.status, CVelmora::RUN);
    EXPECT_EQ(restored.previousStatus, CVelmora::WAIT);
    EXPECT_EQ(restored.file, "main.iet");
    EXPECT_EQ(restored.index, 7);
    ASSERT_EQ(restored.pending.size(), 1u);
    EXPECT_EQ(restored.pending.front().Get("name"), "x");
    EXPECT_TRUE(restored.clickEndsWait);

    // The same restored caret is read into again, so every field checked below is overwritten by
    // the second read.
    caret.waitUntil = 0;
    caret.status = CVelmora::HIDE;   // a modal status resumes as the one before it
    CSerializer again;
    again.WriteObject(1, caret);
    CSerializer back;
    back.SetBlock(again.GetBlock());
    back.ReadObject(1, restored);
    EXPECT_EQ(restored.status, CVelmora::CLICK_WAIT);
}

TEST(Core, AlreadyReadFlagFollowsTheBlocksRun)
{
    CCoreHarness game(Files{{"main.iet", "*top\n[var name=seen data=$s.status.alreadyread]\n[@]\n[jump label=top]"}}, 1);
    game.Step(1);
    // The var block is reached for the first time, so the flag reads 0.
    EXPECT_EQ(game.Var("seen"), "0");   // first time through
    game.Step(1, {0});
    // The click runs the jump back to *top, and the same var block now reads the flag as 1.
    EXPECT_EQ(game.Var("seen"), "1");   // the same block again
}

// A block's "$" values are compiled once and remember where they found their variables: runs of
// the same block must still see a variable deleted, written as text or made anew in between, and
// each call's own macro arguments (the scope of the call before is gone by then).
TEST(Core, CompiledValuesSeeTheVariablesOfEachRun)
{
    // k, seen and twice start unset and read as 0. First pass: x is 3, so r is 6, and x is
    // deleted. Second pass: the deleted x gives r 0, and x is then written as the text 007. Third
    // pass: r is 14, and x is made anew as -5. Fourth pass: r is -10, and no branch is taken.
    CCoreHarness game(Files{{"main.iet", "[var name=x data=3][var name=seen data=:]\n*top\n"
                                         "[var name=r data=$x*2][var name=seen data=\"$seen+'/'+x+':'+r\"][var name=k data=$k+1]\n"
                                         "[if estimate=\"$k==1\"][var name=x system=delete][jump label=top][/if]\n"
                                         "[if estimate=\"$k==2\"][var name=x data=007][jump label=top][/if]\n"
                                         "[if estimate=\"$k==3\"][var name=x system=delete][var name=x data=$-5][jump label=top][/if]\n"
                                         "[twice v=4][twice v=-1]"},
                            {"macro.iet", "*twice\n[var name=twice data=\"$twice+'/'+v*2\"]\n[return]"}},
                      1);
    game.Step(1);
    EXPECT_EQ(game.Var("seen"), ":/3:6/0:0/007:14/-5:-10");
    EXPECT_EQ(game.Var("r"), "-10");
    // The macro's unset twice starts at 0. v=4 appends 8, and v=-1 appends -2, each read from its
    // own call's arguments.
    EXPECT_EQ(game.Var("twice"), "0/8/-2");
    EXPECT_EQ(game.core.GetStatus(), CVelmora::EXIT);
}
