// Argument items into the argument map: options with and without values, positional items,
// absolute paths, and items holding quotes or spaces.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using Map = std::map<std::string, std::string>;
using Items = std::vector<std::string>;

TEST(CommandLine, ParsesEveryForm)
{
    struct Case { Items items; Map expected; };
    const Case cases[] = {
        {{"/fsr"}, {{"fsr", ""}}},
        {{"/p", "1234"}, {{"p", "1234"}}},
        {{"/c:4321"}, {{"c:4321", ""}}},
        {{"-a", "-b", "x"}, {{"a", ""}, {"b", "x"}}},
        {{"game", "-headless", "-frames", "60"}, {{"0", "game"}, {"headless", ""}, {"frames", "60"}}},
        {{"first", "second"}, {{"0", "first"}, {"1", "second"}}},
        {{"-x", "1", "-x"}, {{"x", ""}}},                   // a later equal key replaces the earlier
        {{}, {}},
        {{"-"}, {{"", ""}}},
        {{""}, {{"0", ""}}},
        // Absolute paths are items, not options, wherever they stand.
        {{"/nosuchgame", "-headless"}, {{"0", "/nosuchgame"}, {"headless", ""}}},
        {{"-drive", "/missing"}, {{"drive", "/missing"}}},
        {{"/usr/games/x", "/S"}, {{"0", "/usr/games/x"}, {"S", ""}}},
        {{"/fsrx"}, {{"0", "/fsrx"}}},
        // Quotes and spaces belong to the item: the shell has split the line already.
        {{"'apos", "-headless"}, {{"0", "'apos"}, {"headless", ""}}},
        {{"/tmp/q\"uote", "-frames", "2"}, {{"0", "/tmp/q\"uote"}, {"frames", "2"}}},
        {{"two words", "-drive", "my drive.txt"}, {{"0", "two words"}, {"drive", "my drive.txt"}}},
        {{"\"quoted\""}, {{"0", "\"quoted\""}}},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& item : c.items) trace += "[" + item + "]";
        SCOPED_TRACE(trace);
        EXPECT_EQ(ParseArguments(c.items), c.expected);
    }
}
