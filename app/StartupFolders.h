// Folder helpers for start-up's save folder: making it without touching any file, and telling
// whether its spelling leads out of the folder it is relative to.
#pragma once

#include <string>

// Makes the folder `enginePath` (game charset, "\" or "/" separators) and every missing folder on
// the way; existing components are found regardless of case. No file is created, opened or
// removed. True on failure (a component is a file, or a folder cannot be made).
bool MakeFolders(const std::string& enginePath);
// Whether the engine path `folder` lies outside the engine path `base` once "." and ".." are
// resolved by spelling ("base\..\x" does; "base\a\..\b" does not).
bool LiesOutside(const std::string& folder, const std::string& base);
