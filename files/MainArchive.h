// The name of the main pack archive: "root.pfs" until start-up picks the archive it found.
#pragma once

#include <string>

const std::string& GetMainArchive();
void SetMainArchive(const std::string& path);
