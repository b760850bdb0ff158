// Calls into a game's plug-in library: one exported function taking and returning a
// zero-terminated string, with the library's own "Delete" to free what it returned.
#pragma once

#include <string>

// Loads the shared library at `nativePath` (it must name a file, never a bare name for the
// system's search), calls `function` with `argument`, keeps a copy of the string it returns
// and hands the pointer back to the library's "Delete", then unloads the library. Returns
// true (and leaves `result` empty) when the library or the function is missing, the library
// has no "Delete", or the function returned null.
bool CallNativeFunction(const std::string& nativePath, const std::string& function, const std::string& argument,
                        std::string& result);
