// The frame of the hostile-input tables: each case lays out a scratch folder, runs one program
// there under a time limit (a hang fails the case instead of stopping the whole test run) and
// checks the exit status, a message and what the case's own check says about the files left.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/RunEngine.h"
#include "tests/support/TempFolder.h"
#include "tools/pack/PackWriter.h"

struct CToolCase {
    const char* name;
    std::function<void(const CTempFolder&)> setUp;   // runs with the folder as current folder
    std::vector<std::string> arguments;              // "@" in an argument becomes the folder's path
    int status;
    const char* message;                             // expected in standard output or error; "" for none
    std::function<void(const CTempFolder&)> check;   // further expectations, may be empty
};

// Seconds a case may take before it counts as hanging.
inline constexpr int HOSTILE_TIME_LIMIT = 20;

inline void RunToolCases(const std::string& program, const std::vector<CToolCase>& cases)
{
    for (const CToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        CRunResult run;
        {
            CCurrentFolder here(folder.Path());
            if (c.setUp) c.setUp(folder);
            std::vector<std::string> arguments;
            for (std::string argument : c.arguments) {
                if (size_t at = argument.find('@'); at != std::string::npos) argument.replace(at, 1, folder.Path());
                arguments.push_back(argument);
            }
            run = RunProgram(program, arguments, {folder.Path(), nullptr, HOSTILE_TIME_LIMIT});
        }
        std::string output = run.out + run.err;
        std::string shown = "output:\n" + output.substr(0, 2000);
        EXPECT_NE(run.status, -1) << "still running after " << HOSTILE_TIME_LIMIT << " s";
        EXPECT_EQ(run.status, c.status) << shown;
        if (*c.message) {
            EXPECT_NE(output.find(c.message), std::string::npos) << shown;
        }
        CCurrentFolder here(folder.Path());
        if (c.check) c.check(folder);
    }
}

// An archive holding `entries` (name, content), written with the tool's own writer.
inline void MakeArchive(const std::string& path, const std::string& version,
    const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::vector<CPackSource> sources;
    for (const auto& [name, data] : entries) sources.push_back({name, "", data});
    std::string error;
    ASSERT_FALSE(CPackWriter().WriteFile(path, version, sources, error)) << error;
}

// An archive whose last entry is cut: the file ends `missing` bytes early.
inline void MakeCutArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
    size_t missing)
{
    MakeArchive(path, "pf3", entries);
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - missing);
}

inline void MakeFifo(const std::string& path)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
