// The scenario tags of input: keyconfig (rebinds a role's keys) and mouse (moves the cursor),
// and the bracketed tag text that error messages about a tag quote.
#pragma once

#include <map>
#include <string>

class CInput;
class CKeyConfig;

using CTagAttributes = std::map<std::string, std::string>;

// "[name attr=\"value\" ...]", the attributes in the map's order.
std::string FormatTagText(const std::string& name, const CTagAttributes& attributes);

// keyconfig: "role" (required) and "keys" (comma-separated codes, optional) replace the role's
// keys. Without "role" nothing changes, `errorText` receives the message to log after the
// script name and line ("[keyconfig ...] " and the complaint, in the game's charset) and the
// result is true.
bool RunKeyConfigTag(CKeyConfig& keyConfig, const CTagAttributes& attributes, std::string& errorText);

// mouse: with both "left" and "top", moves the cursor there (game coordinates).
void RunMouseTag(CInput& input, const CTagAttributes& attributes);
