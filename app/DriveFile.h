// Drive files: scripted input for the headless engine, one event per line as
// "FRAME VERB ARGS" ("#" starts a comment), applied before that frame's input sampling.
#pragma once

#include <map>
#include <string>
#include <vector>

// Whether `word` is a whole decimal integer (optional sign) that fits in an int; larger numbers
// must be refused, not wrapped, or frame 4294967296 would be frame 0.
bool IsDriveInteger(const std::string& word);

class CDriveFile {
public:
    struct CEvent {
        int frame = 0;
        std::string verb;                 // move, click, down, up, key, wheel, text, shot, var, close, quit
        std::vector<std::string> args;    // the words after the verb ("text" keeps the rest whole)
        int line = 0;
    };

    // Reads `path`; true on failure with a one-line message naming the line.
    bool Load(const std::string& path, std::string& error);
    // Parses drive text; true on failure with the message.
    bool Parse(const std::string& text, std::string& error);
    // The events of `frame`, in file order.
    std::vector<CEvent> EventsAt(int frame) const;
    const std::multimap<int, CEvent>& GetEvents() const { return events; }

private:
    std::multimap<int, CEvent> events;
};
