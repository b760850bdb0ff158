// Short and corrupt blocks: reads keep defaults, and no count in the data can make a read run,
// allocate or loop beyond what the block holds.
#include <gtest/gtest.h>

#include <map>

#include "tests/save/SerializerTestUtil.h"

namespace {
CSerializer& Reader(CSerializer& s, const Bytes& bytes)
{
    s.SetBlock(ToMemory(bytes));
    return s;
}
}

TEST(SerializerShortData, ScalarsAndStringsPastTheEnd)
{
    CSerializer s;
    // Three bytes where an int should be: the int keeps its value, the position stays, so the
    // next one-byte read still gets the first of them.
    Reader(s, CRawBlock().U32(0).Text("abc").bytes);
    int32_t i = 5;
    uint8_t b = 0;
    s.ReadInt(0, i);
    s.ReadByte(0, b);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(b, 'a');
    EXPECT_TRUE(s.IsTruncated());

    // A string whose count is missing, and one whose bytes are missing, read as empty.
    std::string text = "old";
    Reader(s, CRawBlock().U32(0).Text("ab").bytes).ReadString(0, text);
    EXPECT_EQ(text, "");
    text = "old";
    Reader(s, CRawBlock().U32(0).U32(0xfffffff0).Text("ab").bytes).ReadString(0, text);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(s.IsTruncated());
}

TEST(SerializerShortData, CountsLargerThanTheData)
{
    CSerializer s;
    // A key table claiming four billion keys.
    Reader(s, CRawBlock().U32(0xffffffff).U32(1).U32(12).U32(9).bytes);
    int32_t keyed = 0;
    s.ReadInt(1, keyed);
    EXPECT_EQ(keyed, 9);

    // Containers claiming four billion elements hold what is there; an element cut in the
    // middle is kept with defaults (as a truncated archive index keeps its last name).
    std::vector<int32_t> numbers = {1};
    Reader(s, CRawBlock().U32(0).U32(0xffffffff).U32(4).U32(5).bytes).Read(0, numbers);
    EXPECT_EQ(numbers, (std::vector<int32_t>{4, 5}));

    std::vector<std::string> names;
    Reader(s, CRawBlock().U32(0).U32(0xffffffff).U32(1).Text("a").U32(2).bytes).Read(0, names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", ""}));

    std::map<std::string, std::pair<uint32_t, uint32_t>> index;
    Reader(s, CRawBlock().U32(0).U32(3).U32(1).Text("a").U32(10).U32(20).U32(1).Text("b").U32(30).bytes).Read(0, index);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index["a"], std::make_pair(10u, 20u));
    EXPECT_EQ(index["b"], std::make_pair(30u, 0u));
    EXPECT_TRUE(s.IsTruncated());
}

TEST(SerializerShortData, NestedBlockPastTheEndKeepsObjectDefaults)
{
    CSerializer s;
    CPoint point{1, 2};
    Reader(s, CRawBlock().U32(0).U32(1000).U32(0).bytes).ReadObject(0, point);
    EXPECT_EQ(point, (CPoint{1, 2}));

    // Every prefix of a valid block reads without fault.
    CSerializer writer;
    writer.WriteObject(3, CPoint{4, 5});
    writer.Write(4, std::map<std::string, CPoint>{{"p", {6, 7}}});
    Bytes whole = ToBytes(writer.GetBlock());
    for (size_t length = 0; length <= whole.size(); ++length) {
        Bytes part(whole.begin(), whole.begin() + length);
        CPoint p;
        std::map<std::string, CPoint> m;
        Reader(s, part).ReadObject(3, p);
        s.Read(4, m);
        EXPECT_EQ(s.IsTruncated(), length < whole.size()) << length;
        if (length == whole.size()) {
            EXPECT_EQ(p, (CPoint{4, 5}));
            EXPECT_EQ(m["p"], (CPoint{6, 7}));
        }
    }
}
