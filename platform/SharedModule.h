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
