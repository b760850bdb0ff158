// Scenario text to blocks: grammar, comments, escapes, text runs, labels, control structures,
// lua bodies, line numbers and multi-byte characters.
#include <gtest/gtest.h>

#include "base/Charset.h"
#include "tests/script/ScriptTestUtil.h"

namespace {
// Each grammar case: `what` names it in test output, and `source` is parsed in the default charset
// without a tag.ini. `blocks` and `labels` are the expected Render and RenderLabels strings, empty
// when nothing is expected.
struct Case {
    const char* what;
    const char* source;
    const char* blocks;
    const char* labels;
};

// Control indices are block positions. In the if/elseif/else case the blocks are if(0), あ(1),
// \vgoto(2), elseif(3), い(4), \vgoto(5), う(6) and え(7), so if points at 3, elseif points at the
// else body at 6, and both gotos point past [/if] to 7. A loop's index points past its end, and
// its closing goto points back to the loop at 0. Labels take the index of the next block, so a
// label at the end of the text gets the block count.
const Case GRAMMAR_CASES[] = {
    {"tag between characters", "あ[b]い\n", "print data=あ | b | print data=い", ""},
    {"letter line is a command", "hello\n", "hello", ""},
    {"space makes letters text", "  hello\n", "print data=hello", ""},
    {"escape makes letters text", "\\hello\n", "print data=hello", ""},
    {"escaped space survives", "  \\ hello\n", "print data= hello", ""},
    {"escaped space at run start", "[b]\\ あ\n", "b | print data= あ", ""},
    {"only spaces make no block", "[b]   \n", "b", ""},
    {"positional attributes", "[t x y=1 z]", "t 0=x 1=z y=1", ""},
    {"quoted value keeps spaces", "[t a=\"x ]; y\" b=2]", "t a=x ]; y b=2", ""},
    {"escaped quote in value", "[t a=\"say \\\"hi\\\"\"]", "t a=say \"hi\"", ""},
    {"semicolon ends unquoted value", "[t a=1;c ]\n b=2]", "t a=1 b=2", ""},
    {"spaces around equals", "[t a = 1 b= \"2\"]", "t a=1 b=2", ""},
    {"later attribute replaces", "[t a=1 a=2 x]", "t 0=x a=2", ""},
    {"tag spans lines", "[t\n a=1\n]", "t a=1", ""},
    {"empty tag is nothing", "[]\n[ ]\n", "", ""},
    {"tag character", "あ@い@\n", "print data=あ | @ | print data=い | @", ""},
    {"line comments in text", "あ;x[b]\nい//y\nう\\;え\\//\n", "print data=あ | print data=い | print data=う;え//", ""},
    {"block comment in text and tag", "あ/*x\n[b]*/い[t /*c*/ a=1]", "print data=あい | t a=1", ""},
    {"tabs and carriage returns vanish", "あ\tい\r\n\t[b]\r\n", "print data=あい | b", ""},
    {"escaped newline joins lines", "あ\\\nい\n", "print data=あ\nい", ""},
    {"escaped bracket is text", "\\[b]\\@\n", "print data=[b]@", ""},
    {"labels point at next block", "*start\n*again\nあ\n*end", "print data=あ", "again=0 end=1 start=0"},
    {"indented label", "\t*a ignored args\nあ", "print data=あ", "a=0"},
    {"star inside text is text", "あ*b\n", "print data=あ*b", ""},
    {"unterminated tag", "あ[t a=1", "print data=あ", ""},
    {"unterminated quote", "あ[t a=\"x]\nい", "print data=あ", ""},
    {"unterminated comment", "あ/*[b]", "print data=あ", ""},
    {"line command without tag.ini", "bg\nfg;note\n", "bg | fg", ""},
    {"lua body is raw", "[lua]x = \"[b]\" -- ;\n[/lua]あ", "lua script=x = \"[b]\" -- ;\n | print data=あ", ""},
    {"lua without end", "[lua]x = 1\n[b]", "lua", ""},
    {"if elseif else",
     "[if exp=a]\nあ\n[elseif exp=b]\nい\n[else]\nう\n[/if]\nえ\n",
     "if \\vindex=3 exp=a | print data=あ | \\vgoto \\vindex=7 | elseif \\vindex=6 exp=b | print data=い"
     " | \\vgoto \\vindex=7 | print data=う | print data=え",
     ""},
    {"if without else", "[if]あ[/if]い", "if \\vindex=2 | print data=あ | print data=い", ""},
    {"unclosed if keeps no index", "[if]あ", "if | print data=あ", ""},
    {"loop", "[loop]\nX\n[/loop]", "loop \\vindex=3 | X | \\vgoto \\vindex=0", ""},
    {"nested loop in if",
     "[if][loop]あ[/loop][else]い[/if]",
     "if \\vindex=5 | loop \\vindex=4 | print data=あ | \\vgoto \\vindex=1 | \\vgoto \\vindex=6 | print data=い",
     ""},
    {"control tags as line commands", "if\nあ\n[/if]\nloop\n", "if \\vindex=2 | print data=あ | loop", ""},
};

// Names the case in test listings.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class Grammar : public testing::TestWithParam<Case> {};

TEST_P(Grammar, SourceGivesBlocks)
{
    CScriptContent result = ParseText(GetParam().source);
    EXPECT_EQ(Render(result), GetParam().blocks);
    EXPECT_EQ(RenderLabels(result), GetParam().labels);
    // gtest evaluates the streamed text only when the check fails, so front() is reached only when
    // messages is non-empty.
    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
}

INSTANTIATE_TEST_SUITE_P(Script, Grammar, testing::ValuesIn(GRAMMAR_CASES));

TEST(ScriptParser, BlocksCarryTheirSourceLine)
{
    // The tag.ini gives bg the positional key 0 named file, so the line command `bg x` becomes bg
    // file=x, and its trailing carriage return is dropped.
    CScriptContent result = ParseText("あ\n[b\n c=1]\n\nbg x\r\n[if]\n[else]\n@", 2, "[bg]\n0=file\n");
    ASSERT_EQ(Render(result), "print data=あ | b c=1 | bg file=x | if \\vindex=5 | \\vgoto | @");
    const int lines[] = {1, 3, 5, 6, 0, 8};
    // The ASSERT on Render guarantees six blocks, so lines[i] stays in range.
    for (size_t i = 0; i < result.blocks.size(); ++i) EXPECT_EQ(result.blocks[i].GetLine(), lines[i]) << i;
}

// Shift_JIS trail bytes may equal "\", "[", "]" or "@": they must never act as such.
TEST(ScriptParser, ShiftJisTrailBytesAreNeverSyntax)
{
    const std::string so = "\x83\x5c";       // trail byte is "\"
    const std::string bar = "\x81\x5b";      // trail byte is "["
    const std::string space = "\x81\x40";    // trail byte is "@"
    // With charset 0, the line starting with ";" is a line comment and yields no block. In the
    // tag, the unnamed value becomes positional key 0 beside a.
    CScriptContent result = ParseText(so + "[b]" + bar + space + "\n[t a=" + so + " " + bar + "]\n;" + so + "\n", 0);
    EXPECT_EQ(Render(result), "print data=" + so + " | b | print data=" + bar + space + " | t 0=" + bar + " a=" + so);
}

// A block comment passes whole characters and counts the lines it spans; one cut off by the
// end of the text (even inside a character) takes the rest.
TEST(ScriptParser, BlockCommentsPassCharactersAndLines)
{
    const std::string so = "\x83\x5c";   // trail byte is "\"
    CScriptContent result = ParseText("/* " + so + "\n" + so + "*/[b]\n/*x\n\n*\n*/[c]/*" + so + "\x83", 0);
    ASSERT_EQ(Render(result), "b | c");
    EXPECT_EQ(result.blocks[0].GetLine(), 2);
    EXPECT_EQ(result.blocks[1].GetLine(), 6);
}

TEST(ScriptParser, TextEndingInsideACharacterIsKept)
{
    EXPECT_EQ(Render(ParseText("\x82\xa0\x82", 0)), "print data=\x82\xa0\x82");
    EXPECT_EQ(Render(ParseText("\xe3\x81\x82\xe3\x81", 2)), "print data=\xe3\x81\x82\xe3\x81");
    // A tag cut off by the end of the text yields no block, as in the unterminated-tag grammar
    // case.
    EXPECT_EQ(Render(ParseText("[t a=\xe3", 2)), "");
}

// A UTF-8 byte-order mark at the very start is no text: the first line still starts a line.
TEST(ScriptParser, LeadingByteOrderMarkIsSkippedInUtf8)
{
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(Render(ParseText(bom + "あ[b]\n")), "print data=あ | b");
    EXPECT_EQ(Render(ParseText(bom + "hello\n")), "hello");
    EXPECT_EQ(RenderLabels(ParseText(bom + "*top\n[b]")), "top=0");
    // Only a mark at the very start is skipped; anywhere later it is ordinary text.
    EXPECT_EQ(Render(ParseText("[b]" + bom + "\n")), "b | print data=" + bom);
    // With charset 0 the mark is not skipped at all and stays in the text run.
    EXPECT_EQ(Render(ParseText(bom + "\x82\xa0", 0)), "print data=" + bom + "\x82\xa0");
}

TEST(ScriptParser, ParsingStopsAtAZeroByte)
{
    // The explicit length 8 (3 bytes for あ, the newline, the zero and [b]) keeps the zero in the
    // string; built from the bare literal, the string would end there.
    EXPECT_EQ(Render(ParseText(std::string("あ\n\0[b]", 8))), "print data=あ");
}

struct MessageCase {
    const char* source;
    const char* messages;   // joined by " / "
};

// Each message is prefixed by the source line of its cause in parentheses, and a case with several
// messages lists them in the order the parser reports them.
const MessageCase MESSAGE_CASES[] = {
    {"[elseif]", "(1): elseif に対応する if が見つかりません。"},
    {"[if]\n[else]\n[elseif]", "(3): else の次に elseif がきています。"},
    {"\n[else]", "(2): else に対応する if が見つかりません。"},
    {"[if][else][else][/if]", "(1): else の次に else がきています。"},
    {"[/if]", "(1): /if に対応する if が見つかりません。"},
    {"[loop][/loop][/loop]", "(1): /loop に対応する loop が見つかりません。"},
    {"[&unknown a=1]", "(1): 未知のプリプロセッサ &unknown が見つかりました。無視されます。"},
    {"[&scpsupport char=x]\n[&scpsupport mode=bad]",
     "(1): &scpsupport modeパラメータが不正です。 / (2): &scpsupport modeパラメータが不正です。"},
    {"あ\nbg sky\nい", "(2): スクリプト内にラインタグを見つけましたが、タグ設定ファイルが見つからないため、無視されます。"},
};

TEST(ScriptParser, Messages)
{
    for (const MessageCase& c : MESSAGE_CASES) {
        CScriptContent result = ParseText(c.source);
        std::string joined;
        for (const std::string& m : result.messages) joined += (joined.empty() ? "" : " / ") + m;
        EXPECT_EQ(joined, c.messages) << c.source;
    }
}

TEST(ScriptParser, MessagesAreInTheScriptCharset)
{
    CScriptContent result = ParseText("[/if]", 0);
    ASSERT_EQ(result.messages.size(), 1u);
    // The ASCII prefix is the same in both charsets; only the Japanese part is converted from
    // UTF-8 to CP932 for the comparison.
    EXPECT_EQ(result.messages[0],
              "(1): /if " + CCharset::ConvertLenient("に対応する if が見つかりません。", "UTF-8", "CP932"));
}

TEST(ScriptParser, LineCommandsThroughTagIni)
{
    // bg has keys 0 and 1 (file and time), fg lacks key 0, and there is no up section.
    const char* ini = "[bg]\n0=file\n1=time\n[fg]\n1=x\n";
    struct {
        const char* source;
        const char* blocks;
        size_t messages;
    } cases[] = {
        {"bg sky\n", "bg file=sky", 0},
        {"bg  sky , 10\n", "bg file=sky  time= 10", 0},
        {"bg\n", "bg", 0},
        {"bg a\\,b\n", "bg file=a,b", 0},
        {"bg a,b,c\n", "", 1},   // no key 2
        {"fg a\n", "", 1},       // key 0 missing
        {"up a\n", "", 1},       // no section
        {"bg a;not a comment\n", "bg file=a;not a comment", 0},
    };
    // Arguments split at commas keep their surrounding spaces, so "sky , 10" gives "sky " and "
    // 10". An escaped comma is literal, and ";" is not a comment inside the arguments. A line that
    // fails gives no block and one message.
    for (const auto& c : cases) {
        CScriptContent result = ParseText(c.source, 2, ini);
        EXPECT_EQ(Render(result), c.blocks) << c.source;
        EXPECT_EQ(result.messages.size(), c.messages) << c.source;
    }
    CScriptContent missing = ParseText("\n\nup a\n", 2, ini);
    ASSERT_EQ(missing.messages.size(), 1u);
    EXPECT_EQ(missing.messages[0].substr(0, 5), "(3): ");
}
}
