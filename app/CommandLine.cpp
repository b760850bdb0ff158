// Argument items into the argument map.
#include "app/CommandLine.h"

#include <strings.h>

namespace {
// Words that "/" introduces as options. Anything else after "/" is an absolute path.
const char* const slashOptions[] = {"fsr", "headless", "frames", "drive", "s", "p", "c", "a"};

bool IsSlashOption(const std::string& item)
{
    // "/c:1234" is the settings request with its parent window; the word ends at ":".
    std::string word = item.substr(1, item.find(':') - 1);
    for (const char* known : slashOptions)
        if (strcasecmp(word.c_str(), known) == 0) return true;
    return false;
}
}

bool IsOption(const std::string& item)
{
    if (item.empty()) return false;
    if (item[0] == '-') return true;
    return item[0] == '/' && IsSlashOption(item);
}

std::map<std::string, std::string> ParseArguments(const std::vector<std::string>& items)
{
    std::map<std::string, std::string> arguments;
    int positional = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (!IsOption(item)) {
            arguments[std::to_string(positional++)] = item;
            continue;
        }
        // A later equal key replaces an earlier one.
        std::string& value = arguments[item.substr(1)];
        value.clear();
        if (i + 1 < items.size() && !IsOption(items[i + 1])) value = items[++i];
    }
    return arguments;
}
