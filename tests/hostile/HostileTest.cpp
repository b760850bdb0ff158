// Runs every registered hostile-input case: lays out the scratch folder, starts the engine from
// it (no display, user data inside the scratch folder, a time limit) and checks the outcome.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/hostile/HostileCase.h"
#include "tests/support/RunEngine.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {
// A case that runs longer has lost its way (a lost -headless or -frames); it is stopped.
const int timeLimitSeconds = 30;

std::vector<CHostileCase>& Registry()
{
    static std::vector<CHostileCase> cases;
    return cases;
}

std::string Substitute(std::string text, const std::string& root)
{
    for (size_t at; (at = text.find("{root}")) != std::string::npos;) text.replace(at, 6, root);
    return text;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The environment of the engine: no display (a lost -headless must not open a window) and the
// user's data folder inside the scratch folder.
std::vector<std::string> EngineEnvironment(const std::string& root)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string item = *entry;
        std::string name = item.substr(0, item.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "XDG_DATA_HOME") environment.push_back(item);
    }
    environment.push_back("XDG_DATA_HOME=" + root + "/data");
    return environment;
}

// Runs the engine in `folder`; status -1 when it had to be stopped.
CRunResult RunIn(const std::string& folder, const std::vector<std::string>& arguments)
{
    std::vector<std::string> environment = EngineEnvironment(folder);
    return RunProgram(BuiltProgram("velmora"), arguments, {folder, &environment, timeLimitSeconds});
}

class CHostileTest : public testing::TestWithParam<CHostileCase> {};
}

CHostileTable::CHostileTable(std::vector<CHostileCase> cases)
{
    for (CHostileCase& c : cases) Registry().push_back(std::move(c));
}

const std::vector<CHostileCase>& AllHostileCases()
{
    return Registry();
}

TEST_P(CHostileTest, EndsAsExpected)
{
    const CHostileCase& c = GetParam();
    CTempFolder root;
    for (const auto& [path, bytes] : c.files) root.Write(path, bytes);
    if (c.prepare) c.prepare(root.Path());
    std::map<std::string, std::string> before;
    for (const std::string& path : c.untouched) {
        ASSERT_TRUE(fs::exists(root / path)) << path << " is not part of the case";
        before[path] = ReadBytes(root / path);
    }
    std::vector<std::string> arguments;
    for (const std::string& a : c.args) arguments.push_back(Substitute(a, root.Path()));

    CRunResult run = RunIn(root.Path(), arguments);
    SCOPED_TRACE("standard output:\n" + run.out + "\nstandard error:\n" + run.err);
    ASSERT_NE(run.status, -1) << "still running after " << timeLimitSeconds << " s";
    EXPECT_EQ(run.status, c.status);
    if (!c.out.empty()) {
        EXPECT_NE(run.out.find(Substitute(c.out, root.Path())), std::string::npos) << "missing on standard output";
    }
    if (!c.err.empty()) {
        EXPECT_NE(run.err.find(Substitute(c.err, root.Path())), std::string::npos) << "missing on standard error";
    }
    for (const auto& [path, bytes] : before) {
        EXPECT_TRUE(fs::exists(root / path)) << path << " was removed";
        EXPECT_EQ(ReadBytes(root / path), bytes) << path << " was changed";
    }
    for (const std::string& path : c.made) EXPECT_TRUE(fs::exists(root / path)) << path << " was not made";
}

INSTANTIATE_TEST_SUITE_P(Engine, CHostileTest, testing::ValuesIn(AllHostileCases()),
                         [](const testing::TestParamInfo<CHostileCase>& info) { return info.param.name; });
