// CVariables: named scenario values in an ordered map (names are case-sensitive byte strings).
// Arrays are a naming convention on top: "a.size" holds the count, "a.0", "a.1"... the elements.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "script/variables/Variant.h"

class CVariables {
public:
    using Map = std::map<std::string, CVariant, std::less<>>;

    CVariables() = default;
    virtual ~CVariables() = default;

    // The value, or nullptr when the name is absent.
    virtual const CVariant* Find(const std::string& name) const;
    // 0 when absent; never creates the variable.
    virtual int32_t GetInt(const std::string& name) const;
    // "" when absent; never creates the variable.
    virtual std::string GetString(const std::string& name) const;
    // Create the variable when absent.
    virtual void SetInt(const std::string& name, int32_t value);
    virtual void SetString(const std::string& name, const std::string& value);
    // "" erases every variable; an existing name erases that variable only; any other name
    // erases every variable beginning with name + "." (the elements of an array).
    virtual void Erase(const std::string& name);

    // Every variable of this store in name order.
    const Map& GetAll() const { return values; }

protected:
    // The range of variables whose names begin with `prefix`.
    std::pair<Map::const_iterator, Map::const_iterator> PrefixRange(const std::string& prefix) const;

    Map values;
};
