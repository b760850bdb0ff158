// Case-insensitive name lookup in folders, with the listings kept between lookups. A listing is
// reused only while its folder is unchanged (same modification time) and only once that time
// lies far enough in the past that a later change must give the folder a new time; so a file
// created after a lookup is still found, in any spelling, on the next one.
#pragma once

#include <string>

// The spelling on disk of `name` in the folder open as `folder` (a directory descriptor or
// AT_FDCWD), matched ignoring ASCII case; true when no entry matches.
bool FindInFolderIgnoringCase(int folder, const std::string& name, std::string& match);
// Forgets every kept listing.
void ClearFolderListings();
