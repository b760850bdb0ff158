// Reading "tag.ini", the table that maps a line command's arguments to attribute names
// (section = command name, key "0", "1", ... = attribute name of that argument).
#pragma once

#include <memory>

class CFileFactory;
class CIni;

// The parsed tag.ini of the game folder, opened through `files`; nullptr when it cannot be opened.
std::shared_ptr<const CIni> LoadTagIni(const CFileFactory& files);
