// The boundary between engine paths and the file system. Engine paths use "\" and the game's
// charset; on disk they become "/" separated UTF-8 names, and a component that does not exist
// with its exact spelling is matched case-insensitively (Windows games spell names loosely).
#pragma once

#include <cstdio>
#include <string>

// "\" to "/" and the game's charset to UTF-8; no disk access.
std::string ToNativeSpelling(const std::string& enginePath);
// The native name of an existing entry, with each missing component matched regardless of
// case; components that exist in no spelling are kept as written (for files about to be made).
std::string ResolveNativePath(const std::string& enginePath);
// fopen through ResolveNativePath.
FILE* OpenNativeFile(const std::string& enginePath, const char* mode);
// A native (UTF-8, "/") path in the engine's spelling (game charset); for folders the system names.
std::string FromNativePath(const std::string& nativePath);
