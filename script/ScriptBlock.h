// CScriptBlock: one parsed scenario command (tag name, attributes, source line), the unit the
// interpreter executes. Text lines are blocks named "print" with the attribute "data".
// Blocks persist (in save data) as keyed blocks: 2 line, 3 name, 4 attributes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "save/ISerializable.h"
#include "script/Attributes.h"

// A block name from the process-wide name table. Block names are a few dozen tag names that
// recur across every script, so each spelling is stored once, at an address that stays valid
// for the rest of the process, and blocks hold only a pointer to it. Looking a name up takes a
// lock and a hash: code that makes many blocks keeps its CBlockName values and reuses them.
class CBlockName {
public:
    // The empty name.
    CBlockName() : text(&EMPTY) {}
    // Interns `name` (safe from any thread).
    explicit CBlockName(std::string_view name);

    const std::string& Text() const { return *text; }

private:
    static const std::string EMPTY;
    const std::string* text;
};

class CScriptBlock : public ISerializable {
public:
    using Attributes = CAttributes;

    // What the interpreter works out the first time it runs a block (its handler, its compiled
    // "$" values), kept with the block so that later runs skip that work. Copies of the block
    // share it; renaming the block or changing its attributes drops it.
    class CRunCache {
    public:
        virtual ~CRunCache() = default;
    };

    CScriptBlock() = default;
    CScriptBlock(const std::string& name, int32_t line) : name(name), line(line) {}
    CScriptBlock(const std::string& name, Attributes attributes, int32_t line)
        : name(name), attributes(std::move(attributes)), line(line) {}
    CScriptBlock(CBlockName name, Attributes attributes, int32_t line)
        : name(name), attributes(std::move(attributes)), line(line) {}

    const std::string& GetName() const { return name.Text(); }
    void SetName(const std::string& value)
    {
        name = CBlockName(value);
        runCache.reset();
    }
    int32_t GetLine() const { return line; }
    void SetLine(int32_t value) { line = value; }

    const Attributes& GetAttributes() const { return attributes; }
    // The attributes for changing them.
    Attributes& EditAttributes()
    {
        runCache.reset();
        return attributes;
    }
    bool Has(std::string_view key) const { return attributes.count(key) != 0; }
    // The attribute's value, or "" when it is absent.
    const std::string& Get(std::string_view key) const;
    void Set(std::string_view key, const std::string& value)
    {
        attributes[key] = value;
        runCache.reset();
    }

    // Takes over name, attributes and line of `other`, reusing this block's storage (the
    // interpreter's working copies). The run cache is not taken.
    void AssignContent(const CScriptBlock& other);

    // The value at `position` in name order, for the interpreter filling its working copy;
    // unlike the other setters it keeps the run cache.
    std::string& WorkingValue(size_t position) { return (attributes.begin() + static_cast<ptrdiff_t>(position))->second; }

    const std::shared_ptr<const CRunCache>& GetRunCache() const { return runCache; }
    void SetRunCache(std::shared_ptr<const CRunCache> cache) const { runCache = std::move(cache); }

    void Serialize(CSerializer& serializer) const override;
    // Also reads the older text-block layout (key 1 = 0, the text in the name field) as a
    // "print" block with the text in "data".
    void Deserialize(CSerializer& serializer) override;

private:
    CBlockName name;
    Attributes attributes;
    int32_t line = 0;
    mutable std::shared_ptr<const CRunCache> runCache;
};

// Internal names the parser writes: a jump block and the block index its jumps go to. They
// begin with the control byte 0x0B so that no scenario can spell them.
namespace ScriptNames {
inline const std::string GOTO = "\vgoto";
inline const std::string INDEX = "\vindex";
inline const std::string PRINT = "print";
inline const std::string DATA = "data";
}
