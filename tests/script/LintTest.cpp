// velmora-lint run as authors run it: in a game folder with tag.ini, on Shift_JIS and UTF-8
// scripts, checking the printed messages, the dump form and the exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "base/Charset.h"
#include "script/AsbWriter.h"
#include "tests/script/ScriptTestUtil.h"

namespace {
namespace fs = std::filesystem;

class ScriptLint : public testing::Test {
protected:
    void SetUp() override
    {
#ifndef VELMORA_LINT_PATH
        // Without a built tool path the whole fixture is skipped, before any folder is made.
        GTEST_SKIP() << "velmora-lint is not part of this build";
#else
        tool = VELMORA_LINT_PATH;
#endif
        ASSERT_TRUE(fs::exists(tool)) << tool;
        // The process id in the folder name keeps runs at the same time apart; TearDown removes
        // the folder.
        folder = fs::temp_directory_path() / ("velmora-lint-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Maps bg's first positional value to file, which is why "bg sky" dumps as file=sky.
        Write("tag.ini", "[bg]\n0=file\n");
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        fs::create_directories((folder / name).parent_path());
        // Opened in binary so the Shift_JIS and UTF-8 bytes reach the tool unchanged.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    // Runs the tool in the game folder; returns its exit status and fills `output`.
    int Run(const std::string& arguments, std::string& output)
    {
        // The tool runs from inside the game folder so it finds tag.ini there; stderr is
        // discarded, so only stdout is compared.
        std::string command = "cd '" + folder.string() + "' && '" + tool.string() + "' " + arguments + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        output.clear();
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        int status = pclose(pipe);
        // Gives -1 when the tool did not exit normally, which matches none of the expected
        // statuses.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path tool;
    fs::path folder;
};

TEST_F(ScriptLint, DumpsShiftJisScriptInUtf8)
{
    // Has an else with no if, an escaped backslash, a tab and a line continuation, so the dump
    // must show both the message and the escaping.
    const std::string source = "*start\n[else]\nあ\\\\\t\\\nい\nbg sky\n[if]\n[/if]\n[t a=\"x\\\\y\"]\n";
    Write("main.iet", CCharset::ConvertLenient(source, "UTF-8", "CP932"));
    std::string output;
    // Status 1 when messages were printed; each dump line is index, line, name and attributes, and
    // each label is its name and block index.
    EXPECT_EQ(Run("-dump main", output), 1);
    EXPECT_EQ(output,
              "main.iet(2): else に対応する if が見つかりません。\n"
              "0\t4\tprint\tdata=あ\\\\\\nい\n"
              "1\t5\tbg\tfile=sky\n"
              "2\t6\tif\t\\vindex=3\n"
              "3\t8\tt\ta=x\\\\y\n"
              "*start\t0\n");
}

TEST_F(ScriptLint, ExitStatus)
{
    Write("clean.iet", "[b]\n");
    Write("utf8.iet", "あ[/loop]\n");
    Write("script.asb", WriteAsb(ParseText("*l\n[b]\n")));
    std::string output;
    // A clean script and a compiled .asb together give status 0 and print nothing.
    EXPECT_EQ(Run("clean.iet script.asb", output), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(Run("-utf8 utf8.iet clean.iet", output), 1);
    EXPECT_EQ(output, "utf8.iet(1): /loop に対応する loop が見つかりません。\n");
    // A missing file gives status 2 even though another file in the same run gives messages.
    EXPECT_EQ(Run("clean.iet missing.iet utf8.iet", output), 2);
    EXPECT_EQ(Run("-dump script.asb", output), 0);
    EXPECT_EQ(output, "0\t2\tb\n*l\t0\n");
}

// Scripts and tag.ini inside the game folder's archive are read as the engine reads them.
TEST_F(ScriptLint, ReadsFromTheMainArchive)
{
#ifndef VELMORA_PACK_PATH
    GTEST_SKIP() << "velmora-pack is not part of this build";
#else
    // Without the loose tag.ini, only the archived one can map fg.
    fs::remove(folder / "tag.ini");
    Write("data/tag.ini", "[fg]\n0=name\n");
    Write("data/story.iet", "fg yuki\n");
    std::string command = "cd '" + folder.string() + "' && '" VELMORA_PACK_PATH "' create root.pfs data >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The loose data folder is removed, so the script and tag.ini can come only from root.pfs.
    fs::remove_all(folder / "data");
    std::string output;
    EXPECT_EQ(Run("-dump story", output), 0);
    EXPECT_EQ(output, "0\t1\tfg\tname=yuki\n");
#endif
}
}
