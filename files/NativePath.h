// The boundary between engine paths and the file system. Engine paths use "\" and the game's
// charset; on disk they become "/" separated UTF-8 names, and a component that does not exist
// with its exact spelling is matched case-insensitively (Windows games spell names loosely).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// "\" to "/" and the game's charset to UTF-8; no disk access.
std::string ToNativeSpelling(const std::string& enginePath);
// The native name of an existing entry, with each missing component matched regardless of
// case; components that exist in no spelling are kept as written (for files about to be made).
// Takes time linear in the length of the path.
std::string ResolveNativePath(const std::string& enginePath);
// Opens an existing regular file for reading through ResolveNativePath; a descriptor, or -1
// when there is none. FIFOs, devices and folders are refused without blocking: game data is
// made of regular files, and opening anything else could hang the engine.
int OpenNativeForRead(const std::string& enginePath);
// Opens the native (UTF-8, "/") path for reading when it is a regular file, the same way.
int OpenRegularFile(const std::string& nativePath);
// OpenNativeForRead as a binary C stream.
FILE* OpenNativeFile(const std::string& enginePath);
// Creates or truncates `enginePath` for binary writing; null when it cannot be opened or is
// not a regular file.
FILE* CreateNativeFile(const std::string& enginePath);
// Which folder prefixes of `enginePath` name regular files: for k = 1 up to the number of
// separators, the first k components, as they are and followed by `extension`. The folders
// are walked once (time linear in the path's length), and the walk ends at the first prefix
// that is not a folder.
struct CPrefixFile {
    size_t components;   // k
    bool plain;          // the prefix itself is a regular file
    bool withExtension;  // the prefix followed by `extension` is
};
// Returns true (nothing found) when the path does not split into `separators` + 1 native
// components.
bool FindFilePrefixes(const std::string& enginePath, size_t separators, const std::string& extension,
    std::vector<CPrefixFile>& found);
// A native (UTF-8, "/") path in the engine's spelling (game charset); for folders the system names.
std::string FromNativePath(const std::string& nativePath);
