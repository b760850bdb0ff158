// The plain variable map: lookups, writes and the erase rules.
#include "script/variables/Variables.h"

#include <atomic>

namespace {
// The hash is seeded with the length, multiplied by 31 per byte, and its high bits are folded into
// the low ones, so the modulo 64 in Lookup sees more than the last byte. It only picks a
// remembered slot: a collision costs one map walk.
size_t NameHash(std::string_view name)
{
    size_t hash = name.size();
    for (char c : name) hash = hash * 31 + static_cast<unsigned char>(c);
    return hash ^ (hash >> 7);
}
}

uint64_t CVariables::NextLayoutStamp()
{
    // One counter shared by all stores, starting at 1; relaxed ordering is enough, since only
    // uniqueness is needed.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void CVariables::LayoutChanged()
{
    // Walks up the layoutOwner chain, so the store of a scope gets a new stamp too.
    for (CVariables* store = this; store; store = store->layoutOwner) store->layoutStamp = NextLayoutStamp();
}

const CVariant* CVariables::Find(const std::string& name) const
{
    const Map::value_type* entry = Lookup(name);
    return entry ? &entry->second : nullptr;
}

const CVariables::Map::value_type* CVariables::Lookup(std::string_view name) const
{
    // A reference into the table: on a miss the slot is overwritten with the new entry, evicting
    // whichever name held it before.
    const Map::value_type*& slot = remembered[NameHash(name) % REMEMBERED_COUNT];
    // The full name is compared, because different names share slots.
    if (slot && slot->first == name) return slot;
    auto it = values.find(name);
    // Absent names are never remembered.
    if (it == values.end()) return nullptr;
    slot = &*it;
    return slot;
}

int32_t CVariables::GetInt(const std::string& name) const
{
    const CVariant* value = Find(name);
    return value ? value->ToInt() : 0;
}

std::string CVariables::GetString(const std::string& name) const
{
    const CVariant* value = Find(name);
    return value ? value->ToString() : std::string();
}

void CVariables::SetInt(const std::string& name, int32_t value)
{
    if (Map::value_type* entry = Lookup(name)) {
        entry->second.SetInt(value);
    } else {
        // A new entry leaves the pointers already remembered valid, but LayoutChanged must still
        // run, because the new name may hide one found through a scope.
        values[name].SetInt(value);
        LayoutChanged();
    }
}

void CVariables::SetString(const std::string& name, const std::string& value)
{
    if (Map::value_type* entry = Lookup(name)) {
        entry->second.SetString(value);
    } else {
        values[name].SetString(value);
        LayoutChanged();
    }
}

void CVariables::Erase(const std::string& name)
{
    // Cleared first, on every branch, even when nothing ends up erased.
    ForgetLookups();
    if (name.empty()) {
        values.clear();
        return;
    }
    auto it = values.find(name);
    if (it != values.end()) {
        values.erase(it);
        return;
    }
    // Erase("a") with "a.0", "a.size" and "ab" in the store removes "a.0" and "a.size" but keeps
    // "ab", because the prefix is "a.".
    auto range = PrefixRange(name + ".");
    values.erase(range.first, range.second);
}

std::pair<CVariables::Map::const_iterator, CVariables::Map::const_iterator>
CVariables::PrefixRange(const std::string& prefix) const
{
    auto first = values.lower_bound(prefix);
    auto last = first;
    while (last != values.end() && last->first.compare(0, prefix.size(), prefix) == 0) ++last;
    return {first, last};
}
