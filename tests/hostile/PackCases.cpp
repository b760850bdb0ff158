// velmora-pack on hostile targets and archives: nothing is ever written outside the target
// folder or through a link, a failed create keeps the old archive, extraction never replaces
// the archive it reads, and entry names cannot fake listing rows or drive the terminal.
#include <unistd.h>

#include <algorithm>

#include "tests/hostile/ToolCase.h"

namespace fs = std::filesystem;

namespace {
const std::string OUTSIDE_TEXT = "outside, must stay";

// s/a.txt and s/sub/b.txt packed as game.pfs, an empty target o and a folder "outside".
void PackTwoFiles(const CTempFolder&)
{
    MakeArchive("game.pfs", "pf3", {{"a.txt", "A"}, {"sub\\b.txt", "B"}});
    fs::create_directories("o");
    fs::create_directories("outside");
    std::ofstream("outside/victim.txt") << OUTSIDE_TEXT;
}

// An archive made earlier, and sources for a new one that must not replace it when it fails.
std::string oldArchive;

void OldArchiveAndSources(const CTempFolder&)
{
    MakeArchive("game.pfs", "pf3", {{"old.txt", "old"}});
    oldArchive = ReadText("game.pfs");
    fs::create_directories("s");
    std::ofstream("s/new.txt") << "new";
}

void ExpectOldArchiveOnly(const CTempFolder&)
{
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"game.pfs", "s"}));   // no temporary file left behind
    EXPECT_EQ(ReadText("game.pfs"), oldArchive);
}

const std::vector<std::pair<std::string, std::string>> CONTROL_NAMES = {
    {"plain.txt", "p"}, {"tab\there.txt", "t"}, {"fake\nrow\t0\t0", "n"}, {"\x1b[2J\x1b[31mred.txt", "e"},
};
}

TEST(HostileFiles, VelmoraPack)
{
    std::vector<CToolCase> cases = {
        {"extract through a symlinked file", [](const CTempFolder& f) {
             PackTwoFiles(f);
             fs::create_symlink(f / "outside/victim.txt", "o/a.txt");
         },
         {"extract", "game.pfs", "o"}, 1, "refusing to extract entry a.txt", [](const CTempFolder&) {
             EXPECT_EQ(ReadText("outside/victim.txt"), OUTSIDE_TEXT);
             EXPECT_TRUE(fs::is_symlink("o/a.txt"));
             EXPECT_EQ(ReadText("o/sub/b.txt"), "B");   // the other entry is still extracted
         }},
        {"extract through a symlinked folder", [](const CTempFolder& f) {
             PackTwoFiles(f);
             fs::create_directory_symlink(f / "outside", "o/sub");
         },
         {"extract", "game.pfs", "o"}, 1, "refusing to extract entry sub/b.txt", [](const CTempFolder&) {
             EXPECT_FALSE(fs::exists("outside/b.txt"));
             EXPECT_EQ(ReadText("o/a.txt"), "A");
         }},
        {"extract through a dangling symlink", [](const CTempFolder& f) {
             PackTwoFiles(f);
             fs::create_symlink(f / "outside/new.txt", "o/a.txt");
         },
         {"extract", "game.pfs", "o"}, 1, "refusing to extract entry a.txt",
         [](const CTempFolder&) { EXPECT_FALSE(fs::exists("outside/new.txt")); }},
        {"extract over the archive being read", [](const CTempFolder&) {
             fs::create_directories("o");
             MakeArchive("o/game.pfs", "pf3", {{"game.pfs", "an entry named like the archive"}, {"z.txt", "z"}});
             fs::copy_file("o/game.pfs", "copy.pfs");
         },
         {"extract", "o/game.pfs", "o"}, 1, "refusing to extract entry game.pfs: it would overwrite the archive",
         [](const CTempFolder&) {
             EXPECT_EQ(ReadText("o/game.pfs"), ReadText("copy.pfs"));
             EXPECT_EQ(ReadText("o/z.txt"), "z");
         }},
        {"create with an unknown version", OldArchiveAndSources, {"create", "-version", "pf4", "game.pfs", "s"}, 1,
         "unknown archive version", ExpectOldArchiveOnly},
        {"create with two entries of one name", [](const CTempFolder& f) {
             OldArchiveAndSources(f);
             fs::create_directories("s/d");
             std::ofstream("s/d/x") << "1";
             std::ofstream("s/d\\x") << "2";   // a "\" in a Linux name: also the entry d\x
         },
         {"create", "-utf8", "game.pfs", "s"}, 1, "two entries are named", ExpectOldArchiveOnly},
        {"create with a name too long for pf0", [](const CTempFolder& f) {
             OldArchiveAndSources(f);
             fs::create_directories("s/" + std::string(200, 'd'));
             std::ofstream("s/" + std::string(200, 'd') + "/" + std::string(100, 'f')) << "long";
         },
         {"create", "-version", "pf0", "game.pfs", "s"}, 1, "too long for pf0", ExpectOldArchiveOnly},
        {"list names with control characters", [](const CTempFolder&) { MakeArchive("names.pfs", "pf3", CONTROL_NAMES); },
         {"list", "-utf8", "names.pfs"}, 0, "tab\\x09here.txt\t", nullptr},
        {"extract names with control characters", [](const CTempFolder&) { MakeArchive("names.pfs", "pf3", CONTROL_NAMES); },
         {"extract", "-utf8", "names.pfs", "o"}, 1, "holds control characters",
         [](const CTempFolder&) { EXPECT_FALSE(fs::exists("o/plain.txt")); }},
        {"list a FIFO", [](const CTempFolder&) { MakeFifo("game.pfs"); }, {"list", "game.pfs"}, 1, "cannot open game.pfs",
         nullptr},
        {"list an archive with a cut entry", [](const CTempFolder&) { MakeCutArchive("game.pfs", {{"main.iet", "*start"}}, 3); },
         {"list", "game.pfs"}, 1, "entry main.iet points past the end of the file", nullptr},
    };
    RunToolCases(VELMORA_PACK_TOOL, cases);
}

// The listing shows each name on its own row, with no byte that a terminal would act on.
TEST(HostileFiles, VelmoraPackListEscapesEveryControlCharacter)
{
    CTempFolder folder;
    CCurrentFolder here(folder.Path());
    MakeArchive("names.pfs", "pf3", CONTROL_NAMES);
    CRunResult run = RunProgram(VELMORA_PACK_TOOL, {"list", "-utf8", "names.pfs"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), static_cast<long>(CONTROL_NAMES.size()));
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
    EXPECT_NE(run.out.find("fake\\x0Arow\\x090\\x090\t"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\\x1B[2J\\x1B[31mred.txt\t"), std::string::npos) << run.out;
}
