// Bounded reading of the ASB entries: every count and length is checked against the bytes
// that remain before anything is read or allocated.
#include "script/AsbReader.h"

#include <cstdint>
#include <string>

namespace {
enum ENTRY_KIND { KIND_BLOCK = 0, KIND_LABEL = 1 };
const size_t HEADER_SIZE = 9;

// A read position that fails instead of passing the end of the data.
class CAsbCursor {
public:
    CAsbCursor(const unsigned char* begin, const unsigned char* end) : p(begin), end(end) {}

    bool ReadU32(uint32_t& value)
    {
        if (end - p < 4) return true;
        value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        p += 4;
        return false;
    }

    // A string: its length L, then L bytes and a terminating zero byte.
    bool ReadString(std::string& value)
    {
        uint32_t length;
        if (ReadU32(length)) return true;
        if (static_cast<uint64_t>(end - p) < uint64_t(length) + 1) return true;
        value.assign(reinterpret_cast<const char*>(p), length);
        p += uint64_t(length) + 1;
        return false;
    }

private:
    const unsigned char* p;
    const unsigned char* end;
};

bool ReadBlock(CAsbCursor& in, std::string& name, CScriptContent& out)
{
    uint32_t line, count;
    if (in.ReadU32(line) || in.ReadU32(count)) return true;
    CScriptBlock::Attributes attributes;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key, value;
        if (in.ReadString(key) || in.ReadString(value)) return true;
        attributes.emplace(std::move(key), std::move(value));   // a repeated name keeps its first value
    }
    out.blocks.emplace_back(std::move(name), std::move(attributes), static_cast<int32_t>(line));
    return false;
}
}

bool IsAsb(const char* data, size_t size)
{
    if (size < 4 || data[0] != 'A' || data[1] != 'S' || data[2] != 'B') return false;
    return size == 4 || data[4] == 0;
}

bool ReadAsb(const char* data, size_t size, CScriptContent& out)
{
    out = CScriptContent();
    if (!IsAsb(data, size) || size < HEADER_SIZE) return true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    CAsbCursor in(bytes + 5, bytes + size);
    uint32_t count = 0;
    in.ReadU32(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t kind;
        std::string name;
        if (in.ReadU32(kind) || in.ReadString(name) || (kind == KIND_BLOCK && ReadBlock(in, name, out))) {
            out = CScriptContent();
            return true;
        }
        // A label names the block that follows it, as a label line does in scenario text.
        if (kind == KIND_LABEL) out.labels[name] = static_cast<int>(out.blocks.size());
    }
    return false;
}
