// Save data on a software stage: a snapshot brings back the page, the layers, the variables
// and the position; global and system variables outlive a load and a restart; a call stack
// mends itself after a script edit; damaged files leave the running game as it was.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "display/Stage.h"
#include "display/TweenRegistry.h"
#include "display/VelmoraLayer.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/Caret.h"
#include "script/core/MessageState.h"
#include "script/core/SaveData.h"
#include "text/BackLog.h"
#include "tests/core/CoreHarness.h"

namespace {

using CFiles = std::map<std::string, std::string>;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A game on a small software stage whose save folder is its game folder. `before` runs on the
// folder before the engine starts (to put files of an earlier run there).
class CSaveGame {
public:
    // The setup callback runs `before` only after the two settings are made and before the stage
    // exists, so files it writes are already in the folder when the engine first reads saved data.
    explicit CSaveGame(const CFiles& files, const std::string& boot = "main.iet",
                       std::function<void(const CTempFolder&)> before = nullptr)
        : harness(files, 1, 1, [&](CVelmora& core) {
              // Both settings go into a process-wide singleton, so each game sets them again
              // instead of keeping what an earlier game in the same test left there.
              CDynamicVariables::GetInstance().SetString("SaveDataPath", "");
              CDynamicVariables::GetInstance().SetString("ini.Boot", boot);
              if (before) before(harness.game);
              window.Create(0, 0, 96, 40, {}, "");
              core.CreateStage(window, true);
          })
    {
    }
    // Tweens live in a shared registry driven by the free UpdateTweens call, so clearing it here
    // keeps one game's tweens from running in the next.
    ~CSaveGame() { DeleteAllTweens(); }

    // Each step is 16 ms. Tweens move before the core updates, so the core sees them at the new
    // time. Nothing is rendered, so the tests check only state.
    void Frame(int count = 1)
    {
        for (int k = 0; k < count; ++k) {
            harness.now += 16;
            UpdateTweens(harness.now);
            harness.core.Update(harness.now);
        }
    }
    CVelmora& Core() { return harness.core; }
    // The tests read the result inverted: a good file gives false and a damaged one gives true.
    bool Load(const std::string& file) { return Core().GetSaveData().Load(file); }
    // The load tag: global data written first, the rebuilt layers shown at once.
    void LoadTag(const std::string& file)
    {
        // Going through the tag, rather than through Load directly, also writes the global data
        // first. The false flag marks the tag as run by the script, not replayed while restoring.
        CScriptBlock load("load", 1);
        load.Set("file", file);
        Core().ExecuteTag(load, false);
    }
    std::string Var(const std::string& name) { return harness.Var(name); }
    void Set(const std::string& name, const std::string& value) { Core().GetVariables().SetString(name, value); }
    std::string File(const std::string& name) { return ReadBytes(harness.game / name); }
    // The empty name is the layer that text goes to when no chgmsg has been run. at() throws if
    // the layer is missing, which fails the test.
    int Characters(const std::string& layer = "")
    {
        return Core().GetMessageState().layers.at(layer).text->GetCharacterCount();
    }

    CHeadlessWindow window;
    CCoreHarness harness;
};

// The script sets one variable of each kind, then a layer and ruby text. It saves and sets
// `resumed` only after the save, so a load must bring back everything before that point and run
// the last lines again.
const char* const PAGE_GAME =
    "[var name=slot data=1][var name=g.kept data=1][var name=t.temp data=1]\n"
    "[lyc id=box color=ff0000 width=4 height=4][lyprop id=box left=7]\n"
    "[font size=16 rubysize=8 width=96 height=40]AB[ruby text=ル]字[/ruby]\n"
    "[save file=a.dat]\n"
    "[var name=resumed data=1]\n"
    "[stop]\n";

}

TEST(SaveData, LoadBringsBackPageLayersVariablesAndPosition)
{
    CSaveGame game(CFiles{{"main.iet", PAGE_GAME}});
    game.Frame();
    ASSERT_EQ(game.Var("resumed"), "1");
    const int characters = game.Characters();
    ASSERT_GT(characters, 0);
    // Each kind of variable is changed after the save, so the load's effect on each one can be
    // seen.
    game.Set("slot", "2");
    game.Set("g.kept", "2");
    game.Set("resumed", "");
    // t.temp is erased and stays empty after the load, so the snapshot does not bring t. variables
    // back.
    game.Core().GetVariables().Erase("t.temp");

    game.LoadTag("a.dat");
    EXPECT_EQ(game.Var("slot"), "1");
    EXPECT_EQ(game.Var("g.kept"), "2");   // written before the load and read again after it
    EXPECT_EQ(game.Var("t.temp"), "");
    EXPECT_EQ(game.Characters(), characters);
    ASSERT_NE(game.Core().GetStage()->GetRoot()->Find("box"), nullptr);
    EXPECT_EQ(game.Core().GetStage()->GetRoot()->Find("box")->GetLeft(), 7);
    // The layer has to come back in the layer record as well as on the stage, or a later save
    // would leave it out.
    EXPECT_EQ(game.Core().GetLayerRecord().GetPaths().count("box"), 1u);
    game.Frame();
    EXPECT_EQ(game.Var("resumed"), "1");   // the script goes on after the save
    EXPECT_EQ(game.Core().GetStatus(), CVelmora::STOP);
    EXPECT_EQ(game.Characters(), characters);
}

TEST(SaveData, AnMjaLayerPlaysAgainAfterALoad)
{
    // A missing fixture gives an empty string, since the stream cannot open, which the next
    // assertion catches.
    const std::string mja = ReadBytes(std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/video/anim.mja");
    ASSERT_FALSE(mja.empty());
    CSaveGame game(CFiles{{"main.iet", "[video id=mv file=anim.mja loop=1]\n[flip]\n[save file=v.dat]\n[stop]\n"},
                          {"anim.mja", mja}});
    game.Frame();
    // The layer is deleted and the deletion shown, so whatever is found afterwards must have been
    // rebuilt by the load.
    for (const char* name : {"lydel", "flip"}) {
        CScriptBlock block(name, 1);
        block.Set("id", "mv");
        game.Core().ExecuteTag(block, false);
    }
    ASSERT_EQ(game.Core().GetStage()->GetRoot()->Find("mv"), nullptr);

    game.LoadTag("v.dat");
    // A few frames pass so the rebuilt layer's attachment has had time to start before it is
    // checked.
    game.Frame(3);
    auto layer = std::dynamic_pointer_cast<CVelmoraLayer>(game.Core().GetStage()->GetRoot()->Find("mv"));
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->GetAttachment(), nullptr);
    EXPECT_TRUE(layer->IsAttachmentBusy()) << "the looping animation runs again";
    EXPECT_EQ(game.Core().GetLayerRecord().GetPaths().count("mv"), 1u);
}

TEST(SaveData, FileHeaderAndAutomaticSaves)
{
    CSaveGame game(CFiles{{"main.iet", "[autosave allow=2][var name=g.a data=1][@]\n[autosave allow=7][stop]\n"}});
    game.Frame();
    const std::string autosave = game.File("autosave.dat");
    // The header takes eight bytes: a four-letter magic, then a four-byte little-endian version.
    ASSERT_GE(autosave.size(), 8u);
    EXPECT_EQ(autosave.substr(0, 4), "BOWS");
    EXPECT_EQ(autosave.substr(4, 4), std::string("\xe8\x03\0\0", 4));   // 1000
    // Each save file kind ends its magic with a different letter. The damaged-file test changes
    // exactly that byte to get the unknown-kind message.
    EXPECT_EQ(game.File("saveg.dat").substr(0, 4), "BOWG");
    EXPECT_EQ(game.File("system.dat").substr(0, 4), "BOWX");
    EXPECT_EQ(game.Core().GetAutosaveMode(), 2);
    // Stepping with role 0 passes the click wait, so [autosave allow=7] runs and can be seen to
    // leave the mode at 2.
    game.harness.Step(1, {0});
    EXPECT_EQ(game.Core().GetAutosaveMode(), 2);   // an unknown mode changes nothing
}

TEST(SaveData, TheAutomaticSaveAtAClickWaitLeavesTheBacklogOut)
{
    CSaveGame game(CFiles{{"main.iet", "[autosave allow=2]あ\n[rp]い[save file=b.dat][@]\n[stop]\n"}});
    game.Frame();
    ASSERT_EQ(game.Core().GetBackLog().GetPageCount(), 1u);
    // The automatic save at the [@] comes after the [save], yet loading it gives no backlog page,
    // while b.dat brings back the one page.
    ASSERT_FALSE(game.Load("autosave.dat"));
    EXPECT_EQ(game.Core().GetBackLog().GetPageCount(), 0u);
    ASSERT_FALSE(game.Load("b.dat"));
    EXPECT_EQ(game.Core().GetBackLog().GetPageCount(), 1u);
}

TEST(SaveData, GlobalAndSystemVariablesOutliveARestart)
{
    // The game ends with [exit], and the g. and s. variables must be written to their files by
    // then. The plain c is not written.
    CSaveGame first(CFiles{{"main.iet", "[var name=g.a data=5][var name=s.b data=six][var name=c data=7][exit]\n"}});
    first.Frame();
    ASSERT_EQ(first.Core().GetStatus(), CVelmora::EXIT);
    const std::string global = first.File("saveg.dat"), system = first.File("system.dat");
    // The second game gets the two files before it starts and loads no snapshot, so the values can
    // only come from reading them at startup.
    CSaveGame second(CFiles{{"main.iet", "[stop]\n"}}, "main.iet", [&](const CTempFolder& folder) {
        folder.Write("saveg.dat", global);
        folder.Write("system.dat", system);
    });
    EXPECT_EQ(second.Var("g.a"), "5");
    EXPECT_EQ(second.Var("s.b"), "six");
    EXPECT_EQ(second.Var("c"), "");
}

TEST(SaveData, CallStackMendsItselfAfterAScriptEdit)
{
    // The snapshot is taken inside sub.iet, so its call stack holds a return position in main.iet
    // that the edits below move.
    CSaveGame first(CFiles{{"main.iet", "[call file=sub.iet]\n[stop]\n"}, {"sub.iet", "[save file=a.dat]\n[return]\n"}});
    first.Frame();
    const std::string snapshot = first.File("a.dat");
    struct CCase {
        const char* main;     // the edited script
        const char* message;  // what the log says
        int index;            // where the return lands
    } cases[] = {
        // [stop] keeps its line but moved one block down: found again.
        {"[var name=x data=1][call file=sub.iet]\n[stop]\n", "ロードデータを自己修復しました file:main.iet index:1->2", 2},
        // [stop] moved to another line: no block is the same, the position stays.
        {"[call file=sub.iet]\n\n[stop]\n", "ロードデータの自己修復に失敗しました file:main.iet index:1", 1},
    };
    // Each case boots into boot.iet, so the edited main.iet does not run before the load.
    for (const CCase& c : cases) {
        CSaveGame second(CFiles{{"main.iet", c.main}, {"sub.iet", "[save file=a.dat]\n[return]\n"}, {"boot.iet", "[stop]\n"}},
                         "boot.iet", [&](const CTempFolder& folder) { folder.Write("a.dat", snapshot); });
        ASSERT_FALSE(second.Load("a.dat"));
        EXPECT_EQ(second.harness.CountLog(c.message), 1) << c.main;
        second.Frame();   // returns from sub.iet and runs on to [stop]
        EXPECT_EQ(second.Core().GetCaret().file, "main.iet");
        // Trace of the first case: [stop] moved from block 1 to block 2, so the return lands on 2,
        // [stop] runs, and the caret is at 3.
        EXPECT_EQ(second.Core().GetCaret().index, c.index + 1) << c.main;   // past the [stop]
    }
}

TEST(SaveData, DamagedFilesLeaveTheGameAsItWas)
{
    // The save keeps slot=1 and the box. The script then sets slot=2 and deletes the box, so a
    // damaged load that applied anything would show up in either one.
    const std::string game = "[var name=slot data=1][lyc id=box color=ff0000 width=4 height=4]\n[save file=a.dat]\n"
                             "[var name=slot data=2][lydel id=box]\n[stop]\n";
    // The search starts again past the inserted text, so a replacement that contains `from` is not
    // matched a second time.
    auto replace = [](std::string bytes, const std::string& from, const std::string& to) {
        for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
            bytes.replace(at, from.size(), to);
        return bytes;
    };
    struct CCase {
        const char* name;
        std::function<std::string(const std::string&)> damage;
        const char* message;
    } cases[] = {
        {"shorter than a header", [](const std::string& b) { return b.substr(0, 7); }, "壊れている"},
        {"cut in half", [](const std::string& b) { return b.substr(0, b.size() / 2); }, "壊れている"},
        {"one byte short", [](const std::string& b) { return b.substr(0, b.size() - 1); }, "壊れている"},
        {"other magic", [](std::string b) { return b.replace(0, 3, "BOX"); }, "壊れている"},
        {"other kind", [](std::string b) { return b.replace(3, 1, "Q"); }, "種類が不明"},
        {"version 1100", [](std::string b) { return b.replace(4, 2, "\x4c\x04"); }, "バージョン"},
        {"key count past the data", [](std::string b) { return b.replace(8, 4, "\xff\xff\xff\x0f"); }, "壊れている"},
        {"string length past the data",
         [](std::string b) {
             // Overwrites the four bytes before the name, which the case treats as its length
             // prefix, with a length past the end of the data.
             size_t at = b.find("macro.iet");
             return at == std::string::npos ? b : b.replace(at - 4, 4, "\xff\xff\xff\x00");
         },
         "壊れている"},
        {"script that is gone", [&](const std::string& b) { return replace(b, "main.iet", "gone.iet"); },
         "スクリプトが見つからない"},
    };
    for (const CCase& c : cases) {
        // A fresh game per case, so a load that half-applied in one case cannot affect the next.
        CSaveGame running(CFiles{{"main.iet", game}});
        running.Frame();
        // The log is cleared so CountLog sees only the lines from the load.
        running.harness.log.clear();
        // The damaged copy goes under a new name, and a.dat stays intact.
        running.harness.game.Write("b.dat", c.damage(running.File("a.dat")));
        // The caret index is kept so that a failed load which still moved the position is caught.
        const int index = running.Core().GetCaret().index;
        EXPECT_TRUE(running.Load("b.dat")) << c.name;
        EXPECT_EQ(running.harness.CountLog(c.message), 1) << c.name;
        EXPECT_EQ(running.Var("slot"), "2") << c.name;
        EXPECT_EQ(running.Core().GetStage()->GetRoot()->Find("box"), nullptr) << c.name;
        EXPECT_EQ(running.Core().GetStatus(), CVelmora::STOP) << c.name;
        EXPECT_EQ(running.Core().GetCaret().index, index) << c.name;
    }
}

TEST(SaveData, MissingPicturesAreReportedAndTheLoadGoesOn)
{
    CSaveGame game(CFiles{{"main.iet", "[lyc id=pic file=pic.png][lyc id=box color=ff0000 width=4 height=4]\n"
                                 "[save file=a.dat]\n[stop]\n"},
                    {"pic.png", ReadBytes(std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/images/grey8.png")}});
    game.Frame();
    ASSERT_NE(game.Core().GetStage()->GetRoot()->Find("pic"), nullptr);
    // The picture is removed after the save, so the load cannot rebuild that layer.
    std::filesystem::remove(game.harness.game / "pic.png");
    // The load still succeeds: the missing picture is logged, the box is on the stage afterwards,
    // and the script stays runnable.
    EXPECT_FALSE(game.Load("a.dat"));
    EXPECT_GE(game.harness.CountLog("pic.png"), 1);
    EXPECT_NE(game.Core().GetStage()->GetRoot()->Find("box"), nullptr);
    game.Frame();
    EXPECT_EQ(game.Core().GetStatus(), CVelmora::STOP);
}

TEST(SaveData, AFailedWriteKeepsThePreviousFile)
{
    CSaveGame game(CFiles{{"main.iet", "[var name=slot data=1][save file=a.dat][var name=slot data=2][save file=a.dat]\n"
                                 "[var name=slot data=3][stop]\n"}},
                   "main.iet", [](const CTempFolder& folder) {
                       // A folder where the temporary file would go: the second write cannot start.
                       std::filesystem::create_directories(folder / "a.dat.tmp");
                   });
    game.Frame();
    EXPECT_EQ(game.Core().GetStatus(), CVelmora::STOP);
    // Both saves in the script fail, one log line each, because the temporary file cannot be
    // created while a folder has its name.
    EXPECT_EQ(game.harness.CountLog("a.dat: セーブデータを書き込めません"), 2);
    // No a.dat exists, since neither failed write got past the temporary file.
    EXPECT_FALSE(std::filesystem::exists(game.harness.game / "a.dat"));
    std::filesystem::remove(game.harness.game / "a.dat.tmp");
    // With the folder gone a direct save succeeds, giving false as Load does, and leaves no
    // temporary file.
    ASSERT_FALSE(game.Core().GetSaveData().Save("a.dat", true));
    EXPECT_FALSE(std::filesystem::exists(game.harness.game / "a.dat.tmp"));
    game.Set("slot", "4");
    // slot is changed to 4 so the load can be seen to bring back 3, the value at the direct save.
    ASSERT_FALSE(game.Load("a.dat"));
    EXPECT_EQ(game.Var("slot"), "3");
}

TEST(SaveData, NamesOutsideTheSaveFolderAreRefused)
{
    // Both a parent-relative name and an absolute name are refused, one log line each.
    CSaveGame game(CFiles{{"main.iet", "[save file=../out.dat][save file=/tmp/out.dat][stop]\n"}});
    game.Frame();
    EXPECT_EQ(game.harness.CountLog("ファイル名が不正"), 2);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(game.harness.game.Path()).parent_path() / "out.dat"));
}

TEST(SaveData, FileTimes)
{
    // tm_year counts from 1900 and tm_mon from 0, so this is 2024-03-05 09:07:03.
    std::tm march{};
    march.tm_year = 124;
    march.tm_mon = 2;
    march.tm_mday = 5;
    march.tm_hour = 9;
    march.tm_min = 7;
    march.tm_sec = 3;
    struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"", "2024/03/05 09:07:03"},
        {"yy/M/d", "24/3/5"},
        {"h時m分s秒", "9時7分3秒"},
        {"d.M.yyyy hh:mm", "5.3.2024 09:07"},
    };
    // An empty format gives the full padded form. A single letter is unpadded and a doubled one
    // padded: h gives 9, hh gives 09, yy gives 24.
    for (const auto& c : cases) EXPECT_EQ(CSaveData::FormatFileTime(c.format, march), c.text) << c.format;

    // The second tag asks about a file that does not exist, so its noexist text is stored instead
    // of a time.
    CSaveGame game(CFiles{{"main.iet", "[save file=a.dat]\n[var name=t system=file_update_time file=a.dat format=yyyy]\n"
                                 "[var name=u system=file_update_time file=none.dat noexist=never]\n[stop]\n"}});
    game.Frame();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Only the year is compared, since the file was written moments before the current time was
    // read.
    EXPECT_EQ(game.Var("t"), std::to_string(local.tm_year + 1900));
    EXPECT_EQ(game.Var("u"), "never");
}
