// CDynamicVariables: the process-wide store of start-up facts (arguments, folders and every
// ini. configuration key) that the rest of the engine reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

class CDynamicVariables {
public:
    using StringMap = std::map<std::string, std::string>;

    // The store, created on first use.
    static CDynamicVariables& GetInstance();
    // Empties the store (process end, or an early exit).
    static void Release();

    void SetInt(const std::string& name, int32_t value) { values[name] = value; }
    void SetBool(const std::string& name, bool value) { values[name] = value; }
    void SetString(const std::string& name, const std::string& value) { values[name] = value; }
    void SetStringMap(const std::string& name, const StringMap& value) { values[name] = value; }

    // Typed reads give the type's empty value when the name is absent or holds another type,
    // except that an integer and a boolean read as each other.
    int32_t GetInt(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    std::string GetString(const std::string& name) const;
    StringMap GetStringMap(const std::string& name) const;
    bool Exists(const std::string& name) const { return values.count(name) != 0; }

private:
    using Value = std::variant<int32_t, bool, std::string, StringMap>;
    const Value* Find(const std::string& name) const;

    std::map<std::string, Value> values;
};
