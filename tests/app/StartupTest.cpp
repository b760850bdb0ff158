// Whole start-ups of the headless engine on small game folders: the boot failure box, the save
// folder, screen-saver requests and bad game folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/RunEngine.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

// There is no boot script, so start-up fails with status 1 and the failure text on stderr. The
// pack file is marked OK. The patch line lists only the volumes that exist, 0 and 2 with no 1,
// each followed by a space. With no SAVEPATH, the home and save lines both name the game folder,
// and the boot script defaults to main.iet.
TEST(Startup, MissingBootScriptShowsArchiveVolumesAndFolders)
{
    CTempFolder game;
    game.Write("root.pfs", "pf3");
    game.Write("root.pfs.000", "pf3");
    game.Write("root.pfs.002", "pf3");
    CRunResult run = RunVelmora({game.Path(), "-headless"});
    EXPECT_EQ(run.status, 1);
    std::string expected = "起動エラー: 起動スクリプトの読み込みに失敗しました。\n\n"
                           "パックファイルパス: " + game / "root.pfs" + " <OK>\n"
                           "パッチファイル状況: 0 2 \n"
                           "ホームディレクトリ: " + game.Path() + "\n"
                           "セーブディレクトリ: " + game.Path() + "\n"
                           "起動スクリプトパス: main.iet\n";
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
}

TEST(Startup, WithoutArchiveTheExecutableIsTheArchive)
{
    CTempFolder game;
    game.Write("system.ini", "[WINDOWS]\nBOOT=first.iet\n");
    // With no pack file the pack path line names the built executable, and BOOT in system.ini
    // replaces the boot script name.
    CRunResult run = RunVelmora({game.Path(), "-headless"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("パックファイルパス: " + BuiltProgram("velmora")), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("起動スクリプトパス: first.iet\n"), std::string::npos);
}

TEST(Startup, SaveFolderIsMadeUnderTheGameFolder)
{
    CTempFolder game;
    // The backslashes in SAVEPATH become folders nested under the game folder. The boot script is
    // found despite its upper-case name, so the run ends with status 0.
    game.Write("system.ini", "[WINDOWS]\nSAVEPATH=save\\slot\n");
    game.Write("MAIN.IET", "text");   // found regardless of case
    CRunResult run = RunVelmora({game.Path(), "-headless"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_directory(game / "save/slot"));
    EXPECT_FALSE(fs::exists(game / "save/slot/dummy"));
}

TEST(Startup, SaveFolderUnderAShellFolderAndFailureToMakeIt)
{
    CTempFolder game, data;
    game.Write("main.iet", "text");
    // With SAVEPATH_CSIDL set, the save folder is made under the folder named by XDG_DATA_HOME, as
    // the check below shows.
    game.Write("system.ini", "[WINDOWS]\nSAVEPATH=Maker\\Game\nSAVEPATH_CSIDL=26\n");
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    CRunResult run = RunVelmora({game.Path(), "-headless"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_directory(data / "Maker/Game"));

    // A plain file named `blocked` stands where the save folder's parent would go. Creation fails
    // and is logged, but start-up still succeeds.
    game.Write("blocked", "a file");
    game.Write("system.ini", "[WINDOWS]\nSAVEPATH=blocked\\save\n");
    run = RunVelmora({game.Path(), "-headless"});
    EXPECT_EQ(run.status, 0);   // the game still starts; later saves fail on their own
    EXPECT_NE(run.err.find("velmora: cannot create the save folder " + game.Path() + "/blocked/save"), std::string::npos)
        << run.err;
    // Only EXPECT checks come before this line, so the environment is always restored.
    unsetenv("XDG_DATA_HOME");
}

TEST(Startup, ScreenSaverRequests)
{
    CTempFolder game;
    game.Write("system.ini", "[WINDOWS]\nSCREEN_SAVER=1\nSCREEN_SAVER_TITLE=My Saver\n");
    struct Case { std::vector<std::string> options; int status; bool titleBox; bool bootFailure; };
    // The folder has no boot script. The cases that end early or only show the title box succeed;
    // those that go on to run the game hit the boot failure and return 1.
    const Case cases[] = {
        {{"/p", "1234"}, 0, false, false},   // preview: end at once
        {{"/c"}, 0, true, false},            // settings: the title box
        {{}, 0, true, false},
        {{"/s"}, 1, false, true},            // run: goes on to the (missing) boot script
        {{"-S"}, 1, false, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{game.Path(), "-headless"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        CRunResult run = RunVelmora(arguments);
        SCOPED_TRACE(run.err);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.find("My Saver") != std::string::npos, c.titleBox);
        EXPECT_EQ(run.err.find("起動エラー") != std::string::npos, c.bootFailure);
    }
}

TEST(Startup, GameFolderThatDoesNotExist)
{
    CTempFolder game;
    CRunResult run = RunVelmora({game / "missing", "-headless"});
    EXPECT_EQ(run.status, 1);
    // The whole of stderr is compared, so the message must be the only output.
    EXPECT_EQ(run.err, "velmora: game folder not found: " + game / "missing" + "\n");
}

TEST(Startup, DriveShotWritesThePresentedPicture)
{
    CTempFolder game;
    game.Write("system.ini", "[WINDOWS]\nWIDTH=64\nHEIGHT=48\n");
    game.Write("main.iet", "[@]");
    // Each drive line starts with a frame number. The shot path is resolved in the game folder,
    // and the `quit` at frame 4 ends the run.
    game.Write("drive.txt", "3 shot shots/first.png\n4 quit\n");
    fs::create_directories(game / "shots");
    CRunResult run = RunVelmora({game.Path(), "-headless", "-drive", game / "drive.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::ifstream png(game / "shots/first.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 24u);
    // Bytes 1 to 3 of the PNG signature spell "PNG".
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // Width and height stand big-endian in the header chunk.
    auto word = [&](size_t at) { return (uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) | (uint8_t(bytes[at + 2]) << 8) | uint8_t(bytes[at + 3]); };
    // The header chunk's width starts at byte 16 and its height at byte 20, giving 64 and 48 from
    // system.ini.
    EXPECT_EQ(word(16), 64u);
    EXPECT_EQ(word(20), 48u);

    game.Write("drive.txt", "1 shot no/such/folder/x.png\n5 var never\n");
    run = RunVelmora({game.Path(), "-headless", "-drive", game / "drive.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("drive file line 1: cannot write the screenshot no/such/folder/x.png"), std::string::npos);
    EXPECT_EQ(run.out, "");
}
