// velmora-pack: makes, lists and unpacks the pack archives (".pfs") that the engine reads.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/pack/PackCommands.h"

namespace {
const char* const USAGE =
    "usage: velmora-pack create [-version pf0|pf1|pf2|pf3] [-utf8] ARCHIVE DIR\n"
    "       velmora-pack list [-utf8] ARCHIVE\n"
    "       velmora-pack extract [-utf8] ARCHIVE DIR\n"
    "Entry names are stored in Shift_JIS unless -utf8 is given; the default version is pf3.\n";

// Prints the problem, if any, then the usage text to standard error; the status 2 sets bad command
// lines apart from the commands' own failures, which return 1.
int Usage(const char* problem)
{
    if (problem) std::fprintf(stderr, "velmora-pack: %s\n", problem);
    std::fputs(USAGE, stderr);
    return 2;
}
}

int main(int argc, char** argv)
{
    if (argc < 2) return Usage(nullptr);
    std::string command = argv[1];
    std::string version = "pf3";
    bool utf8 = false;
    std::vector<std::string> operands;
    // Options and operands may come in any order after the command.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // "-version" counts as an option only for create; with any other command it falls through
        // and is rejected as an unknown option.
        if (arg == "-version" && command == "create") {
            if (++i == argc) return Usage("-version needs a value");
            version = argv[i];
        } else if (arg == "-utf8") {
            utf8 = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else {
            operands.push_back(arg);
        }
    }
    if (command == "create" && operands.size() == 2) return CreateArchive(operands[0], operands[1], version, utf8);
    if (command == "list" && operands.size() == 1) return ListArchive(operands[0], utf8);
    if (command == "extract" && operands.size() == 2) return ExtractArchive(operands[0], operands[1], utf8);
    // Help is reached only when no command matched; it goes to standard output and exits with 0.
    if (command == "-h" || command == "-help" || command == "--help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    return Usage("unknown command or wrong number of operands");
}
