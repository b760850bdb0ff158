// The three commands of velmora-pack. Each returns the process exit status (0, or 1 after
// printing a message to standard error).
#pragma once

#include <string>

int CreateArchive(const std::string& archive, const std::string& folder, const std::string& version, bool utf8);
int ListArchive(const std::string& archive, bool utf8);
int ExtractArchive(const std::string& archive, const std::string& folder, bool utf8);
