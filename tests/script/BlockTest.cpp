// CScriptBlock persistence: the keyed block round trip and the older text-block layout.
#include <gtest/gtest.h>

#include "save/Serializer.h"
#include "script/ScriptBlock.h"

namespace {
CScriptBlock ReadBack(CSerializer& writer)
{
    CSerializer reader;
    reader.SetBlock(writer.GetBlock());
    CScriptBlock block("unchanged", 99);
    block.Deserialize(reader);
    return block;
}

TEST(ScriptBlock, RoundTrip)
{
    CScriptBlock block("bg", {{"file", "sky"}, {"\vindex", "3"}}, 12);
    CSerializer writer;
    block.Serialize(writer);
    CScriptBlock read = ReadBack(writer);
    EXPECT_EQ(read.GetName(), "bg");
    EXPECT_EQ(read.GetLine(), 12);
    EXPECT_EQ(read.GetAttributes(), block.GetAttributes());
}

TEST(ScriptBlock, OlderTextLayoutBecomesPrint)
{
    CSerializer writer;
    writer.WriteInt(1, 0);
    writer.WriteInt(2, 4);
    writer.WriteString(3, "hello");
    CScriptBlock read = ReadBack(writer);
    EXPECT_EQ(read.GetName(), "print");
    EXPECT_EQ(read.GetLine(), 4);
    EXPECT_EQ(read.Get("data"), "hello");
}
}
