// Choosing the game folder and the main pack archive at start-up.
#pragma once

#include <map>
#include <string>

// The game folder (absolute native path): the first positional argument when it names a
// folder, else the executable's folder when it holds game data, else the current folder.
// Returns true on failure, with a one-line reason, when a named folder does not exist.
bool ChooseGameFolder(const std::map<std::string, std::string>& arguments, const std::string& executablePath,
                      std::string& folder, std::string& reason);
// The main archive: `executablePath` itself unless "<folder>/<executable base name>.pfs" or
// "<folder>/root.pfs" opens as a plain file.
std::string ChooseMainArchive(const std::string& executablePath, const std::string& folder);
