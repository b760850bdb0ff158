// Byte-wise command-line parsing into the argument map.
#include "app/CommandLine.h"

#include <sys/stat.h>

namespace {
bool IsOptionMark(char c) { return c == '/' || c == '-'; }

void SkipSpaces(const std::string& s, size_t& i)
{
    while (i < s.size() && s[i] == ' ') ++i;
}
}

std::map<std::string, std::string> ParseCommandLine(const std::string& line)
{
    std::map<std::string, std::string> arguments;
    int positional = 0;
    size_t i = 0;
    for (;;) {
        SkipSpaces(line, i);
        if (i >= line.size()) break;
        std::string key;
        if (IsOptionMark(line[i])) {
            size_t end = line.find(' ', i + 1);
            if (end == std::string::npos) end = line.size();
            key = line.substr(i + 1, end - i - 1);
            i = end;
            SkipSpaces(line, i);
            if (i >= line.size() || IsOptionMark(line[i])) {
                arguments[key] = "";   // an option directly followed by another has no value
                continue;
            }
        } else {
            key = std::to_string(positional++);
        }
        char delimiter = ' ';
        if (line[i] == '"' || line[i] == '\'') delimiter = line[i++];
        size_t end = line.find(delimiter, i);
        if (end == std::string::npos) end = line.size();
        arguments[key] = line.substr(i, end - i);
        i = end < line.size() ? end + 1 : end;
    }
    return arguments;
}

namespace {
// Absolute paths begin with the option mark "/"; quoting keeps them positional. An item counts
// as a path when it names something on disk or has a "/" beyond its first byte ("/fsr" and
// "/p" stay options).
bool NeedsQuotes(const std::string& item)
{
    if (item.empty() || item.find(' ') != std::string::npos) return true;
    if (item[0] != '/') return false;
    struct stat info;
    return item.find('/', 1) != std::string::npos || stat(item.c_str(), &info) == 0;
}
}

std::string JoinArguments(int argc, const char* const* argv)
{
    std::string line;
    for (int k = 1; k < argc; ++k) {
        std::string item = argv[k];
        if (!line.empty()) line += ' ';
        if (NeedsQuotes(item)) line += '"' + item + '"';
        else line += item;
    }
    return line;
}
