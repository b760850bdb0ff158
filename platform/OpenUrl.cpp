// Starting the desktop opener with an argument vector, and reaping it.
#include "platform/OpenUrl.h"

#include <spawn.h>
#include <cerrno>
#include <sys/wait.h>

#include <system_error>
#include <thread>

extern char** environ;

bool OpenWithDefaultProgram(const std::string& utf8)
{
    if (utf8.empty() || utf8[0] == '-') return true;
    std::string program = "xdg-open";
    std::string target = utf8;
    char* arguments[] = {program.data(), target.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ) != 0) return true;
    // The opener may run as long as it likes; waiting for it elsewhere keeps the frame loop
    // going and leaves no zombie behind.
    try {
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the opener still runs, and is reaped when the engine ends.
    }
    return false;
}
