// CScriptBlock: one parsed scenario command (tag name, attributes, source line), the unit the
// interpreter executes. Text lines are blocks named "print" with the attribute "data".
// Blocks persist (in save data) as keyed blocks: 2 line, 3 name, 4 attributes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "save/ISerializable.h"

class CScriptBlock : public ISerializable {
public:
    using Attributes = std::map<std::string, std::string>;

    CScriptBlock() = default;
    CScriptBlock(std::string name, int32_t line) : name(std::move(name)), line(line) {}
    CScriptBlock(std::string name, Attributes attributes, int32_t line)
        : name(std::move(name)), attributes(std::move(attributes)), line(line) {}

    const std::string& GetName() const { return name; }
    void SetName(const std::string& value) { name = value; }
    int32_t GetLine() const { return line; }
    void SetLine(int32_t value) { line = value; }

    const Attributes& GetAttributes() const { return attributes; }
    Attributes& GetAttributes() { return attributes; }
    bool Has(const std::string& key) const { return attributes.count(key) != 0; }
    // The attribute's value, or "" when it is absent.
    const std::string& Get(const std::string& key) const;
    void Set(const std::string& key, const std::string& value) { attributes[key] = value; }

    void Serialize(CSerializer& serializer) const override;
    // Also reads the older text-block layout (key 1 = 0, the text in the name field) as a
    // "print" block with the text in "data".
    void Deserialize(CSerializer& serializer) override;

private:
    std::string name;
    Attributes attributes;
    int32_t line = 0;
};

// Internal names the parser writes: a jump block and the block index its jumps go to. They
// begin with the control byte 0x0B so that no scenario can spell them.
namespace ScriptNames {
inline const std::string GOTO = "\vgoto";
inline const std::string INDEX = "\vindex";
inline const std::string PRINT = "print";
inline const std::string DATA = "data";
}
