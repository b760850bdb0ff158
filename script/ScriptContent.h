// CScriptContent: what loading one script yields: its blocks, its labels (name to block index)
// and the parser's messages, each already prefixed "(line): ".
#pragma once

#include <map>
#include <string>
#include <vector>

#include "script/ScriptBlock.h"

class CScriptContent {
public:
    std::vector<CScriptBlock> blocks;
    std::map<std::string, int> labels;
    std::vector<std::string> messages;
};
