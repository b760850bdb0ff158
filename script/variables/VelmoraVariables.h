// CVelmoraVariables: the engine's variable store. Adds local scopes (one per call level; macro
// calls fill theirs with the tag's attributes), the "global changed" flag that tells the save
// data when "g." variables need writing, and persistence of the per-slot variables.
//
// Name prefixes decide persistence: "g." global file, "s." system file, "t." never saved, any
// other name belongs to the save slot (written here, key 2; the local scopes are key 3).
#pragma once

#include <memory>
#include <vector>

#include "save/ISerializable.h"
#include "script/variables/Compute.h"

class CVelmoraVariables : public CCompute, public ISerializable {
public:
    CVelmoraVariables();
    ~CVelmoraVariables() override;

    // Reads see the innermost local scope first (outer scopes are hidden), then the main store.
    const CVariant* Find(const std::string& name) const override;
    int32_t GetInt(const std::string& name) const override;
    std::string GetString(const std::string& name) const override;
    // Writes always go to the main store. Writing the value a variable already has changes
    // nothing; any other write to a "g." name raises the global-changed flag.
    void SetInt(const std::string& name, int32_t value) override;
    void SetString(const std::string& name, const std::string& value) override;
    // SetString with the decimal text of `value`, kept as the integer (reads then need no
    // parsing): every read, comparison and save sees what SetString would have left.
    void SetDecimal(const std::string& name, int32_t value);
    // Erases from the main store; erasing "g." variables by name raises the flag as well.
    void Erase(const std::string& name) override;

    // Local scopes, one per call level. A new scope shares the store's charset kind.
    void PushScope();
    void PopScope();
    // The innermost scope, or nullptr outside any call.
    CVelmoraVariables* TopScope() { return scopes.empty() ? nullptr : scopes.back().get(); }
    const CVelmoraVariables* TopScope() const { return scopes.empty() ? nullptr : scopes.back().get(); }
    size_t GetScopeDepth() const { return scopes.size(); }

    // Raised when a "g." variable changed; the save data reads and clears it.
    bool IsGlobalChanged() const { return globalChanged; }
    void SetGlobalChanged(bool changed) { globalChanged = changed; }

    // Key 1: quote characters; key 2: name to text of every slot variable of the main store;
    // key 3: the local scopes, innermost last. Reading replaces the main store (every variable,
    // including "g." and "s.", which the save data reloads itself) and the scopes.
    void Serialize(CSerializer& serializer) const override;
    void Deserialize(CSerializer& serializer) override;

    static bool IsGlobalName(const std::string& name) { return name.compare(0, 2, "g.") == 0; }
    static bool IsSystemName(const std::string& name) { return name.compare(0, 2, "s.") == 0; }
    static bool IsTemporaryName(const std::string& name) { return name.compare(0, 2, "t.") == 0; }
    // Neither "g.", "s." nor "t.": kept in the save slot.
    static bool IsSlotName(const std::string& name);

private:
    // Whether Erase(name) would remove a "g." variable.
    bool ErasesGlobal(const std::string& name) const;

    std::vector<std::unique_ptr<CVelmoraVariables>> scopes;
    bool globalChanged = false;
};
