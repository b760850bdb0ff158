// Fuzzes CSerializer reading: the input is a block read into a fixed set of objects with keyed,
// positional, nested, container and std::any values. Whatever is read must write back and read
// again to the same values.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "save/ISerializerExtension.h"
#include "save/Serializer.h"

namespace {
// Deserialize asks for the same keys, in the same order, that Serialize writes, so a block this
// writes reads back field for field. Key 0 is used for the unkeyed vector.
struct CChild : ISerializable {
    int32_t number = 0;
    std::string text;
    std::vector<std::string> words;
    void Serialize(CSerializer& s) const override
    {
        s.WriteInt(1, number);
        s.WriteString(2, text);
        s.Write(0, words);
    }
    void Deserialize(CSerializer& s) override
    {
        s.ReadInt(1, number);
        s.ReadString(2, text);
        s.Read(0, words);
    }
    bool operator==(const CChild& o) const { return number == o.number && text == o.text && words == o.words; }
};

struct CRoot : ISerializable {
    int32_t number = 0;
    std::string text;
    std::vector<CChild> children;
    std::map<std::string, std::pair<uint32_t, uint32_t>> index;
    int32_t extended = 0;
    uint32_t floatBits = 0;  // compared as bits: NaN must round-trip too
    bool flag = false;
    std::set<std::string> names;
    std::list<std::deque<int32_t>> lists;
    void Serialize(CSerializer& s) const override
    {
        s.WriteInt(1, number);
        s.WriteString(2, text);
        s.Write(3, children);
        s.Write(4, index);
        // Serialize is const, so &extended is a const int32_t* here but a plain int32_t* in
        // Deserialize. CIntExtension casts to exactly those types and returns false if the held
        // type does not match.
        s.WriteExtension(5, std::any(&extended));
        float f;
        // The float is rebuilt from the stored bits with memcpy rather than a cast through
        // pointers. Comparing bits keeps a NaN equal to itself after the round trip.
        std::memcpy(&f, &floatBits, 4);
        s.WriteFloat(0, f);
        s.WriteBool(0, flag);
        s.Write(0, names);
        s.Write(0, lists);
    }
    void Deserialize(CSerializer& s) override
    {
        s.ReadInt(1, number);
        s.ReadString(2, text);
        s.Read(3, children);
        s.Read(4, index);
        s.ReadExtension(5, std::any(&extended));
        float f;
        // f starts from the current bits, so if ReadFloat leaves f untouched, floatBits keeps its
        // old value.
        std::memcpy(&f, &floatBits, 4);
        s.ReadFloat(0, f);
        std::memcpy(&floatBits, &f, 4);
        s.ReadBool(0, flag);
        s.Read(0, names);
        s.Read(0, lists);
    }
    bool operator==(const CRoot& o) const
    {
        return number == o.number && text == o.text && children == o.children && index == o.index &&
            extended == o.extended && floatBits == o.floatBits && flag == o.flag && names == o.names && lists == o.lists;
    }
};

// Handles int32_t values, held by const pointer when written and by pointer when read.
struct CIntExtension : ISerializerExtension {
    bool Serialize(CSerializer& s, const std::any& value) override
    {
        auto p = std::any_cast<const int32_t*>(&value);
        if (!p) return false;
        s.WriteInt(7, **p);
        return true;
    }
    bool Deserialize(CSerializer& s, const std::any& destination) override
    {
        auto p = std::any_cast<int32_t*>(&destination);
        if (!p) return false;
        s.ReadInt(7, **p);
        return true;
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initialiser registers the extension once per process. The comma expression just
    // yields true to initialise the flag.
    static bool registered = (RegisterSerializerExtension(std::make_shared<CIntExtension>()), true);
    (void)registered;
    CSerializer reader;
    reader.SetBlock(std::make_shared<CMemory>(data, static_cast<uint32_t>(size)));
    CRoot first;
    // The input may hold any keys or none. Fields it does not supply keep their defaults, and
    // those defaults then take part in the round trip.
    first.Deserialize(reader);

    CSerializer writer;
    first.Serialize(writer);
    CSerializer again;
    again.SetBlock(writer.GetBlock());
    CRoot second;
    second.Deserialize(again);
    // Reading back what was written must give equal values and must not run past the block's end.
    if (!(first == second) || again.IsTruncated()) abort();
    return 0;
}
