// Lead-byte tests of the three charset modes and conversion between the Japanese encodings.
#include <gtest/gtest.h>

#include "base/Charset.h"

// Each row gives a mode, one byte, and whether that byte starts a multibyte character and how many
// bytes follow it. In Shift-JIS the lead ranges are 0x81–0x9F and 0xE0–0xFC, and 0xA0 and 0xB1
// between them stand alone. A UTF-8 continuation byte (0x80) counts as a lead with no trail, and
// an unknown mode (99) gives false and 0.
TEST(Charset, LeadBytesAndTrailCounts)
{
    struct Case { int mode; unsigned char byte; bool lead; int trail; };
    const Case cases[] = {
        {CCharset::SHIFT_JIS, 0x41, false, 0}, {CCharset::SHIFT_JIS, 0x81, true, 1},
        {CCharset::SHIFT_JIS, 0x9F, true, 1},  {CCharset::SHIFT_JIS, 0xA0, false, 0},
        {CCharset::SHIFT_JIS, 0xB1, false, 0}, {CCharset::SHIFT_JIS, 0xE0, true, 1},
        {CCharset::SHIFT_JIS, 0xFC, true, 1},  {CCharset::SHIFT_JIS, 0xFD, false, 0},
        {CCharset::EUC_JP, 0x8E, true, 1},     {CCharset::EUC_JP, 0xA1, true, 1},
        {CCharset::EUC_JP, 0xF4, true, 1},     {CCharset::EUC_JP, 0xF5, false, 0},
        {CCharset::UTF_8, 0x7F, false, 0},     {CCharset::UTF_8, 0xC3, true, 1},
        {CCharset::UTF_8, 0xE3, true, 2},      {CCharset::UTF_8, 0xF0, true, 3},
        {CCharset::UTF_8, 0x80, true, 0},      {99, 0x81, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " byte " << int(c.byte));
        EXPECT_EQ(CCharset::IsLeadByte(c.mode, c.byte), c.lead);
        EXPECT_EQ(CCharset::TrailByteCount(c.mode, c.byte), c.trail);
    }
}

// The length is clamped to the bytes left: a Shift-JIS lead with one byte left gives 1, a
// three-byte UTF-8 lead with two left gives 2, and zero bytes give 0.
TEST(Charset, CharLengthNeverPassesTheEnd)
{
    const char sjis[] = "\x82\xA0";
    EXPECT_EQ(CCharset::CharLength(CCharset::SHIFT_JIS, sjis, 2), 2u);
    EXPECT_EQ(CCharset::CharLength(CCharset::SHIFT_JIS, sjis, 1), 1u);   // cut inside the character
    EXPECT_EQ(CCharset::CharLength(CCharset::UTF_8, "\xE3\x81", 2), 2u);
    EXPECT_EQ(CCharset::CharLength(CCharset::UTF_8, "a", 0), 0u);
}

// The text is carried through four encodings and back, so the final UTF-8 must equal the first.
// ISO-2022-JP opens with the escape into the two-byte set and must close with the escape back to
// ASCII.
TEST(Charset, ConvertsBetweenJapaneseEncodings)
{
    const std::string utf8 = "あいう漢字";
    std::string sjis, euc, jis, back, utf16;
    ASSERT_FALSE(CCharset::Convert(utf8, "UTF-8", "CP932", sjis));
    EXPECT_EQ(sjis, "\x82\xA0\x82\xA2\x82\xA4\x8A\xBF\x8E\x9A");
    ASSERT_FALSE(CCharset::Convert(sjis, "CP932", "EUC-JP", euc));
    ASSERT_FALSE(CCharset::Convert(euc, "EUC-JP", "ISO-2022-JP", jis));
    EXPECT_EQ(jis.substr(0, 3), "\x1b$B");
    EXPECT_EQ(jis.substr(jis.size() - 3), "\x1b(B");   // shifted back to ASCII at the end
    ASSERT_FALSE(CCharset::Convert(jis, "ISO-2022-JP", "UTF-16LE", utf16));
    ASSERT_FALSE(CCharset::Convert(utf16, "UTF-16LE", "UTF-8", back));
    EXPECT_EQ(back, utf8);
}

// Convert returns true on failure but keeps what it converted before the cut ("ab").
// ConvertLenient puts '?' in place of the invalid byte, and an unknown encoding name fails.
TEST(Charset, InvalidInputFailsStrictlyAndIsReplacedLeniently)
{
    std::string out;
    EXPECT_TRUE(CCharset::Convert("ab\x82", "CP932", "UTF-8", out));   // ends inside a character
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(CCharset::ConvertLenient("a\xFF" "b", "UTF-8", "CP932"), "a?b");
    EXPECT_TRUE(CCharset::Convert("x", "NO-SUCH-ENCODING", "UTF-8", out));
}

// The game mode is global state, so the test sets SHIFT_JIS again at the end for tests that run
// after it. In UTF_8 mode the bytes pass through unchanged.
TEST(Charset, GameTextFollowsTheGameMode)
{
    CCharset::SetGameMode(CCharset::SHIFT_JIS);
    EXPECT_EQ(CCharset::GameToUtf8("\x82\xA0"), "あ");
    EXPECT_EQ(CCharset::Utf8ToGame("あ"), "\x82\xA0");
    CCharset::SetGameMode(CCharset::UTF_8);
    EXPECT_EQ(CCharset::GameToUtf8("\x82\xA0"), "\x82\xA0");
    CCharset::SetGameMode(CCharset::SHIFT_JIS);
}

// The message is static, so its address is the same on every call; the second call must return the
// very pointer the first one gave. In UTF_8 mode the input pointer itself comes back.
TEST(Charset, LiteralsAreConvertedOnceIntoTheMode)
{
    static const char message[] = "未知のタグ";
    const char* sjis = CCharset::Literal(message, CCharset::SHIFT_JIS);
    EXPECT_EQ(std::string(sjis), "\x96\xA2\x92\x6D\x82\xCC\x83\x5E\x83\x4F");
    EXPECT_EQ(CCharset::Literal(message, CCharset::SHIFT_JIS), sjis);   // the same kept text
    EXPECT_EQ(CCharset::Literal(message, CCharset::UTF_8), message);
}
