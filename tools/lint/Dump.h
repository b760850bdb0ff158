// The text forms velmora-lint prints: parser messages as the engine logs them, and the block
// dump (one tab-separated line per block, then the labels), all in UTF-8.
#pragma once

#include <cstdio>
#include <string>

#include "script/ScriptContent.h"

// `text` with 0x0B, newline, tab and backslash written as \v, \n, \t and \\.
std::string EscapeForDump(const std::string& text);
// Prints each message as `scriptName` followed by the message, converted from the game charset.
void PrintMessages(FILE* out, const std::string& scriptName, const CScriptContent& content);
// Prints the blocks ("index\tline\tname\tkey=value...") and then the labels ("*name\tindex").
void PrintDump(FILE* out, const CScriptContent& content);
