// CScriptBlock persistence (the keyed block round trip and the older text-block layout) and its
// names from the shared name table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ScriptTestUtil.h"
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
    // The attributes include a key starting with \v, which the round trip must keep byte for byte.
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
    // The older layout is an int 0 under key 1, the line under key 2 and the text under key 3;
    // reading it gives a print block with the text as data.
    writer.WriteInt(1, 0);
    writer.WriteInt(2, 4);
    writer.WriteString(3, "hello");
    CScriptBlock read = ReadBack(writer);
    EXPECT_EQ(read.GetName(), "print");
    EXPECT_EQ(read.GetLine(), 4);
    EXPECT_EQ(read.Get("data"), "hello");
}

TEST(ScriptBlockName, CopiesRenameIndependently)
{
    CScriptBlock original("bg", {{"file", "sky"}}, 3);
    CScriptBlock copy = original;
    // Renaming the copy must not reach the original, even though both names may point into the
    // shared table.
    copy.SetName("ch");
    EXPECT_EQ(original.GetName(), "bg");
    EXPECT_EQ(copy.GetName(), "ch");

    CScriptBlock working;
    EXPECT_EQ(working.GetName(), "");
    // AssignContent takes over the copy's name, and renaming the copy afterwards leaves the
    // working block on "ch".
    working.AssignContent(copy);
    copy.SetName("");
    EXPECT_EQ(working.GetName(), "ch");
    EXPECT_EQ(copy.GetName(), "");
}

TEST(ScriptBlockName, EqualNamesShareOneStringThatOutlivesTheirBlocks)
{
    // The name is built at run time, so it cannot be a string literal's storage; after the block
    // is gone, a new block named alike gets the same string from the table.
    auto first = std::make_unique<CScriptBlock>(std::string("wait") + "ing", 1);
    const std::string* text = &first->GetName();
    first.reset();
    CScriptBlock second("waiting", {}, 2);
    EXPECT_EQ(&second.GetName(), text);
    EXPECT_EQ(*text, "waiting");
    // SetName points the block at another entry; the old shared string is left as it was.
    second.SetName("waited");
    EXPECT_EQ(*text, "waiting");
}

TEST(ScriptBlockName, NameFromSaveDataIsTheSharedOne)
{
    CSerializer writer;
    CScriptBlock("savedname", 5).Serialize(writer);
    CScriptBlock read = ReadBack(writer);
    EXPECT_EQ(read.GetName(), "savedname");
    // A name read from save data resolves to the same table entry as a block built directly with
    // that name.
    EXPECT_EQ(&read.GetName(), &CScriptBlock("savedname", 0).GetName());
}

// The parser remembers recent names, two for each hash of their length and outer bytes: names
// that land on the same entry ("tab", "tib" and "tob") must still come out as spelled, also
// when a third pushes one of them out.
TEST(ScriptBlockName, ParsedNamesSurviveTheParser)
{
    const CScriptContent content =
        ParseText("[tab][tib][tab]@[tib x=1]\n1 hello\n[ab][b][ab][tab][tob][tib][tab][tob][tob]");
    const std::vector<std::string> expected = {"tab", "tib", "tab", "@", "tib", "print", "ab", "b", "ab", "tab",
                                               "tob", "tib", "tab", "tob", "tob"};
    ASSERT_EQ(content.blocks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(content.blocks[i].GetName(), expected[i]) << i;
    // Blocks 0 and 9 are both "tab" and share one string, even though other names on the same hash
    // entry came in between.
    EXPECT_EQ(&content.blocks[0].GetName(), &content.blocks[9].GetName());
    // A name that came through the parser is the same entry a direct construction returns.
    EXPECT_EQ(&content.blocks[1].GetName(), &CScriptBlock("tib", 0).GetName());
}

TEST(ScriptBlockName, ThreadsNamingAlikeGetTheSameString)
{
    constexpr int names = 300;
    // Four threads each record the string address for the same 300 names.
    std::vector<std::vector<const std::string*>> seen(4, std::vector<const std::string*>(names));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < names; ++i) seen[t][i] = &CScriptBlock("threaded" + std::to_string(i), 0).GetName();
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Every thread saw the same address for each name, so equal names built at the same time
    // resolve to one entry.
    for (size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(*seen[0][names - 1], "threaded" + std::to_string(names - 1));
}
}
