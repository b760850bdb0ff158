// Attribute access and persistence of CScriptBlock.
#include "script/ScriptBlock.h"

#include "save/Serializer.h"

namespace {
enum KEY { KEY_KIND = 1, KEY_LINE = 2, KEY_NAME = 3, KEY_ATTRIBUTES = 4 };
const int32_t OLD_TEXT_BLOCK = 0;
}

const std::string& CScriptBlock::Get(std::string_view key) const
{
    static const std::string empty;
    auto found = attributes.find(key);
    return found == attributes.end() ? empty : found->second;
}

void CScriptBlock::AssignContent(const CScriptBlock& other)
{
    name = other.name;
    attributes = other.attributes;
    line = other.line;
    runCache.reset();
}

void CScriptBlock::Serialize(CSerializer& serializer) const
{
    serializer.WriteInt(KEY_LINE, line);
    serializer.WriteString(KEY_NAME, name);
    serializer.Write(KEY_ATTRIBUTES, attributes);
}

void CScriptBlock::Deserialize(CSerializer& serializer)
{
    int32_t kind = -1;
    serializer.ReadInt(KEY_KIND, kind);
    serializer.ReadInt(KEY_LINE, line);
    serializer.ReadString(KEY_NAME, name);
    serializer.Read(KEY_ATTRIBUTES, attributes);
    runCache.reset();
    if (kind == OLD_TEXT_BLOCK) {
        attributes[ScriptNames::DATA] = name;
        name = ScriptNames::PRINT;
    }
}
