// Writing the compiled script form (ASB) from parsed blocks and labels, for tools and tests;
// each label entry is written just before the block it points at.
#pragma once

#include <string>

#include "script/ScriptContent.h"

// The ASB bytes of `content` (its messages are not part of the form).
std::string WriteAsb(const CScriptContent& content);
