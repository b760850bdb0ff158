// Parser directives: &linetag (line-command prefixes), &scpsupport (commands after line-end
// characters) and &autoinsert (commands at blank lines, line heads and line ends).
#include <gtest/gtest.h>

#include "tests/script/ScriptTestUtil.h"

namespace {
// One directive case: a label for test output, the script source, and the expected Render of its
// blocks.
struct Case {
    const char* what;
    const char* source;
    const char* blocks;
};

// Each source sets a directive and then shows its effect; an empty expectation means no blocks at
// all.
const Case DIRECTIVE_CASES[] = {
    {"prefix line commands replace letter ones",
     "[&linetag allow=1 prefix=#]\n#bg\n*l\nhello\n", "bg | print data=hello"},
    {"allow without prefix restores letters", "[&linetag allow=1 prefix=#][&linetag allow=1]\nhello\n#bg\n",
     "hello | print data=#bg"},
    {"allow=0 turns line commands off", "[&linetag allow=0]\nhello\n*l\n", "print data=hello"},
    {"line-end command after a character", "[&scpsupport mode=add char=。 command=l]\nあ。\nい\nう。[b]\n",
     "print data=あ。 | l | print data=い | print data=う。 | b"},
    {"line-end commands accumulate", "[&scpsupport mode=add char=。 command=l][&scpsupport mode=addsp char=。 command=r]\nあ。\n",
     "print data=あ。 | l | r"},
    {"any other character", "[&scpsupport mode=add char=。 command=l][&scpsupport mode=add command=@]\nあ。\nい\n",
     "print data=あ。 | l | print data=い | @"},
    {"carriage return is not the last character", "[&scpsupport mode=add char=。 command=l]\r\nあ。\r\n",
     "print data=あ。 | l"},
    {"init clears the map", "[&scpsupport mode=add command=l][&scpsupport mode=init]\nあ\n", "print data=あ"},
    {"no attributes clears the map", "[&scpsupport mode=add command=l][&scpsupport]\nあ\n", "print data=あ"},
    {"line head", "[&autoinsert target=linehead command=\"[lh x=1]\"]\nあ\n[b]い\n", "lh x=1 | print data=あ | b | print data=い"},
    {"line end after scp entries", "[&autoinsert target=lineend command=@][&scpsupport mode=add command=r]\nあ\n",
     "print data=あ | r | @"},
    {"blank line", "[&autoinsert target=blankline command=\"[cm]\"]\n\nあ\n\n", "cm | print data=あ | cm"},
    {"empty command disables", "[&autoinsert target=blankline command=\"[cm]\"][&autoinsert target=blankline]\n\n", ""},
    {"insertions do not nest", "[&autoinsert target=linehead command=\"あ\"]\nい\n", "print data=あ | print data=い"},
};

// Lets googletest name each parameter by its description instead of a raw byte dump.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class Directive : public testing::TestWithParam<Case> {};

TEST_P(Directive, SourceGivesBlocks)
{
    CScriptContent result = ParseText(GetParam().source);
    EXPECT_EQ(Render(result), GetParam().blocks);
    // googletest evaluates the streamed text only when the check fails, so front() is never called
    // on an empty message list.
    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
}

INSTANTIATE_TEST_SUITE_P(Script, Directive, testing::ValuesIn(DIRECTIVE_CASES));

TEST(ScriptParser, InsertedBlocksTakeTheCurrentLine)
{
    CScriptContent result = ParseText("[&scpsupport mode=add command=\"l\nx\"]\n\nあ\n[b]\n");
    ASSERT_EQ(Render(result), "print data=あ | l 0=x | b");
    EXPECT_EQ(result.blocks[1].GetLine(), 4);
    EXPECT_EQ(result.blocks[2].GetLine(), 5);
}

TEST(ScriptParser, LineTagPrefixAppliesFromItsPosition)
{
    // Before the directive, the bare word "hello" is a letter line command; after it, only
    // #-prefixed lines are commands, and "*l" stays a label at index 3, after three blocks.
    CScriptContent result = ParseText("hello\n[&linetag allow=1 prefix=#]\nhello\n#bg\n*l\n");
    EXPECT_EQ(Render(result), "hello | print data=hello | bg");
    EXPECT_EQ(RenderLabels(result), "l=3");
}
}
