// Reading drive files, with a check of each verb's arguments so mistakes show up before the run.
#include "app/DriveFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {
// Verbs and how many words they take (-1: the rest of the line as one text).
struct CVerb { const char* name; int minArgs; int maxArgs; };
const CVerb verbs[] = {
    {"move", 2, 2}, {"click", 2, 3}, {"down", 1, 1}, {"up", 1, 1}, {"key", 1, 1}, {"wheel", 1, 1},
    {"text", -1, -1}, {"shot", 1, 1}, {"var", 1, 1}, {"close", 0, 0}, {"quit", 0, 0},
};

const CVerb* FindVerb(const std::string& name)
{
    for (const CVerb& verb : verbs)
        if (name == verb.name) return &verb;
    return nullptr;
}

}

// Empty is refused first, because strtol would stop at once with end on the terminator and accept
// it. The value is a long, so the INT_MIN and INT_MAX bounds matter where long is wider than int,
// while ERANGE in errno covers words past even a long.
bool IsDriveInteger(const std::string& word)
{
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(word.c_str(), &end, 10);
    return *end == '\0' && errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

bool CDriveFile::Load(const std::string& path, std::string& error)
{
    // Binary mode keeps the bytes as written; Parse does its own line splitting.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the drive file " + path;
        return true;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

bool CDriveFile::Parse(const std::string& text, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Everything from the first "#" on is dropped, inside a text argument too.
        size_t hash = line.find('#');
        std::string content = line.substr(0, hash);
        std::istringstream words(content);
        std::string frame, verbName;
        if (!(words >> frame)) continue;   // blank or comment line
        CEvent event;
        event.line = number;
        words >> verbName;
        const CVerb* verb = FindVerb(verbName);
        std::string where = "drive file line " + std::to_string(number) + ": ";
        // The digits-only test refuses signs, and a line with only a frame leaves verbName empty,
        // which finds no verb; a frame of only digits can still overflow, as 99999999999 does,
        // which the next check refuses.
        if (!verb || frame.find_first_not_of("0123456789") != std::string::npos) {
            error = where + "expected FRAME VERB ARGS, got \"" + content + "\"";
            return true;
        }
        if (!IsDriveInteger(frame)) {
            error = where + "frame " + frame + " is out of range (0 to " + std::to_string(INT_MAX) + ")";
            return true;
        }
        event.frame = std::atoi(frame.c_str());
        event.verb = verbName;
        if (verb->minArgs < 0) {
            // "text" keeps the rest of the line (after one separating space) as typed.
            std::string rest;
            std::getline(words, rest);
            // Only one space goes: in "5 text  hi" the text kept is " hi"; a text event with
            // nothing after it carries one empty word.
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            event.args.push_back(rest);
        } else {
            std::string word;
            while (words >> word) event.args.push_back(word);
            int count = static_cast<int>(event.args.size());
            if (count < verb->minArgs || count > verb->maxArgs) {
                error = where + "wrong number of arguments for " + verbName;
                return true;
            }
        }
        // Equal keys keep insertion order in a multimap, which is what lets EventsAt return a
        // frame's events in file order.
        events.emplace(event.frame, event);
    }
    return false;
}

std::vector<CDriveFile::CEvent> CDriveFile::EventsAt(int frame) const
{
    std::vector<CEvent> found;
    auto range = events.equal_range(frame);
    for (auto it = range.first; it != range.second; ++it) found.push_back(it->second);
    return found;
}
