// Child name order (numbers by value, before other names in byte order) and path splitting
// that never cuts a double-byte character.
#include <gtest/gtest.h>

#include "base/Charset.h"
#include "display/LayerPath.h"

TEST(LayerPath, NumbersComeFirstByValueOtherNamesByBytes)
{
    const std::pair<const char*, const char*> ordered[] = {
        {"9", "10"}, {"10", "a"}, {"-5", "-1"}, {"-1", "0"}, {"-0", "1"},
        {"99999999999999999998", "99999999999999999999"},  // beyond any integer type
        {"01", "1"},                                        // equal values stay distinct names
        {"2", "1a"},                                        // "1a" is not a number
        {"-1", "-"}, {"a10", "a9"}, {"", "a"}, {"a", "b"},
    };
    const CLayerPath::CNameLess less;
    for (const auto& [low, high] : ordered) {
        SCOPED_TRACE(testing::Message() << low << " < " << high);
        EXPECT_TRUE(less(low, high));
        EXPECT_FALSE(less(high, low));
    }
    EXPECT_FALSE(less("7", "7"));
}

TEST(LayerPath, SplitsAtTheFirstDotOutsideDoubleByteCharacters)
{
    struct Case {
        const char* path;
        bool hasRest;
        const char* first;
        const char* rest;
    };
    const Case cases[] = {
        {"a.b.c", true, "a", "b.c"},
        {"abc", false, "abc", ""},
        {"a.", false, "a", ""},
        {"\x82\xA0.x", true, "\x82\xA0", "x"},
        {"\x81.x", false, "\x81.x", ""},  // a lead byte takes the next byte with it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string first, rest;
        EXPECT_EQ(CLayerPath::Split(c.path, first, rest), c.hasRest);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(LayerPath, UtfEightGamesSplitByTheirOwnCharacters)
{
    CCharset::SetGameMode(CCharset::UTF_8);
    std::string first, rest;
    // The last byte of "あ" would be a Shift_JIS lead byte swallowing the dot.
    const bool split = CLayerPath::Split("\xE3\x81\x82.b", first, rest);
    CCharset::SetGameMode(CCharset::SHIFT_JIS);
    EXPECT_TRUE(split);
    EXPECT_EQ(first, "\xE3\x81\x82");
    EXPECT_EQ(rest, "b");
}
