// Scopes, change tracking and persistence of the engine's variable store.
#include "script/variables/VelmoraVariables.h"

#include <charconv>
#include <map>
#include <string_view>

#include "save/Serializer.h"

namespace {
// More scopes than any call stack holds: a bound for counts read from damaged data.
constexpr uint32_t MAX_SCOPES = 1u << 16;
}

CVelmoraVariables::CVelmoraVariables() = default;
CVelmoraVariables::~CVelmoraVariables() = default;

bool CVelmoraVariables::IsSlotName(const std::string& name)
{
    return !IsGlobalName(name) && !IsSystemName(name) && !IsTemporaryName(name);
}

// The qualified call searches only the scope's own map, not its virtual Find; names missing there
// fall through to the main store, and outer scopes are never consulted.
const CVariant* CVelmoraVariables::Find(const std::string& name) const
{
    if (!scopes.empty()) {
        if (const CVariant* local = scopes.back()->CVariables::Find(name)) return local;
    }
    return CVariables::Find(name);
}

int32_t CVelmoraVariables::GetInt(const std::string& name) const
{
    const CVariant* value = Find(name);
    // A missing name reads as 0, and as "" in GetString.
    return value ? value->ToInt() : 0;
}

std::string CVelmoraVariables::GetString(const std::string& name) const
{
    const CVariant* value = Find(name);
    return value ? value->ToString() : std::string();
}

void CVelmoraVariables::SetInt(const std::string& name, int32_t value)
{
    if (Map::value_type* entry = Lookup(name)) {
        // A string entry counts as unchanged when it spells the same number, for example "0x7" for
        // 7; its text is then kept as it is.
        if (entry->second.EqualsInt(value)) return;
        entry->second.SetInt(value);
    } else {
        values.emplace(name, CVariant(value));
        // Only a name that is new calls LayoutChanged; overwriting an existing entry does not.
        LayoutChanged();
    }
    if (IsGlobalName(name)) globalChanged = true;
}

void CVelmoraVariables::SetString(const std::string& name, const std::string& value)
{
    if (Map::value_type* entry = Lookup(name)) {
        // An integer entry is compared through its decimal text, so writing "5" over 5 changes
        // nothing and keeps the integer form.
        if (entry->second.ToString() == value) return;
        entry->second.SetString(value);
    } else {
        values.emplace(name, CVariant(value));
        LayoutChanged();
    }
    if (IsGlobalName(name)) globalChanged = true;
}

void CVelmoraVariables::SetDecimal(const std::string& name, int32_t value)
{
    if (Map::value_type* entry = Lookup(name)) {
        const CVariant& old = entry->second;
        if (!old.IsString()) {
            if (old.ToInt() == value) return;
        } else {
            // As SetString, a text that spells the number differently ("007", "0x7") is a change.
            char digits[16];
            const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
            // The text is compared with the decimal form that SetString would have stored, byte
            // for byte.
            if (old.ToString() == std::string_view(digits, static_cast<size_t>(written.ptr - digits))) return;
        }
        entry->second.SetInt(value);
    } else {
        values.emplace(name, CVariant(value));
        LayoutChanged();
    }
    if (IsGlobalName(name)) globalChanged = true;
}

void CVelmoraVariables::Erase(const std::string& name)
{
    // Erasing everything is the engine's reset and load path, not a change to save.
    if (!name.empty() && ErasesGlobal(name)) globalChanged = true;
    CCompute::Erase(name);
}

bool CVelmoraVariables::ErasesGlobal(const std::string& name) const
{
    // An existing variable is judged by its own name; otherwise the name is treated as a group:
    // Erase("g") counts when any "g.x" exists, and so does "g.a" when "g.a.b" exists.
    if (Lookup(name)) return IsGlobalName(name);
    std::string prefix = name + ".";
    if (!IsGlobalName(prefix)) return false;
    auto range = PrefixRange(prefix);
    return range.first != range.second;
}

void CVelmoraVariables::PushScope()
{
    auto scope = std::make_unique<CVelmoraVariables>();
    scope->SetCharsetKind(GetCharsetKind());
    scope->layoutOwner = this;
    scopes.push_back(std::move(scope));
    LayoutChanged();
}

void CVelmoraVariables::PopScope()
{
    if (scopes.empty()) return;
    scopes.pop_back();
    LayoutChanged();
}

// Scopes are written through their own Serialize, so they too save only slot names, and each
// writes a key-3 count of its own.
void CVelmoraVariables::Serialize(CSerializer& serializer) const
{
    serializer.Write(1, GetQuoteCharacters());
    // A std::map orders the names, so the written order follows the names and not the store's
    // container; integers are saved as their decimal text.
    std::map<std::string, std::string> slot;
    for (const auto& [name, value] : values)
        if (IsSlotName(name)) slot.emplace(name, value.ToString());
    serializer.Write(2, slot);
    serializer.WriteUnsigned(3, static_cast<uint32_t>(scopes.size()));
    for (const auto& scope : scopes) serializer.WriteObject(0, *scope);
}

void CVelmoraVariables::Deserialize(CSerializer& serializer)
{
    std::set<char> quotes = GetQuoteCharacters();
    serializer.Read(1, quotes);
    SetQuoteCharacters(quotes);
    std::map<std::string, std::string> slot;
    serializer.Read(2, slot);
    values.clear();
    ForgetLookups();
    // Every value comes back as a string, and ToInt parses it on first use.
    for (auto& [name, text] : slot) values.emplace(name, CVariant(std::move(text)));

    scopes.clear();
    LayoutChanged();   // the names added above, and the scopes gone
    uint32_t count = 0;
    serializer.ReadUnsigned(3, count);
    const bool shortBefore = serializer.IsTruncated();
    // A damaged count is bounded by MAX_SCOPES; for example 70000 gives at most 65536 scopes.
    for (uint32_t i = 0; i < count && i < MAX_SCOPES; ++i) {
        PushScope();
        serializer.ReadObject(0, *scopes.back());
        // The loop stops as soon as a scope read makes the data run short, but not when it was
        // already short before the first scope.
        if (!shortBefore && serializer.IsTruncated()) break;
    }
}
