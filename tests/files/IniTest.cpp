// The INI reader's quirks: comments only at entry starts, trimming, duplicates, sections,
// double-byte text, missing final newline and broken lines.
#include <gtest/gtest.h>

#include "files/Ini.h"

TEST(Ini, ReadsSectionsKeysAndQuirks)
{
    CIni ini;
    ini.Parse("top=1\r\n"
              "[WINDOWS]\r\n"
              "  WIDTH = 1280 \r\n"
              "; a comment line\n"
              "BOOT=start.iet ; not a comment\n"
              "TITLE=\x95\x5C\x8E\xA6\n"          // Shift_JIS text with a 0x5C trail byte
              "WIDTH=1024\n"                      // a later duplicate wins
              "[OTHER]\nkey=value\n"
              "[WINDOWS]\nHEIGHT=720");          // a section read again adds to itself; no final newline
    EXPECT_EQ(ini.GetString("", "top"), "1");
    EXPECT_EQ(ini.GetInt("WINDOWS", "WIDTH"), 1024);
    EXPECT_EQ(ini.GetString("WINDOWS", "BOOT"), "start.iet ; not a comment");
    EXPECT_EQ(ini.GetString("WINDOWS", "TITLE"), "\x95\x5C\x8E\xA6");
    EXPECT_EQ(ini.GetInt("WINDOWS", "HEIGHT"), 720);
    EXPECT_EQ(ini.GetString("OTHER", "key"), "value");
    EXPECT_FALSE(ini.Has("WINDOWS", "; a comment line"));
}

TEST(Ini, DefaultsAndConversions)
{
    CIni ini;
    ini.Parse("[S]\nempty=\nnum=12abc\nzero=0\nyes=5\n");
    EXPECT_EQ(ini.GetString("S", "empty", "fallback"), "fallback");
    EXPECT_EQ(ini.GetString("S", "missing"), "");
    EXPECT_EQ(ini.GetString("T", "x", "d"), "d");
    EXPECT_EQ(ini.GetInt("S", "num"), 12);
    EXPECT_EQ(ini.GetInt("S", "missing", 7), 7);
    EXPECT_FALSE(ini.GetBool("S", "zero", true));
    EXPECT_TRUE(ini.GetBool("S", "yes"));
    EXPECT_TRUE(ini.GetBool("S", "missing", true));
}

TEST(Ini, BrokenLinesDoNotSwallowTheNextKey)
{
    CIni ini;
    ini.Parse("[WINDOWS]\nthis line has no equals sign\nWIDTH=640\n\x01\xFF\xFE junk\nHEIGHT=480\n[unclosed");
    EXPECT_EQ(ini.GetInt("WINDOWS", "WIDTH"), 640);
    EXPECT_EQ(ini.GetInt("WINDOWS", "HEIGHT"), 480);
    ini.Parse("");
    EXPECT_TRUE(ini.GetSections().empty() || ini.GetSections().begin()->second.empty());
}

// A UTF-8 byte-order mark (a Shift_JIS lead byte to the state machine) is skipped only at the
// very start, whether the file begins with a section or a key.
TEST(Ini, LeadingByteOrderMarkIsSkipped)
{
    CIni ini;
    ini.Parse("\xEF\xBB\xBF[WINDOWS]\r\nWIDTH=640\r\n");
    EXPECT_EQ(ini.GetInt("WINDOWS", "WIDTH"), 640);
    ini.Parse("\xEF\xBB\xBFtop=1\n[S]\nk=\xEF\xBB\xBFv\n");
    EXPECT_EQ(ini.GetString("", "top"), "1");
    EXPECT_EQ(ini.GetString("S", "k"), "\xEF\xBB\xBFv");
}
