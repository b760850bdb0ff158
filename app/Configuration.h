// The configuration table: every key of system.ini's [WINDOWS] section, its ini. name, type
// and default, and the reading of system.ini into CDynamicVariables.
#pragma once

#include <string>

class CDynamicVariables;
class CFileFactory;
class CIni;

// Stores every default of the table.
void StoreConfigurationDefaults(CDynamicVariables& store);
// Reads the [WINDOWS] keys of `ini` in table order over the stored values; a missing or empty
// key keeps the value already stored.
void ReadConfiguration(CDynamicVariables& store, const CIni& ini);
// Opens "system.ini" through `files`, reads it and applies it. Returns a one-line notice when
// the file is missing, empty or holds no [WINDOWS] section (the defaults then apply), else "".
std::string LoadSystemIni(CDynamicVariables& store, const CFileFactory& files);
