// From the bytes of a script file to its blocks: the compiled ASB form when the bytes say so,
// otherwise scenario text run through CVelmoraParser (which reads tag.ini through `files`).
#pragma once

#include <string>

#include "script/ScriptContent.h"

class CFileFactory;

// Fills `out` from `bytes` (the whole file) in the charset mode `charset`. Returns true when
// the file is in the ASB form but broken; `out` then holds only a message saying so.
bool LoadScriptContent(const std::string& bytes, int charset, const CFileFactory& files, CScriptContent& out);
