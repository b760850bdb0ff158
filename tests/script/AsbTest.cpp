// The compiled ASB form: recognition, reading what the writer wrote, labels, and rejection of
// counts and lengths that run past the data.
#include <gtest/gtest.h>

#include <cstdint>

#include "script/AsbReader.h"
#include "script/AsbWriter.h"
#include "tests/script/ScriptTestUtil.h"

namespace {
// Four little-endian bytes, built the same way as CRawBlock::U32 in the serializer tests.
std::string U32(uint32_t v)
{
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The length prefix counts only the text; the zero byte that follows is not included.
std::string Str(const std::string& s) { return U32(static_cast<uint32_t>(s.size())) + s + std::string(1, '\0'); }

// The five header bytes followed by the entry count.
std::string Header(uint32_t count) { return std::string("ASB\x01\0", 5) + U32(count); }

// An entry of kind 0, read as a block: name, line, attribute count, then each key and value as
// Str.
std::string Block(const std::string& name, int line, const std::vector<std::pair<std::string, std::string>>& attributes)
{
    std::string s = U32(0) + Str(name) + U32(static_cast<uint32_t>(line)) + U32(static_cast<uint32_t>(attributes.size()));
    for (const auto& [k, v] : attributes) s += Str(k) + Str(v);
    return s;
}

// An entry of kind 1, read as a label that holds only a name.
std::string Label(const std::string& name) { return U32(1) + Str(name); }

TEST(ScriptAsb, RecognisedByHeaderBytes)
{
    EXPECT_TRUE(IsAsb("ASB\x01\0", 5));
    EXPECT_TRUE(IsAsb("ASB\x07", 4));   // the appended zero completes the header
    // The fifth byte must be zero.
    EXPECT_FALSE(IsAsb("ASB\x01x", 5));
    EXPECT_FALSE(IsAsb("ASC\x01\0", 5));
    // Shorter than the four header bytes.
    EXPECT_FALSE(IsAsb("AS", 2));
}

TEST(ScriptAsb, ReadsWhatTheWriterWrote)
{
    // Takes in branches, a loop, adjacent labels and a label at the end, so the writer and reader
    // must agree on every entry kind.
    CScriptContent parsed = ParseText("*top\n[if exp=1]\nあ\n[else]\nい\n[/if]\n*a\n*b\n[loop][/loop]\n*end");
    std::string bytes = WriteAsb(parsed);
    CScriptContent read;
    // ReadAsb returns false on success; the tests treat true as rejection.
    ASSERT_FALSE(ReadAsb(bytes.data(), bytes.size(), read));
    EXPECT_EQ(Render(read), Render(parsed));
    EXPECT_EQ(RenderLabels(read), RenderLabels(parsed));
    // Line numbers survive the round trip as well as names and attributes.
    for (size_t i = 0; i < parsed.blocks.size(); ++i) EXPECT_EQ(read.blocks[i].GetLine(), parsed.blocks[i].GetLine());
}

TEST(ScriptAsb, EntriesLabelsAndUnknownKinds)
{
    // The count of 6 covers two labels, bg, an unknown kind 9 followed by a string, @ and a final
    // label; the bytes after the sixth entry are ignored.
    std::string bytes = Header(6) + Label("a") + Label("b") + Block("bg", 7, {{"file", "sky"}, {"file", "sea"}})
        + U32(9) + Str("skipped") + Block("@", 8, {}) + Label("end") + std::string("trailing bytes");
    CScriptContent read;
    ASSERT_FALSE(ReadAsb(bytes.data(), bytes.size(), read));
    EXPECT_EQ(Render(read), "bg file=sky | @");   // a repeated name keeps its first value
    EXPECT_EQ(read.blocks[0].GetLine(), 7);
    // A label records how many blocks came before it: a and b come before bg, so 0, and end comes
    // after bg and @, so 2; kind 9 adds no block.
    EXPECT_EQ(RenderLabels(read), "a=0 b=0 end=2");
    EXPECT_TRUE(read.messages.empty());
}

TEST(ScriptAsb, EveryTruncationIsRejected)
{
    std::string bytes = Header(3) + Label("start") + Block("bg", 1, {{"file", "sky"}}) + Block("print", 2, {{"data", "x"}});
    // Each proper prefix, from zero bytes up to one short, must be rejected and must leave nothing
    // half-filled in blocks or labels.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::string cut = bytes.substr(0, size);   // a fresh buffer, so reading past it is caught
        CScriptContent read;
        EXPECT_TRUE(ReadAsb(cut.data(), cut.size(), read)) << size;
        EXPECT_TRUE(read.blocks.empty() && read.labels.empty()) << size;
    }
}

TEST(ScriptAsb, HugeCountsAndLengthsAreRejected)
{
    // The entry count, the name length at and one below the 32-bit maximum, the attribute count,
    // and a huge value length must each be rejected once they run past the data, as must a value
    // of the right length missing its zero.
    const std::string cases[] = {
        Header(0xFFFFFFFF),
        Header(1) + U32(0) + U32(0xFFFFFFFF) + "x",
        Header(1) + U32(0) + U32(0xFFFFFFFE) + "x",
        Header(1) + U32(0) + Str("bg") + U32(1) + U32(0xFFFFFFFF),
        Header(1) + U32(0) + Str("bg") + U32(1) + U32(1) + Str("file") + U32(0x7FFFFFFF),
        Header(1) + U32(0) + Str("bg") + U32(1) + U32(1) + Str("file") + U32(3) + "sky",   // no final zero
    };
    for (const std::string& bytes : cases) {
        CScriptContent read;
        EXPECT_TRUE(ReadAsb(bytes.data(), bytes.size(), read));
    }
}
}
