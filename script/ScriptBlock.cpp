// Attribute access and persistence of CScriptBlock, and the table of block names.
#include "script/ScriptBlock.h"

#include <mutex>
#include <unordered_set>

#include "save/Serializer.h"

namespace {
enum KEY { KEY_KIND = 1, KEY_LINE = 2, KEY_NAME = 3, KEY_ATTRIBUTES = 4 };
const int32_t OLD_TEXT_BLOCK = 0;

struct SNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// The interned names. Set nodes keep their addresses while the set grows, and the table is
// never destroyed, so a name stays valid for blocks that outlive static destruction.
struct SNameTable {
    std::mutex lock;
    std::unordered_set<std::string, SNameHash, std::equal_to<>> names;
};

SNameTable& Names()
{
    static SNameTable* table = new SNameTable;
    return *table;
}
}

const std::string CBlockName::EMPTY;

// A parse makes one block per tag or text line, so their size is what the block array costs.
static_assert(sizeof(void*) != 8 || sizeof(CScriptBlock) <= 64, "a script block outgrew 64 bytes");

CBlockName::CBlockName(std::string_view name) : text(&EMPTY)
{
    if (name.empty()) return;
    SNameTable& table = Names();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.names.find(name);
    if (found == table.names.end()) found = table.names.emplace(name).first;
    text = &*found;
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
    serializer.WriteString(KEY_NAME, name.Text());
    serializer.Write(KEY_ATTRIBUTES, attributes);
}

void CScriptBlock::Deserialize(CSerializer& serializer)
{
    int32_t kind = -1;
    serializer.ReadInt(KEY_KIND, kind);
    serializer.ReadInt(KEY_LINE, line);
    std::string text = name.Text();
    serializer.ReadString(KEY_NAME, text);
    serializer.Read(KEY_ATTRIBUTES, attributes);
    runCache.reset();
    if (kind == OLD_TEXT_BLOCK) {
        attributes[ScriptNames::DATA] = std::move(text);
        text = ScriptNames::PRINT;
    }
    name = CBlockName(text);
}
