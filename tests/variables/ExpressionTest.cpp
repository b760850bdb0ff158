// The expression language: values of well-formed expressions, the inputs that must fail, and
// the effects on the store.
#include <gtest/gtest.h>

#include <functional>

#include "base/Charset.h"
#include "save/Serializer.h"
#include "script/variables/VelmoraVariables.h"

namespace {
class ExpressionTest : public testing::Test {
protected:
    ExpressionTest()
    {
        store.AddQuoteCharacter('\'');
        store.SetInt("i", 3);
        store.SetString("item3", "x");
        store.SetString("s", "abc");
        store.SetString("n", "5");
        store.SetString("z", "007");
    }
    CVelmoraVariables store;
};
}

TEST_F(ExpressionTest, Values)
{
    const std::pair<const char*, const char*> cases[] = {
        // precedence passes, each left to right
        {"1+2*3", "7"}, {"(1+2)*3", "9"}, {"10-4-3", "3"}, {"100/10/5", "2"}, {"1+2<4==1", "1"},
        {"1 || 1 && 0", "0"}, {"1 && 0 || 1", "1"}, {"3 > 2 > 1", "0"}, {" 1 +\t2\r\n", "3"},
        // C integer division
        {"7/2", "3"}, {"-7/2", "-3"}, {"-7%3", "-1"}, {"0x1F+1", "32"},
        // + concatenates unless both sides are numeric
        {"'ab'+1", "ab1"}, {"'5'+1", "6"}, {"s+1", "abc1"}, {"n*2", "10"}, {"'a'+'b'", "ab"}, {"'x'*2", "0"},
        // == compares numbers when it can, text otherwise; < always compares numbers
        {"'abc'=='abc'", "1"}, {"10=='10'", "1"}, {"'010'==10", "1"}, {"'abc'!='abd'", "1"}, {"2<10", "1"},
        {"'2'<'10'", "1"}, {"'b'>'a'", "0"}, {"3>=3", "1"}, {"3<=2", "0"},
        // signs fold into number literals only
        {"-5", "-5"}, {"+4", "4"}, {"3*-2", "-6"}, {"1--2", "3"}, {"0-x", "0"}, {"-2147483648", "-2147483648"},
        // 32-bit arithmetic wraps; literals saturate as strtol does
        {"2147483647+1", "-2147483648"}, {"-2147483648/-1", "-2147483648"}, {"-2147483648%-1", "0"},
        {"65536*65536", "0"}, {"99999999999", "2147483647"},
        // strings, names, parentheses
        {"'a b'", "a b"}, {"'a\\'b'", "a'b"}, {"'abc", "abc"}, {"item(i)", "x"}, {"item(1+2)", "x"},
        {"(1+2", "3"}, {"1)+5", "1"}, {"((((7))))", "7"}, {"a=1", "0"},
        // a text that spells a number keeps its text until an operator takes its number
        {"z", "007"}, {"(z)", "007"}, {"'007'", "007"}, {"z+0", "7"}, {"(z)*1", "7"}, {"z==7", "1"},
        {"z=='7'", "1"}, {"z+s", "007abc"}, {"i+(z+s)", "3007abc"},
    };
    for (const auto& [expression, expected] : cases) {
        std::optional<CVariant> value = store.Compute(expression);
        ASSERT_TRUE(value) << expression;
        EXPECT_EQ(value->ToString(), expected) << expression;
    }
}

TEST_F(ExpressionTest, MalformedExpressionsFail)
{
    const char* cases[] = {
        "7/0", "7%0", "1+(2/0)", "-x", "+(1)", "1 2", "1(2)", "x y", "1 'a'", "'it''s'", "a'b'", "*1", "1+",
        "1 + * 2", "--5", "()", "", "   ", "(", "1 < = 2", "item(i/0)", "x ==",
    };
    for (const char* expression : cases) {
        EXPECT_FALSE(store.Compute(expression)) << expression;
        EXPECT_EQ(store.Evaluate(expression), "") << expression;
    }
}

TEST_F(ExpressionTest, DeepNestingFailsWithoutExhaustingTheStack)
{
    std::string shallow = std::string(50, '(') + "1" + std::string(50, ')');
    EXPECT_EQ(store.Evaluate(shallow), "1");
    std::string deep = std::string(100000, '(') + "1";
    EXPECT_FALSE(store.Compute(deep));
    std::string deepName = "a" + std::string(100000, '(');
    EXPECT_FALSE(store.Compute(deepName));
}

TEST_F(ExpressionTest, MissingVariablesAreCreatedWithZero)
{
    EXPECT_EQ(store.Evaluate("fresh+1"), "1");
    ASSERT_NE(store.Find("fresh"), nullptr);
    EXPECT_EQ(store.Find("fresh")->ToInt(), 0);
    EXPECT_EQ(store.GetString("other"), "");
    EXPECT_EQ(store.Find("other"), nullptr);
}

TEST_F(ExpressionTest, ShiftJisCharactersPassWholeThroughStringsAndNames)
{
    // The second byte of this character is a backslash; it must not escape the quote.
    const std::string so = "\x83\x5C";
    EXPECT_EQ(store.Evaluate("'" + so + "'+'!'"), so + "!");
    store.SetString("v" + so, "found");
    EXPECT_EQ(store.Evaluate("v" + so), "found");
}

TEST_F(ExpressionTest, UsesTheInnermostScopeFirst)
{
    store.PushScope();
    store.TopScope()->SetString("i", "10");
    EXPECT_EQ(store.Evaluate("i*2"), "20");
    store.PopScope();
    EXPECT_EQ(store.Evaluate("i*2"), "6");
}

TEST_F(ExpressionTest, AttributeValuesAreEvaluatedOncePerDollar)
{
    store.SetString("pointer", "s");
    const std::pair<const char*, const char*> cases[] = {
        {"$i*2", "6"}, {"$$pointer", "abc"}, {"$pointer", "s"}, {"$7/0", ""}, {"$", ""}, {"$$", ""},
    };
    for (const auto& [attribute, expected] : cases) {
        std::string value = attribute;
        EXPECT_TRUE(store.EvaluateAttribute(value)) << attribute;
        EXPECT_EQ(value, expected) << attribute;
    }
    std::string plain = "a$b";
    EXPECT_FALSE(store.EvaluateAttribute(plain));
    EXPECT_EQ(plain, "a$b");
}

// A chain of concatenations extends one text in place: 100,000 terms take a moment, where
// copying the growing text at every step would take minutes.
TEST_F(ExpressionTest, LongConcatenationChainsGrowOneText)
{
    std::string expression = "s";
    for (int i = 0; i < 100000; ++i) expression += i % 2 ? "+'ab'" : "+i";
    std::optional<CVariant> value = store.Compute(expression);
    ASSERT_TRUE(value);
    ASSERT_EQ(value->ToString().size(), 3u + 100000u * 3u / 2u);
    EXPECT_EQ(value->ToString().substr(0, 9), "abc3ab3ab");
    EXPECT_EQ(store.Evaluate("1+2+'x'+3+4"), "3x34");   // numbers add until a text joins in
}

// Compiled texts are kept between evaluations: a change of the quote characters or of the
// charset must still change what the same text means.
TEST(ExpressionSyntax, ChangesApplyToTextsEvaluatedBefore)
{
    CVelmoraVariables store;
    EXPECT_EQ(store.Evaluate("'a'+1"), "1");   // no quote characters yet: 'a' is a variable name
    store.AddQuoteCharacter('\'');
    EXPECT_EQ(store.Evaluate("'a'+1"), "a1");
    // The second byte of this Shift_JIS character is a backslash; in UTF-8 it escapes the quote.
    const std::string text = "'\x83\x5C'";
    EXPECT_EQ(store.Evaluate(text), "\x83\x5C");
    store.SetCharsetKind(2);
    EXPECT_EQ(store.Evaluate(text), "\x83'");
}

// A compiled expression remembers where it found each name. Between two runs of one program
// the variable may be deleted, replaced, hidden by a scope or reloaded: the second run must see
// the store as it is then, never the entry it found before (freed, for most of these).
TEST(ExpressionCache, SecondRunSeesTheStoreAsItIsThen)
{
    CVelmoraVariables saved;
    saved.SetString("x", "4");
    CSerializer writer;
    writer.WriteObject(1, saved);
    const CMemoryPtr snapshot = writer.GetBlock();
    using Store = CVelmoraVariables;
    const auto shadow = [](Store& s) { s.TopScope()->SetInt("x", 10); };
    struct Change {
        const char* what;
        std::function<void(Store&)> before, change;   // before the first run, between the two
        const char* doubled;
        const char* alone;
    };
    const Change changes[] = {
        {"value written", nullptr, [](Store& s) { s.SetInt("x", 9); }, "18", "9"},
        {"text written", nullptr, [](Store& s) { s.SetString("x", "007"); }, "14", "007"},
        {"deleted", nullptr, [](Store& s) { s.Erase("x"); }, "0", "0"},
        {"deleted and made again", nullptr, [](Store& s) { s.Erase("x"); s.SetInt("x", 5); }, "10", "5"},
        {"all deleted", nullptr, [](Store& s) { s.Erase(""); }, "0", "0"},
        {"hidden by a new scope", nullptr, [](Store& s) { s.PushScope(); s.TopScope()->SetString("x", "12"); }, "24", "12"},
        {"hidden in the open scope", nullptr, [](Store& s) { s.TopScope()->SetInt("x", 11); }, "22", "11"},
        {"its scope closed", shadow, [](Store& s) { s.PopScope(); }, "6", "3"},
        {"deleted from its scope", shadow, [](Store& s) { s.TopScope()->Erase("x"); }, "6", "3"},
        {"reloaded", shadow, [&](Store& s) {
            CSerializer reader;
            reader.SetBlock(snapshot);
            reader.ReadObject(1, s);
        }, "8", "4"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        Store store;
        store.SetInt("x", 3);
        store.PushScope();
        if (change.before) change.before(store);
        const auto doubled = store.Compile("x*2");
        const auto alone = store.Compile("x");
        ASSERT_TRUE(store.Run(*doubled));
        ASSERT_TRUE(store.Run(*alone));
        change.change(store);
        for (const auto& [program, expected] : {std::pair{doubled, change.doubled}, std::pair{alone, change.alone}}) {
            std::optional<CVariant> value = store.Run(*program);
            ASSERT_TRUE(value);
            EXPECT_EQ(value->ToString(), expected);
        }
    }
}
