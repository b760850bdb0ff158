// A program run in the background for the scenario tests (an engine that keeps running, the
// debugger): its output goes to files in a folder, the test waits for a text to appear in
// them, and the run is stopped at the end if it has not ended.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

class CBackgroundRun {
public:
    // Runs `program` in `folder`; its output goes to folder/NAME.out and folder/NAME.err.
    CBackgroundRun(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                   const std::string& name)
        : outFile(folder + "/" + name + ".out"), errFile(folder + "/" + name + ".err")
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~CBackgroundRun()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    std::string Out() const { return Read(outFile); }
    std::string Err() const { return Read(errFile); }

    // Waits until standard output (or error) holds `text`; false when the run ended first or
    // the time is up.
    bool WaitForText(const std::string& text, bool onError = false, int seconds = 60)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if ((onError ? Err() : Out()).find(text) != std::string::npos) return true;
            if (HasEnded()) return (onError ? Err() : Out()).find(text) != std::string::npos;
            poll(nullptr, 0, 10);
        }
        return false;
    }

    // The exit status once the run ends; -1 when it is still running after `seconds` (it is
    // then killed).
    int Wait(int seconds = 60)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!HasEnded() && std::chrono::steady_clock::now() < end) poll(nullptr, 0, 10);
        if (!HasEnded()) return -1;
        return status;
    }

private:
    bool HasEnded()
    {
        if (pid <= 0) return true;
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) != pid) return false;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        pid = -1;
        return true;
    }
    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string outFile, errFile;
    pid_t pid = -1;
    int status = -1;
};
