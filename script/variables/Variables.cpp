// The plain variable map: lookups, writes and the erase rules.
#include "script/variables/Variables.h"

const CVariant* CVariables::Find(const std::string& name) const
{
    auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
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
    values[name].SetInt(value);
}

void CVariables::SetString(const std::string& name, const std::string& value)
{
    values[name].SetString(value);
}

void CVariables::Erase(const std::string& name)
{
    if (name.empty()) {
        values.clear();
        return;
    }
    auto it = values.find(name);
    if (it != values.end()) {
        values.erase(it);
        return;
    }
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
