// Attribute access of CScriptBlock.
#include "script/ScriptBlock.h"

const std::string& CScriptBlock::Get(const std::string& key) const
{
    static const std::string empty;
    auto found = attributes.find(key);
    return found == attributes.end() ? empty : found->second;
}
