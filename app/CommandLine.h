// The command line as a map: options ("/key" or "-key", with an optional value) under their key,
// positional items under "0", "1", ...
#pragma once

#include <map>
#include <string>

std::map<std::string, std::string> ParseCommandLine(const std::string& line);
// Joins argv items into one command line; items with spaces and absolute paths are enclosed
// in double quotes so that they stay single positional items.
std::string JoinArguments(int argc, const char* const* argv);
