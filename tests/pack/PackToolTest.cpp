// velmora-pack as authors use it: archives of every version read back byte for byte through
// the engine, extraction that never leaves its folder, and clear errors for bad archives.
#include <sys/wait.h>

#include <algorithm>
#include <random>

#include "base/Charset.h"
#include "tests/pack/PackTestUtil.h"

namespace {
// Result of one tool run: the exit status, with -1 when the process did not exit normally, plus
// everything it wrote to stdout and stderr.
struct CRun {
    int status;
    std::string out, err;
};

// Runs velmora-pack with `args` (already quoted for the shell) in the current folder.
CRun RunTool(const std::string& args)
{
    // The tool path is wrapped in single quotes so a build folder with spaces still works; output
    // goes to two files in the game folder because std::system cannot capture it.
    std::string command = std::string("'") + VELMORA_PACK_TOOL + "' " + args + " >tool.out 2>tool.err";
    int raw = std::system(command.c_str());
    CRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, CPackTest::ReadLoose("tool.out"), CPackTest::ReadLoose("tool.err")};
    // Both capture files are removed at once so they never end up inside an archive or an
    // extraction made by a later run.
    std::filesystem::remove("tool.out");
    std::filesystem::remove("tool.err");
    return run;
}
}

using CPackToolTest = CPackTest;

TEST_F(CPackToolTest, EveryVersionReadsBackByteForByte)
{
    // Native (UTF-8) names of the source tree, with their content.
    std::mt19937 random(7);
    // Entries 0 and 1 keep their fixed text (one of them empty); the others are filled with random
    // bytes below.
    std::vector<std::pair<std::string, std::string>> files = {
        {"main.iet", "*start\r\n"}, {"empty.txt", ""}, {"image/bg01.png", ""},
        {"image/\xE8\xA1\xA8\xE7\xB4\x99.png", ""}, {"\xE9\x9F\xB3/se/a.wav", ""},
    };
    // Entry i gets 3000 * i random bytes, so entry 4 holds 12000 bytes and sizes differ between
    // entries.
    for (size_t i = 2; i < files.size(); ++i)
        for (size_t n = 0; n < 3000 * i; ++n) files[i].second += static_cast<char>(random());
    for (const auto& [name, content] : files) WriteLoose("src/" + name, content);

    for (const char* version : {"pf0", "pf1", "pf2", "pf3"}) {
        std::string archive = std::string("game/") + version + ".pfs";
        std::filesystem::create_directories("game");
        ASSERT_EQ(RunTool(std::string("create -version ") + version + " " + archive + " src").status, 0) << version;
        ClearFileCache();
        SetMainArchive(archive);
        for (const auto& [name, content] : files) {
            // The engine looks entries up by game-charset names with "\" separators, while the
            // source tree uses UTF-8 names with "/".
            std::string engineName = CCharset::Utf8ToGame(name);
            for (char& c : engineName)
                if (c == '/') c = '\\';
            EXPECT_EQ(ReadEntry(engineName), content) << version << " " << name;
        }
        CRun list = RunTool("list " + archive);
        EXPECT_EQ(list.status, 0);
        // The listing shows each name in UTF-8 with "\" separators, followed by a tab.
        EXPECT_NE(list.out.find("image\\\xE8\xA1\xA8\xE7\xB4\x99.png\t"), std::string::npos) << list.out;
        // One line per entry, so no entry is listed twice or left out.
        EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), static_cast<long>(files.size()));

        // Clears the previous version's extraction so its files cannot pass the checks for this
        // version.
        std::filesystem::remove_all("out");
        ASSERT_EQ(RunTool("extract " + archive + " out").status, 0);
        for (const auto& [name, content] : files) EXPECT_EQ(ReadLoose("out/" + name), content) << name;
    }
}

TEST_F(CPackToolTest, ExtractRefusesNamesThatLeaveTheFolder)
{
    // Each name climbs out of the folder, starts at a root, or names a drive.
    for (const char* name : {"..\\evil.txt", "a\\..\\..\\evil.txt", "\\evil.txt", "/evil.txt", "C:\\evil.txt", ".."}) {
        // The good entry comes first, so a tool that wrote entries before checking every name
        // would leave it in out/inner.
        WriteArchive("bad.pfs", "pf3", {{"good.txt", "g"}, {name, "evil"}});
        std::filesystem::create_directories("out/inner");
        CRun run = RunTool("extract bad.pfs out/inner");
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_NE(run.err.find("refusing to extract entry"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists("evil.txt")) << name;
        EXPECT_FALSE(std::filesystem::exists("out/evil.txt")) << name;
        EXPECT_TRUE(std::filesystem::is_empty("out/inner")) << name;  // nothing at all was written
    }
}

TEST_F(CPackToolTest, BadArchivesGiveAClearErrorAndStatus1)
{
    WriteArchive("good.pfs", "pf2", {{"a", std::string(50, 'a')}});
    std::string good = ReadLoose("good.pfs");
    WriteLoose("plain.txt", "just some text");
    // 20 bytes stop inside the index; dropping the last 10 bytes cuts the entry's data instead.
    WriteLoose("truncated.pfs", good.substr(0, 20));
    WriteLoose("short.pfs", good.substr(0, good.size() - 10));
    struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"list plain.txt", "plain.txt: not a pack archive"},
        {"list truncated.pfs", "truncated.pfs: the pf2 index is truncated"},
        {"extract short.pfs out", "short.pfs: entry a points past the end of the file"},
        {"list absent.pfs", "cannot open absent.pfs"},
        {"create -version pf9 x.pfs .", "unknown archive version"},
    };
    for (const auto& c : cases) {
        CRun run = RunTool(c.command);
        EXPECT_EQ(run.status, 1) << c.command;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.command << ": " << run.err;
    }
    // The refused extraction of short.pfs does not even create its target folder.
    EXPECT_FALSE(std::filesystem::exists("out"));
    // A usage error exits with 2, apart from the status 1 used for bad archives.
    EXPECT_EQ(RunTool("frobnicate").status, 2);
}
