// Writing side of file access and the current folder: the save files, screenshots and files
// copied out of archives are created here, with every missing folder on the way.
#pragma once

#include <cstdio>
#include <string>

// Creates (or truncates) `path` for binary writing, making missing folders first. Returns true
// on failure. With `stream` the open stream is handed over (the caller closes it); without, the
// file is closed at once.
bool CreateFileForWrite(const std::string& path, FILE** stream = nullptr);
// Makes `path` the process's current folder; true on failure.
bool SetCurrentFolder(const std::string& path);
// Whether a path that scripts give relative to a folder could reach outside it: an absolute
// path, or one with a ".." component (game charset, "\" or "/" separators).
bool LeavesFolder(const std::string& relativePath);
// Removes a file; true on failure.
bool DeleteFileAt(const std::string& path);
