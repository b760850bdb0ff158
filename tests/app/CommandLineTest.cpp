// Command-line forms: options with and without values, quoting, positional items.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using Map = std::map<std::string, std::string>;

TEST(CommandLine, ParsesEveryForm)
{
    struct Case { const char* line; Map expected; };
    const Case cases[] = {
        {"/fsr", {{"fsr", ""}}},
        {"/p 1234", {{"p", "1234"}}},
        {"-a -b x", {{"a", ""}, {"b", "x"}}},
        {"'two words' second", {{"0", "two words"}, {"1", "second"}}},
        {"\"quoted\"   -k   v  ", {{"0", "quoted"}, {"k", "v"}}},
        {"game -headless -frames 60", {{"0", "game"}, {"headless", ""}, {"frames", "60"}}},
        {"-x 1 -x 2", {{"x", "2"}}},                 // a later equal key replaces the earlier
        {"-open \"unterminated value", {{"open", "unterminated value"}}},
        {"   ", {}},
        {"-", {{"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ParseCommandLine(c.line), c.expected);
    }
}

TEST(CommandLine, JoinKeepsPathsPositional)
{
    const char* argv[] = {"velmora", "/tmp/some game", "/usr/bin", "-headless", "/fsr"};
    std::string line = JoinArguments(5, argv);
    EXPECT_EQ(ParseCommandLine(line), (Map{{"0", "/tmp/some game"}, {"1", "/usr/bin"}, {"headless", ""}, {"fsr", ""}}));
}
