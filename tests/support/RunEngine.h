// Runs the velmora executable (or another built program) as a child process and collects its
// exit status, standard output and standard error, for tests of whole runs.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

struct CRunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// The built program `name` (from the build's bin folder).
inline std::string BuiltProgram(const std::string& name)
{
    return std::string(VELMORA_BINARY_DIR) + "/bin/" + name;
}

// How a child runs: its folder, its environment and how long it may take.
struct CRunOptions {
    std::string folder;                                     // "" runs it in this process's folder
    const std::vector<std::string>* environment = nullptr;  // nullptr gives it this process's
    int timeLimitSeconds = 0;                               // 0: no limit; past it the child is killed
};

// Runs `program` and collects its output. Status -1: it did not start or was killed at the time
// limit (a hang fails the caller's case instead of stopping the whole test run).
inline CRunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
    const CRunOptions& options = {})
{
    CRunResult result;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) || pipe(errPipe)) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    if (options.environment) {
        for (const std::string& e : *options.environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
    }
    pid_t pid;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
        options.environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        return result;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeLimitSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    bool killed = false;
    for (int open = 2; open > 0;) {
        int wait = -1;
        if (options.timeLimitSeconds > 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            wait = static_cast<int>(std::max<long long>(left.count(), 0));
        }
        int ready = poll(fds, 2, wait);
        if (ready == 0 || (ready < 0 && errno != EINTR)) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        for (int k = 0; ready > 0 && k < 2; ++k) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) sinks[k]->append(buffer, static_cast<size_t>(n));
            else { close(fds[k].fd); fds[k].fd = -1; --open; }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = killed ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

inline CRunResult RunVelmora(const std::vector<std::string>& arguments)
{
    return RunProgram(BuiltProgram("velmora"), arguments);
}
