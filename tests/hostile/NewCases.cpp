// velmora-new: a new game plays at once without a logged error (its text typed and its link
// clickable), and the tool never writes into a folder that holds anything, nor over a file.
#include "tests/hostile/ToolCase.h"

namespace fs = std::filesystem;

namespace {
// Plays the new game headless: a click ends the first page, a click on the first link makes
// the choice, and the drive file prints it. With DEBUG_LEVEL=1 in the new system.ini any
// error (a picture that does not load, an unknown tag) would be printed before it.
void ExpectGamePlays(const CTempFolder& f)
{
    f.Write("drive.txt",
        "10 click 320 100\n"   // anywhere: the welcome page's click wait
        "30 click 100 346\n"   // the link on the second line of the next page
        "50 var choice\n"
        "52 quit\n");
    CRunResult run = RunProgram(BuiltProgram("velmora"), {f / "games/first", "-headless", "-drive", f / "drive.txt"},
        {f.Path(), nullptr, HOSTILE_TIME_LIMIT});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "choice=left\n") << run.err;
}

void ExpectNothingWritten(const CTempFolder&)
{
    EXPECT_EQ(ReadText("game/main.iet"), "mine");
    EXPECT_FALSE(fs::exists("game/system.ini"));
}
}

TEST(HostileFiles, VelmoraNew)
{
    std::vector<CToolCase> cases = {
        {"new folders on the way", nullptr, {"@/games/first"}, 0, "play it with: velmora", ExpectGamePlays},
        {"an empty folder", [](const CTempFolder&) { fs::create_directory("game"); }, {"game"}, 0, "",
         [](const CTempFolder&) {
             for (const char* name : {"system.ini", "main.iet", "bg.png"}) EXPECT_TRUE(fs::is_regular_file(fs::path("game") / name)) << name;
         }},
        {"a folder holding a file", [](const CTempFolder& f) { f.Write("game/main.iet", "mine"); }, {"game"}, 1,
         "velmora-new: game is not empty", ExpectNothingWritten},
        {"a file in the way", [](const CTempFolder& f) { f.Write("game", "mine"); }, {"game"}, 1,
         "velmora-new: game exists and is not a folder",
         [](const CTempFolder&) { EXPECT_EQ(ReadText("game"), "mine"); }},
        {"no folder named", nullptr, {}, 2, "usage: velmora-new DIR", nullptr},
    };
    RunToolCases(VELMORA_NEW_TOOL, cases);
}
