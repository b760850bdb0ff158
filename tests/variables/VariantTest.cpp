// The value type: text-to-integer rules, the numeric test and the cache between the two forms.
#include <gtest/gtest.h>

#include "script/variables/Variant.h"

// Checks CVariant's two forms, a 32-bit integer and a text. It covers how text parses to an
// integer, which texts count as numeric, and how the cached other form and the cached numeric
// answer keep up with each change. Each test builds its own values and reads them back through the
// public methods, so the tests share no state.
TEST(VariantTest, TextToIntegerFollowsTheCConversion)
{
    // Parsing stops at the first character that cannot continue a number, so "12ab" gives 12. A
    // hex prefix with no digit after it gives 0, and so does a negative hex value. Out-of-range
    // decimals map as listed: "2147483648" gives INT32_MIN, and both "4294967296" and
    // "-4294967296" give -1.
    const std::pair<const char*, int32_t> cases[] = {
        {"-5", -5}, {"12ab", 12}, {"0x1F", 31}, {"0X1f", 31}, {" 7", 7}, {"+3", 3}, {"", 0}, {"abc", 0},
        {"0x", 0}, {"0xg", 0}, {"-0x10", 0}, {"4294967295", -1}, {"4294967296", -1}, {"2147483648", INT32_MIN},
        {"-4294967296", -1},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CVariant::ParseInt(text), expected) << text;
}

TEST(VariantTest, NumericTextNeedsDigitsOnly)
{
    // The numeric test is stricter than parsing: a leading minus and a 0x or 0X prefix pass, but a
    // leading space, a plus sign or any trailing character fails.
    for (const char* text : {"5", "-5", "007", "0x1f", "0XAB"}) EXPECT_TRUE(CVariant::IsNumericText(text)) << text;
    for (const char* text : {"", "-", "0x", "1a", " 1", "+1", "0x1g", "1 ", "--1"})
        EXPECT_FALSE(CVariant::IsNumericText(text)) << text;
    // The NUL after the digit counts as a trailing character, so the test covers the string's full
    // length, not only the part up to the first NUL.
    EXPECT_FALSE(CVariant::IsNumericText(std::string("1\0", 2)));
}

TEST(VariantTest, SwitchingFormsDropsTheCachedOtherForm)
{
    CVariant value(5);
    EXPECT_EQ(value.ToString(), "5");
    value.SetInt(-12);
    EXPECT_EQ(value.ToString(), "-12");
    value.SetString("0x10");
    // Reading the integer of a text value parses and caches it but leaves the value a string, as
    // the next line checks.
    EXPECT_EQ(value.ToInt(), 16);
    EXPECT_TRUE(value.IsString());
    value.SetString("7");
    EXPECT_EQ(value.ToInt(), 7);
    value.SetInt(8);
    EXPECT_FALSE(value.IsString());
    EXPECT_EQ(value.ToString(), "8");
}

TEST(VariantTest, EqualsIntOnlyForNumericValues)
{
    EXPECT_TRUE(CVariant(std::string("5")).EqualsInt(5));
    EXPECT_TRUE(CVariant(3).EqualsInt(3));
    // "abc" parses to 0 but is not numeric, so it must not equal 0.
    EXPECT_FALSE(CVariant(std::string("abc")).EqualsInt(0));
    EXPECT_FALSE(CVariant(std::string("")).EqualsInt(0));
    EXPECT_FALSE(CVariant(3).EqualsInt(4));
}

// Whether a text spells a number is kept once asked: every change must drop that answer.
TEST(VariantTest, TheNumericTestFollowsEveryChange)
{
    CVariant value(std::string("12"));
    EXPECT_TRUE(value.IsNumeric());
    value.Append("a");
    EXPECT_FALSE(value.IsNumeric());
    EXPECT_EQ(value.ToInt(), 12);
    value.SetString("-3");
    EXPECT_TRUE(value.IsNumeric());
    EXPECT_TRUE(value.EqualsInt(-3));
    value.SetString("x");
    EXPECT_FALSE(value.IsNumeric());
    value.SetInt(5);
    EXPECT_TRUE(value.IsNumeric());
    value.Append("0");
    EXPECT_TRUE(value.IsNumeric());
    EXPECT_EQ(value.ToInt(), 50);
    // The copy keeps its own cached answer, so a later change to the source must not reach it.
    const CVariant copy = value;
    value.Append("b");
    EXPECT_TRUE(copy.IsNumeric());
    EXPECT_FALSE(value.IsNumeric());
}
