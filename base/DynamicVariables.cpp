// The start-up store and its typed reads.
#include "base/DynamicVariables.h"

CDynamicVariables& CDynamicVariables::GetInstance()
{
    // Created on the first call and kept until the process ends.
    static CDynamicVariables instance;
    return instance;
}

void CDynamicVariables::Release()
{
    // Only the values go; the store stays usable and later Set calls fill it again.
    GetInstance().values.clear();
}

const CDynamicVariables::Value* CDynamicVariables::Find(const std::string& name) const
{
    auto found = values.find(name);
    // The pointer stays valid until that entry is replaced or Release clears the map.
    return found == values.end() ? nullptr : &found->second;
}

int32_t CDynamicVariables::GetInt(const std::string& name) const
{
    const Value* value = Find(name);
    if (!value) return 0;
    // A boolean reads as 1 or 0; strings and maps read as 0.
    if (auto i = std::get_if<int32_t>(value)) return *i;
    if (auto b = std::get_if<bool>(value)) return *b ? 1 : 0;
    return 0;
}

bool CDynamicVariables::GetBool(const std::string& name) const
{
    const Value* value = Find(name);
    if (!value) return false;
    if (auto b = std::get_if<bool>(value)) return *b;
    // Any nonzero integer reads as true.
    if (auto i = std::get_if<int32_t>(value)) return *i != 0;
    return false;
}

std::string CDynamicVariables::GetString(const std::string& name) const
{
    const Value* value = Find(name);
    auto s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string();
}

CDynamicVariables::StringMap CDynamicVariables::GetStringMap(const std::string& name) const
{
    const Value* value = Find(name);
    auto m = value ? std::get_if<StringMap>(value) : nullptr;
    return m ? *m : StringMap();
}
