// The user's special folders (data, documents, desktop) by their Windows shell folder id, as
// games name them in system.ini, mapped to the XDG folders.
#pragma once

#include <string>

// The folder for shell folder id `csidl` (native path, no trailing "/"); empty if unknown.
std::string GetSpecialFolder(int csidl);
// The running executable's full path.
std::string GetExecutablePath();
