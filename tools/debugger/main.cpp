// velmora-debugger: the game author's window into a running game. Without a command it owns the
// debug channel "Velmora_Debug" and prints the engine's log live in UTF-8 (the game must set
// debug mode 2 after the debugger started); with a command it asks the debug server.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "files/Ini.h"
#include "tools/debugger/DebugQuery.h"
#include "tools/debugger/LogChannel.h"

namespace {
// Written only by Stop and read by the RunLog loop; volatile sig_atomic_t is the one type a signal
// handler may set and the loop is sure to see.
volatile std::sig_atomic_t stopping = 0;

// Printed for an unknown option, an option left without its value, or a command with the wrong
// number of words, always with exit status 2.
const char* const usage =
    "usage: velmora-debugger [-channel NAME] [-size BYTES] [log]\n"
    "         own the debug channel and print the game's log until it ends\n"
    "       velmora-debugger [-port N] var NAME | vars | trace | memory | lua FILE|- [FUNCTION]\n"
    "         ask the debug server (port from -port, else DEBUG_SERVER of ./system.ini)\n";

// Does nothing but set the flag, so Ctrl-C or SIGTERM ends the log loop at its next check, and the
// unfinished line is still flushed.
void Stop(int)
{
    stopping = 1;
}

int RunLog(const std::string& channel, uint32_t size)
{
    CLogChannel log(channel, size, stdout);
    // The channel is made before any handler is installed, so a failure here leaves the signals at
    // their defaults.
    if (!log.IsValid()) {
        std::fprintf(stderr, "velmora-debugger: cannot make the debug channel \"%s\": %s\n", channel.c_str(),
                     std::strerror(errno));
        return 2;
    }
    // Zero-initialised, so the handler runs with no flags and an empty mask.
    struct sigaction action {};
    action.sa_handler = Stop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::fprintf(stderr, "velmora-debugger: listening on the debug channel \"%s\"\n", channel.c_str());
    while (!stopping && !log.IsEnded()) log.Update(100);
    // Runs after a stop by signal as well as after "EXIT", so a last line without a line break is
    // not lost.
    log.FlushText();
    if (log.IsEnded()) std::fprintf(stderr, "velmora-debugger: the game has ended\n");
    return 0;
}

int ConfiguredPort()
{
    // Read from the current folder only; a missing file or key gives 0, which Ask rejects with the
    // no-port message.
    std::ifstream in("system.ini", std::ios::binary);
    if (!in) return 0;
    CIni ini;
    ini.Parse(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    return ini.GetInt("WINDOWS", "DEBUG_SERVER", 0);
}

int Ask(int port, const std::string& method, const std::string& path, const std::string& body)
{
    // This catches both a bad -port value and the 0 that ConfiguredPort returns when it finds no
    // port.
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "velmora-debugger: no port: give -port N or run in a game folder with DEBUG_SERVER\n");
        return 2;
    }
    CDebugAnswer answer = QueryDebugServer(port, method, path, body);
    if (answer.status == 0) {
        std::fprintf(stderr, "velmora-debugger: no answer from port %d: %s\n", port, answer.error.c_str());
        return 2;
    }
    // The body is printed even for a status other than 200, so the server's error text reaches the
    // user, who then gets exit status 1.
    std::fputs(CLogChannel::ToUtf8(answer.body).c_str(), stdout);
    if (answer.status != 200) return 1;
    // A Lua run answers nothing when it went well, else the error.
    if (path.compare(0, 4, "/lua") == 0 && !answer.body.empty()) {
        // Ends the Lua error text with a line break and reports failure even though the status was
        // 200.
        std::fputc('\n', stdout);
        return 1;
    }
    return 0;
}

// Returns true on failure; "-" reads standard input, which always counts as read.
bool ReadSource(const std::string& file, std::string& source)
{
    if (file == "-") {
        source.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return false;
}
}

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    std::string channel = "Velmora_Debug";
    long size = 4 << 20;
    int port = 0;
    size_t k = 0;
    // Options come in pairs. A lone last option, such as "velmora-debugger -port", stops the loop,
    // stays in `command` and is turned away as usage. An unknown one, such as "-x 1", is turned
    // away in the same way. A single "-" is not taken as an option.
    for (; k < words.size() && words[k].size() > 1 && words[k][0] == '-'; k += 2) {
        if (k + 1 >= words.size()) break;
        if (words[k] == "-channel") channel = words[k + 1];
        else if (words[k] == "-size") size = std::atol(words[k + 1].c_str());
        else if (words[k] == "-port") port = std::atoi(words[k + 1].c_str());
        else break;
    }
    std::vector<std::string> command(words.begin() + static_cast<long>(k), words.end());
    if (!command.empty() && command[0].size() > 1 && command[0][0] == '-') {
        std::fputs(usage, stderr);
        return 2;
    }
    if (command.empty() || command[0] == "log") {
        // The range is checked on the long value before it is narrowed to uint32_t, so no size
        // wraps around.
        if (size < 64 || size > (1L << 30)) {
            std::fprintf(stderr, "velmora-debugger: -size must be from 64 bytes to 1 GiB\n");
            return 2;
        }
        return RunLog(channel, static_cast<uint32_t>(size));
    }
    // A -port value wins; only 0 falls back to system.ini.
    if (port == 0) port = ConfiguredPort();
    const std::string& verb = command[0];
    // NAME is appended to the path unchanged.
    if (verb == "var" && command.size() == 2) return Ask(port, "GET", "/var/" + command[1], "");
    if (verb == "vars" && command.size() == 1) return Ask(port, "GET", "/vars", "");
    if (verb == "trace" && command.size() == 1) return Ask(port, "GET", "/trace", "");
    if (verb == "memory" && command.size() == 1) return Ask(port, "GET", "/memory_layer", "");
    if (verb == "lua" && (command.size() == 2 || command.size() == 3)) {
        std::string source;
        if (ReadSource(command[1], source)) {
            std::fprintf(stderr, "velmora-debugger: cannot read \"%s\"\n", command[1].c_str());
            return 2;
        }
        // "lua FILE FUNCTION" posts the source to /lua/FUNCTION; without FUNCTION the path is
        // "/lua/".
        return Ask(port, "POST", "/lua/" + (command.size() == 3 ? command[2] : std::string()), source);
    }
    std::fputs(usage, stderr);
    return 2;
}
