// Finding the volumes of an archive: files named like the archive followed by "." and three
// digits ("%s.%03d"), numbers 000 to 999.
#pragma once

#include <string>
#include <vector>

// The volume names of `archive` (engine spelling) that exist on disk, in ascending number. One
// folder scan stands in for probing all thousand names.
std::vector<std::string> FindPackVolumes(const std::string& archive);
