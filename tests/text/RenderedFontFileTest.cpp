// Prerendered font files: the index of each version, reading one entry as a file, and files
// that lie about their entries.
#include <gtest/gtest.h>

#include <cstdio>

#include "files/FileFactory.h"
#include "tests/support/TempFolder.h"
#include "tests/text/RftWriter.h"
#include "text/RenderedFontFile.h"

namespace {
// The index counts through each layout's code ranges in order, -1 outside them: in version 0 the
// ranges 0x21–0x7E and 0xA1–0xDF hold 94 + 63 = 157 entries, so 0x8141 is entry 157; in version 3,
// 0x41 is 1 (for code 0) + 0x41 − 0x21 = 33, and with UTF-8, 0x3042 is 1 + 94 + (0x3042 − 0x80) =
// 12321.
TEST(RenderedFontFileTest, EntryIndexPerVersion)
{
    struct {
        int version;
        bool utf8;
        int code;
        // The expected entry number; version 2 has no layout of its own, since the "rft2"
        // signature reads as version 1.
        int index;
    } cases[] = {
        {0, false, 0x21, 0},        {0, false, 0x8140, -1},      {0, false, 0x8141, 157},
        {1, false, 0x8140, 157},    {1, false, 0xF9FC, 13179},   {1, false, 0x20, -1},
        {1, false, 0x7F, -1},       {3, false, 0, 0},            {3, false, 0x41, 33},
        {3, true, 0x3042, 12321},   {3, true, 0xFFFF, 63454},    {3, true, 0xD800, -1},
        {2, false, 0x41, -1},       {3, false, 0x3042, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRenderedFontFile::EntryIndex(c.version, c.utf8, c.code), c.index)
            << "version " << c.version << " code " << std::hex << c.code;
}

class RenderedFontFileRead : public ::testing::Test {
protected:
    CTempFolder folder;
    std::shared_ptr<CFileFactory> files = std::make_shared<CFileFactory>();
};

TEST_F(RenderedFontFileRead, EntryReadsAsAFileOfItsOwn)
{
    folder.Write("f.rft", rft::Build("rft3", false, {{0x41, "glyph-A"}, {0x42, "B"}}, "[FONT]\nCOLOR_32=1\n"));
    CRenderedFontFile file(files);
    // Found through the second attempt, with the extension added.
    ASSERT_FALSE(file.Open(folder / "f", 0x41));
    EXPECT_EQ(file.GetVersion(), 3);
    EXPECT_FALSE(file.Is32Bit());  // only the "rft2" signature says so
    // The size is the entry's own, the 7 bytes of "glyph-A", not the file's; the header kept in
    // entry 0 does not count.
    EXPECT_EQ(file.GetSize(), 7);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 7u);
    EXPECT_EQ(std::string(buffer, 7), "glyph-A");
    EXPECT_EQ(file.Seek(-2, SEEK_END), 0);
    // SEEK_END counts from the entry's end: 7 − 2 = 5, and the read after it gets only the 2 bytes
    // left.
    EXPECT_EQ(file.Tell(), 5);
    EXPECT_EQ(file.Read(buffer, 16), 2u);
    // A relative move out of the entry is refused and nothing moves.
    EXPECT_EQ(file.Seek(-10, SEEK_CUR), 0);
    // The refused move still returns 0, like one that succeeds, so only Tell shows that it failed.
    EXPECT_EQ(file.Tell(), 7);
    EXPECT_EQ(file.Seek(1, SEEK_SET), 0);
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    // SEEK_SET 1 is the entry's second byte, so three bytes give "lyp".
    EXPECT_EQ(std::string(buffer, 3), "lyp");
    EXPECT_TRUE(file.Open("f.rft"));  // the one-argument form never opens
    EXPECT_EQ(file.Close(), 0);
    // A second Close on a closed file fails with -1.
    EXPECT_EQ(file.Close(), -1);
}

TEST_F(RenderedFontFileRead, SignaturesVersionsAndMissingEntries)
{
    for (const char* signature : {"rft0", "rft1", "rft2"}) {
        folder.Write(std::string(signature) + ".rft", rft::Build(signature, false, {{0x41, "x"}}));
        CRenderedFontFile file(files);
        ASSERT_FALSE(file.Open(folder / (std::string(signature) + ".rft"), 0x41)) << signature;
        // Only "rft0" reads as version 0; "rft1" and "rft2" both read as 1 and are told apart by
        // Is32Bit.
        EXPECT_EQ(file.GetVersion(), signature[3] == '0' ? 0 : 1);
        EXPECT_EQ(file.Is32Bit(), signature[3] == '2');
        // 0x20 lies outside every layout's ranges, so Open fails on a good file.
        EXPECT_TRUE(file.Open(folder / (std::string(signature) + ".rft"), 0x20)) << "a space has no entry";
    }
    folder.Write("bad.rft", "rft9" + std::string(64, '\0'));
    folder.Write("short.rft", "rf");
    CRenderedFontFile file(files);
    // An unknown signature, a file shorter than a signature and a missing file all make Open fail.
    EXPECT_TRUE(file.Open(folder / "bad.rft", 0x41));
    EXPECT_TRUE(file.Open(folder / "short.rft", 0x41));
    EXPECT_TRUE(file.Open(folder / "none.rft", 0x41));
}

TEST_F(RenderedFontFileRead, EntriesPastTheEndAreCutAtTheEnd)
{
    std::string bytes = rft::Build("rft1", false, {{0x41, "abcd"}});
    // Each index record is 8 bytes, offset then size, after the 4-byte signature; 'A' is record
    // 0x41 − 0x21 = 32 in version 1.
    const size_t entry = 4 + 8 * 32;  // 'A'
    rft::Put32(bytes, entry + 4, 0xFFFFFFF0u);  // absurd size
    rft::Put32(bytes, entry + 8 + 0, 0x7FFFFFFFu);  // 'B' starts far past the end
    rft::Put32(bytes, entry + 8 + 4, 100);
    folder.Write("lie.rft", bytes);
    CRenderedFontFile file(files);
    ASSERT_FALSE(file.Open(folder / "lie.rft", 0x41));
    // The size is cut to the 4 bytes between the entry's offset and the end of the file.
    EXPECT_EQ(file.GetSize(), 4);
    char buffer[64];
    EXPECT_EQ(file.Read(buffer, 64), 4u);
    ASSERT_FALSE(file.Open(folder / "lie.rft", 0x42));
    // An entry starting past the end reads as empty, yet Open still succeeds.
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.Read(buffer, 64), 0u);
}

TEST_F(RenderedFontFileRead, HeaderCharsetIsReadOncePerName)
{
    const std::string name = folder / "u.rft";
    folder.Write("u.rft", rft::Build("rft3", true, {{0x3042, "a"}}, "; font\n[FONT]\nCHARSET = UTF-8\n"));
    CRenderedFontFile file(files);
    // Success shows the header was read as UTF-8 despite the comment line and the spaces around
    // '=': in the Shift_JIS layout of version 3, 0x3042 has no entry.
    ASSERT_FALSE(file.Open(name, 0x3042));
    // Rewritten with Shift_JIS ranges: the name keeps the charset first seen.
    folder.Write("u.rft", rft::Build("rft3", false, {{0x82A0, "b"}}, "[FONT]\nCHARSET=Shift_JIS\n"));
    // The file now has the Shift_JIS layout, but the charset first seen for this name is used to
    // find 0x82A0, so Open fails.
    EXPECT_TRUE(file.Open(name, 0x82A0)) << "the Unicode index was not kept";
}
}
