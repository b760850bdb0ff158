// Parts of the engine that pull in large libraries are built as shared modules and loaded the
// first time they are needed, so a game that never uses them neither maps nor relocates those
// libraries at start-up.
#pragma once

#include <string>
#include <vector>

// The address of `symbol` in the first of `paths` that loads (each a full path to a module
// file); the module stays loaded for the rest of the process. Null when no path loads or the
// module lacks the symbol; `error` then says why, for the last path tried.
void* LoadModuleSymbol(const std::vector<std::string>& paths, const char* symbol, std::string& error);
// The same for an engine module: the file `fileName` beside the executable first (where a game
// ships it), then `buildPath`, where this build made it.
void* LoadEngineModuleSymbol(const char* fileName, const char* buildPath, const char* symbol, std::string& error);
