// CVariables: named scenario values in an ordered map (names are case-sensitive byte strings).
// Arrays are a naming convention on top: "a.size" holds the count, "a.0", "a.1"... the elements.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "script/variables/Variant.h"

class CVariables {
public:
    using Map = std::map<std::string, CVariant, std::less<>>;

    CVariables() = default;
    virtual ~CVariables() = default;
    // A copy takes the values; the lookups it remembers point into its own map only.
    CVariables(const CVariables& other) : values(other.values) {}
    CVariables& operator=(const CVariables& other)
    {
        values = other.values;
        ForgetLookups();
        return *this;
    }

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

    // Changes whenever a name is added to or removed from this store, or to or from a store
    // whose names this one shows (a scope). A lookup remembered together with the stamp stays
    // right, and its entry alive, for as long as the stamp is unchanged. Stamps are unique
    // across all stores, so one remembered with another store never matches.
    uint64_t GetLayoutStamp() const { return layoutStamp; }

protected:
    // The range of variables whose names begin with `prefix`.
    std::pair<Map::const_iterator, Map::const_iterator> PrefixRange(const std::string& prefix) const;
    // The entry of `name`, or nullptr when absent. Scripts read and write the same few names
    // over and over: a small table of recent entries answers most lookups with one compare
    // instead of a walk down the tree.
    const Map::value_type* Lookup(std::string_view name) const;
    Map::value_type* Lookup(std::string_view name)
    {
        return const_cast<Map::value_type*>(static_cast<const CVariables*>(this)->Lookup(name));
    }
    // Must follow every removal from `values` (adding keeps the remembered entries valid).
    void ForgetLookups()
    {
        remembered.fill(nullptr);
        LayoutChanged();
    }
    // Must follow every addition to `values`: the new name may hide one found before.
    void LayoutChanged();

    Map values;
    // The store whose lookups see through to this one (the store of a scope); its stamp
    // changes with this one's.
    CVariables* layoutOwner = nullptr;

private:
    static const size_t REMEMBERED_COUNT = 64;
    mutable std::array<const Map::value_type*, REMEMBERED_COUNT> remembered{};
    uint64_t layoutStamp = NextLayoutStamp();

    static uint64_t NextLayoutStamp();
};
