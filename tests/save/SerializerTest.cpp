// The block layout, round trips of every value kind, keyed lookups and std::any extensions.
#include <gtest/gtest.h>

#include <deque>
#include <list>
#include <map>
#include <set>

#include "save/ISerializerExtension.h"
#include "tests/save/SerializerTestUtil.h"

namespace {
// Runs `fill` on a fresh serializer and returns its whole block as bytes, so each layout check
// compares one finished block.
template <class F> Bytes Write(F fill)
{
    CSerializer s;
    fill(s);
    return ToBytes(s.GetBlock());
}

// BLUE is the largest int32 value, so an enum stored at the top of the signed range must still
// round trip; RED is the starting value in the round-trip test, so a read that did nothing would
// show.
enum class COLOR { RED = 3, BLUE = 0x7fffffff };

// Mixes a key-0 string with a nested object under key 4 and a vector under key 5, so one object
// holds both positional and keyed values.
struct CShape : ISerializable {
    std::string name;
    CPoint origin;
    std::vector<CPoint> corners;
    void Serialize(CSerializer& s) const override
    {
        s.WriteString(0, name);
        s.WriteObject(4, origin);
        s.Write(5, corners);
    }
    void Deserialize(CSerializer& s) override
    {
        s.ReadString(0, name);
        s.ReadObject(4, origin);
        s.Read(5, corners);
    }
};
}

TEST(Serializer, BlockLayout)
{
    // An empty serializer still gives a block of four zero bytes: a zero entry count and no data.
    EXPECT_EQ(Write([](CSerializer&) {}), (Bytes{0, 0, 0, 0}));

    // An object under key 12 holding one int under key 1: the child's offset counts its table.
    struct CHolder : ISerializable {
        void Serialize(CSerializer& s) const override { s.WriteInt(1, 0x55); }
        void Deserialize(CSerializer&) override {}
    };
    // Traced from the expected bytes: the outer table has 1 entry (key 12, offset 12), and offset
    // 12 is the 4-byte count plus one 8-byte entry; the child is then prefixed with its size, 16,
    // and has its own table (1 entry, key 1, offset 12) before 0x55.
    Bytes nested = Write([](CSerializer& s) { s.WriteObject(12, CHolder()); });
    EXPECT_EQ(nested, CRawBlock().U32(1).U32(12).U32(12).U32(16).U32(1).U32(1).U32(12).U32(0x55).bytes);

    // Scalars and containers, positional, in the order written.
    Bytes values = Write([](CSerializer& s) {
        s.WriteBool(0, true);
        s.WriteInt(0, -2);
        s.WriteFloat(0, 1.0f);
        s.WriteString(0, "ab");
        s.Write(0, std::vector<int32_t>{7});
        s.Write(0, std::map<std::string, std::pair<uint32_t, uint32_t>>{{"k", {1, 2}}});
    });
    // Key-0 values carry no table, so the count is 0; then the bool is one byte, -2 is fe ff ff
    // ff, 1.0f is 00 00 80 3f, and "ab" is length 2 plus its bytes with no terminator.
    Bytes expected = {0, 0, 0, 0, 1, 0xfe, 0xff, 0xff, 0xff, 0, 0, 0x80, 0x3f, 2, 0, 0, 0, 'a', 'b'};
    // The vector is its element count then 7; the map is its count, the key as length 1 plus "k",
    // and then the pair's two values.
    Bytes tail = CRawBlock().U32(1).U32(7).U32(1).U32(1).Text("k").U32(1).U32(2).bytes;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(values, expected);
}

TEST(Serializer, RoundTripOfEveryKindReadInAnyOrder)
{
    CShape shape;
    shape.name = "\x83\x65\x83\x58\x83\x67";  // Shift_JIS bytes travel untouched
    shape.origin = {3, -4};
    shape.corners = {{1, 2}, {5, 6}};
    // The key holds a backslash and the pair holds 0xffffffff, so neither key bytes nor the full
    // unsigned range may be altered.
    std::map<std::string, std::pair<uint32_t, uint32_t>> index = {{"a\\b.png", {10, 20}}, {"c", {0xffffffff, 0}}};

    CSerializer writer;
    writer.WriteBool(1, true);
    writer.WriteByte(2, 0xab);
    writer.WriteInt(3, INT32_MIN);
    writer.WriteUnsigned(4, 0xdeadbeef);
    writer.WriteFloat(5, -0.375f);
    writer.Write(6, COLOR::BLUE);
    writer.WriteObject(7, shape);
    writer.Write(8, index);
    writer.Write(9, std::list<std::string>{"x", "", "yz"});
    writer.Write(10, std::deque<bool>{true, false});
    writer.Write(11, std::set<CPoint>{{2, 1}, {1, 9}});
    // A negative key is stored as keyed too, since the first read below finds it by key.
    writer.Write(-3, std::string(3000, 'q'));  // crosses a stream chunk
    CSerializer reader;
    // The reader gets the writer's block and reads keys in a different order than they were
    // written, so each lookup goes by key and not by position.
    reader.SetBlock(writer.GetBlock());

    std::string long_text;
    reader.Read(-3, long_text);
    EXPECT_EQ(long_text, std::string(3000, 'q'));
    std::set<CPoint> points;
    reader.Read(11, points);
    // A std::set comes back in CPoint's operator< order, so {1, 9} comes before {2, 1} whatever
    // order it was written in.
    EXPECT_EQ(points, (std::set<CPoint>{{1, 9}, {2, 1}}));
    CShape shapeRead;
    reader.ReadObject(7, shapeRead);
    EXPECT_EQ(shapeRead.name, shape.name);
    EXPECT_EQ(shapeRead.origin, shape.origin);
    EXPECT_EQ(shapeRead.corners, shape.corners);
    bool flag = false;
    uint8_t byte = 0;
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    COLOR color = COLOR::RED;
    decltype(index) indexRead;
    std::list<std::string> texts;
    std::deque<bool> flags;
    reader.ReadBool(1, flag);
    reader.ReadByte(2, byte);
    reader.ReadInt(3, i);
    reader.ReadUnsigned(4, u);
    reader.ReadFloat(5, f);
    reader.Read(6, color);
    reader.Read(8, indexRead);
    reader.Read(9, texts);
    reader.Read(10, flags);
    EXPECT_TRUE(flag);
    EXPECT_EQ(byte, 0xab);
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_EQ(u, 0xdeadbeefu);
    EXPECT_EQ(f, -0.375f);
    EXPECT_EQ(color, COLOR::BLUE);
    EXPECT_EQ(indexRead, index);
    EXPECT_EQ(texts, (std::list<std::string>{"x", "", "yz"}));
    EXPECT_EQ(flags, (std::deque<bool>{true, false}));
    // None of the reads above ran past the end of the block.
    EXPECT_FALSE(reader.IsTruncated());
}

TEST(Serializer, AbsentKeysKeepDefaultsAndPositionalReadsGoOn)
{
    CSerializer writer;
    // The two key-0 ints sit on either side of a keyed vector, so the positional reads must step
    // over keyed data.
    writer.WriteInt(0, 7);
    writer.Write(3, std::vector<int32_t>{1, 2});
    writer.WriteInt(0, 8);  // follows the keyed vector directly
    CSerializer reader;
    reader.SetBlock(writer.GetBlock());

    int32_t first = 0, absent = 42, next = 0;
    reader.ReadInt(0, first);
    // Key 99 was never written, so the int keeps its 42 instead of being zeroed.
    reader.ReadInt(99, absent);
    std::vector<int32_t> kept = {9, 9, 9};
    // An absent key leaves the vector's three 9s alone rather than clearing it.
    reader.Read(4, kept);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(absent, 42);
    EXPECT_EQ(kept, (std::vector<int32_t>{9, 9, 9}));

    std::vector<int32_t> replaced = {9, 9, 9};
    // A present key replaces the whole contents, {9, 9, 9} becoming {1, 2}, rather than appending
    // to them.
    reader.Read(3, replaced);
    // Even after the keyed reads, the second positional read still gets 8.
    reader.ReadInt(0, next);
    EXPECT_EQ(replaced, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(next, 8);
}

namespace {
// Takes CPoint values by pointer; writes a marker so the test can tell which extension ran.
struct CPointExtension : ISerializerExtension {
    // Written under key 2 in place of y, so the read-back y shows which of the two registered
    // instances accepted the value.
    int32_t marker;
    explicit CPointExtension(int32_t marker) : marker(marker) {}
    bool Serialize(CSerializer& s, const std::any& value) override
    {
        // any_cast on a pointer to the any gives null unless it holds exactly a const CPoint*;
        // returning false then lets the next extension try.
        const CPoint* const* point = std::any_cast<const CPoint*>(&value);
        if (!point) return false;
        s.WriteInt(1, (*point)->x);
        s.WriteInt(2, marker);
        return true;
    }
    bool Deserialize(CSerializer& s, const std::any& destination) override
    {
        // The read side expects a plain CPoint*, so the destination must be wrapped without const.
        CPoint* const* point = std::any_cast<CPoint*>(&destination);
        if (!point) return false;
        s.ReadInt(1, (*point)->x);
        s.ReadInt(2, (*point)->y);
        return true;
    }
};

struct CDeclineAll : ISerializerExtension {
    // Writes before declining, so the test also runs with an extension that touched the serializer
    // and then passed.
    bool Serialize(CSerializer& s, const std::any&) override { s.WriteInt(0, 1); return false; }
    bool Deserialize(CSerializer&, const std::any&) override { return false; }
};
}

TEST(Serializer, ExtensionsAreTriedInRegistrationOrder)
{
    // No extension takes the value: an empty nested block.
    EXPECT_EQ(Write([](CSerializer& s) { s.WriteExtension(0, std::any(3.5)); }), CRawBlock().U32(0).U32(4).U32(0).bytes);

    // Registered in the order decline, first, second; the round trip shows that the first one
    // accepting wins.
    auto decline = std::make_shared<CDeclineAll>();
    auto first = std::make_shared<CPointExtension>(1);
    auto second = std::make_shared<CPointExtension>(2);
    RegisterSerializerExtension(decline);
    RegisterSerializerExtension(first);
    RegisterSerializerExtension(second);
    // y starts at 0, so the 1 expected in target.y can only come from the first extension's
    // marker.
    CPoint source{77, 0};
    CSerializer writer;
    // Cast to const CPoint* so the any's type matches what CPointExtension::Serialize casts to.
    writer.WriteExtension(5, std::any(static_cast<const CPoint*>(&source)));
    CSerializer reader;
    reader.SetBlock(writer.GetBlock());
    CPoint target;
    reader.ReadExtension(5, std::any(&target));
    // The registrations are global, as GetSerializerExtensions shows, so all three are removed
    // before the checks to leave the list empty for later tests.
    for (const auto& e : {ISerializerExtensionPtr(decline), ISerializerExtensionPtr(first), ISerializerExtensionPtr(second)})
        UnregisterSerializerExtension(e);

    EXPECT_EQ(target.x, 77);
    EXPECT_EQ(target.y, 1);  // the first accepting extension wrote it
    EXPECT_TRUE(GetSerializerExtensions().empty());
}
