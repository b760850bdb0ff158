// The command line as a map: options ("-key", or "/key" for the engine's own option words, with
// an optional value) under their key, positional items under "0", "1", ...
#pragma once

#include <map>
#include <string>
#include <vector>

// Builds the argument map from argv items (without the program name). The shell has already
// split the line, so every item is taken whole: quotes and spaces inside it are part of it.
// An item that follows an option and is not an option itself is that option's value.
std::map<std::string, std::string> ParseArguments(const std::vector<std::string>& items);
// Whether `item` is an option. "-" always starts one; "/" only before one of the option words
// the engine knows ("/fsr", the screen-saver requests "/s", "/p", "/c", "/a"), so that an
// absolute path such as "/games/x" stays a positional item or a value.
bool IsOption(const std::string& item);
