// The service tags against a real game folder: file copy (loose and from an archive), delete,
// refused paths and the two copy messages; plug-in calls through small test libraries; the URL
// opener started without a shell; the window title; the phone-only tags.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "files/MainArchive.h"
#include "files/pack/PackCache.h"
#include "files/pack/VelmoraPackFile.h"
#include "platform/headless/HeadlessWindow.h"
#include "tests/core/CoreHarness.h"
#include "tools/pack/PackWriter.h"

namespace {

using Files = std::map<std::string, std::string>;

// A missing file gives an empty string. The callnative cases rely on this where deleted.txt is
// expected empty.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the archive "root.pfs" (the main archive) holding `entries` into the current folder.
void WriteRootArchive(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::vector<CPackSource> sources;
    for (const auto& [name, data] : entries) sources.push_back({name, "", data});
    FILE* out = std::fopen("root.pfs", "wb");
    ASSERT_NE(out, nullptr);
    std::string error;
    // Write returns false on success and fills `error` otherwise.
    EXPECT_FALSE(CPackWriter().Write(out, "pf2", sources, 0, error)) << error;
    std::fclose(out);
}

TEST(ServiceTags, FileCopiesLooseFilesAndArchiveEntriesAndDeletes)
{
    // One byte past a mebibyte plus four more, so the copy needs a second, partial chunk.
    const std::string big(1048576 + 5, 'b');   // more than one copy chunk
    TCoreHarness<CVelmoraPackFileFactory> game(
        {{"main.iet", "[file command=copy src=big.bin dst=save/sub/big.bin]\n"
                      "[file command=copy src=inside.txt dst=save/inside.txt]\n"
                      "[file command=copy src=keep.txt dst=keep.txt]\n"
                      "[file command=delete target=gone.txt]\n"
                      "[file command=delete target=never.txt]\n[var name=done data=1]\n"},
         {"big.bin", big}, {"keep.txt", "kept"}, {"gone.txt", "x"}},
        1);
    SetMainArchive("root.pfs");
    WriteRootArchive({{"inside.txt", "from the archive"}});
    // The cache is cleared so the tags read the archive just written rather than anything cached
    // before.
    ClearFileCache();
    game.Step(2);
    ClearFileCache();
    EXPECT_EQ(game.Var("done"), "1");
    EXPECT_EQ(ReadAll(game.game / "save/sub/big.bin"), big);
    EXPECT_EQ(ReadAll(game.game / "save/inside.txt"), "from the archive");
    // A copy whose source and destination are the same file must leave it holding its contents.
    EXPECT_EQ(ReadAll(game.game / "keep.txt"), "kept");   // copied onto itself: not emptied
    EXPECT_FALSE(std::filesystem::exists(game.game / "gone.txt"));
    // The streamed front line is evaluated only when the expectation fails, so an empty log is
    // never read.
    EXPECT_TRUE(game.log.empty()) << game.log.front();   // a failed delete is silent
}

TEST(ServiceTags, FileFailuresAndRefusedPathsAreLoggedAndChangeNothing)
{
    const std::string missing = "ファイルが見つかりません。", cannotCreate = "書き込み先ファイルが作成できません。",
                      refused = "不正なパラメータです。";
    const struct {
        std::string line, message;
    } cases[] = {
        {"[file command=copy src=none.txt dst=out.txt]", missing},
        {"[file command=copy src=keep.txt dst=../out.txt]", cannotCreate},
        {"[file command=copy src=keep.txt dst=/tmp/velmora-out.txt]", cannotCreate},
        {"[file command=copy src=keep.txt dst=folder]", cannotCreate},
        {"[file command=delete target=folder/../keep.txt]", refused},
        {"[file command=delete target=/tmp/keep.txt]", refused},
    };
    for (const auto& c : cases) {
        // folder/x makes `folder` a directory, so copying onto that name cannot create a file.
        CCoreHarness game({{"main.iet", c.line + "\n[var name=done data=1]\n"}, {"keep.txt", "kept"}, {"folder/x", ""}});
        game.Step(2);
        EXPECT_EQ(game.Var("done"), "1") << c.line;
        EXPECT_EQ(game.CountLog(c.message), 1) << c.line;
        EXPECT_EQ(ReadAll(game.game / "keep.txt"), "kept") << c.line;
        EXPECT_FALSE(std::filesystem::exists(game.game / "out.txt")) << c.line;
    }
    // The absolute destination must not be created outside the game folder either.
    EXPECT_FALSE(std::filesystem::exists("/tmp/velmora-out.txt"));
}

TEST(ServiceTags, CallNativeKeepsTheStringOnlyWhenTheLibraryCanFreeIt)
{
    const struct {
        std::string attributes, result, deleted;
        int refusedLines;
    } cases[] = {
        {"module=plugin.dll method=Echo param=\"a b;c\"", "echo:a b;c", "echo:a b;c\n", 0},
        {"module=sub/plugin.so method=Echo param=x", "echo:x", "echo:x\n", 0},
        {"module=plugin.dll method=Null", "", "", 0},
        {"module=plugin.dll method=Missing", "", "", 0},
        {"module=nodelete.dll method=Echo param=x", "", "", 0},
        {"module=absent.dll method=Echo", "", "", 0},
        {"module=sub/../plugin.dll method=Echo param=x", "", "", 1},
    };
    // The plug-in paths come from the build. A .dll module name finds the .so file, as the
    // plugin.dll cases show.
    const std::string plugin = ReadAll(TEST_PLUGIN), noDelete = ReadAll(TEST_PLUGIN_NO_DELETE);
    ASSERT_FALSE(plugin.empty());
    for (const auto& c : cases) {
        // r starts as "old", so an empty result shows the tag cleared it rather than skipping it.
        CCoreHarness game({{"main.iet", "[var name=r data=old]\n[callnative " + c.attributes + " result=r]\n"},
                           {"plugin.so", plugin}, {"sub/plugin.so", plugin}, {"nodelete.so", noDelete}});
        game.Step(2);
        EXPECT_EQ(game.Var("r"), c.result) << c.attributes;
        EXPECT_EQ(ReadAll(game.game / "deleted.txt"), c.deleted) << c.attributes;
        // Only the path with .. logs the refusal. A missing module, a missing method and a null
        // result are silent.
        EXPECT_EQ(game.CountLog("不正なパラメータです。"), c.refusedLines) << c.attributes;
    }
}

// A fake opener on PATH writes each argument it gets on a line of its own.
TEST(ServiceTags, OpenBrowserPassesTheUrlAsOneArgumentWithoutAShell)
{
    CCoreHarness game(
        Files{{"main.iet", "[openbrowser url=\"-n\"]\n[openbrowser url=\"http://example.test/a b;touch pwned\"]\n"}});
    const std::string out = game.game / "argv.txt";
    // The fake opener writes to a .part file and renames it, so the wait below sees the file only
    // once it is complete.
    game.game.Write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" + out +
                                        ".part\"\nmv \"" + out + ".part\" \"" + out + "\"\n");
    // owner_all gives the owner execute permission, without which the fake could not be started.
    std::filesystem::permissions(game.game / "bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Putting the fake's folder first on PATH makes the engine find it. PATH is restored right
    // after the step.
    setenv("PATH", (game.game / "bin:" + path).c_str(), 1);
    game.Step(2);
    setenv("PATH", path.c_str(), 1);
    // The opener runs as its own process: wait for what it wrote, a few seconds at most.
    for (int k = 0; k < 500 && !std::filesystem::exists(out); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The whole URL, space and semicolon included, arrives as one bracketed line.
    EXPECT_EQ(ReadAll(out), "[http://example.test/a b;touch pwned]\n");
    // No pwned file exists, so the text after the semicolon was never run as a command.
    EXPECT_FALSE(std::filesystem::exists(game.game / "pwned"));
    EXPECT_EQ(game.CountLog("[openbrowser url=\"-n\"]"), 1);   // would be read as an option
}

TEST(ServiceTags, CaptionSetsTheWindowTitleAndPhoneTagsAreAccepted)
{
    CHeadlessWindow window;
    CCoreHarness game({{"main.iet", "[caption data=\"第一章 start\"]\n[statusbar show=0]\n[vibrate time=100]\n"
                                    "[var name=done data=1]\n"}},
                      1, 1, [&window](CVelmora& core) {
                          // The window starts with the caption "before", so a match below can only
                          // come from the caption tag.
                          window.Create(0, 0, 64, 48, {}, "before");
                          core.CreateStage(window, true);
                      });
    game.Step(2);
    EXPECT_EQ(window.GetCaption(), "第一章 start");
    EXPECT_EQ(game.Var("done"), "1");
    // The front line is read only on failure. No line at all means the two phone tags were
    // accepted without an unknown-tag message.
    EXPECT_TRUE(game.log.empty()) << game.log.front();   // no unknown-tag line
}

}
