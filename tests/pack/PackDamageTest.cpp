// Damaged archives: what was read before the damage stays usable, nothing is read outside the
// file, and a damaged archive is loaded once and then remembered.
#include <cstring>

#include "files/FileReport.h"
#include "tests/pack/PackTestUtil.h"

namespace {
void Patch(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

std::vector<std::string> Entries(const std::string& archive)
{
    std::vector<std::string> names;
    CVelmoraPackFile().ListEntries(archive, names);
    return names;
}
}

using CPackDamageTest = CPackTest;

TEST_F(CPackDamageTest, FilesThatAreNoArchiveAreRecordedOnce)
{
    std::string farStart = "MZ" + std::string(30, '\0');
    Patch(farStart, 28, 0xfffffff0);
    for (const std::string& bytes : {std::string("hello world"), std::string("pf"), farStart}) {
        ClearFileCache();
        WriteLoose("root.pfs", bytes);
        CVelmoraPackFile file;
        EXPECT_TRUE(file.LoadIndex("root.pfs"));
        EXPECT_FALSE(file.LoadIndex("root.pfs"));  // recorded with an empty index
        EXPECT_TRUE(Entries("root.pfs").empty());
        EXPECT_TRUE(file.Open("image\\x.png"));
    }
    EXPECT_TRUE(CVelmoraPackFile().LoadIndex("absent.pfs"));
}

TEST_F(CPackDamageTest, Pf0CountBeyondTheRecordsKeepsTheRecordsRead)
{
    WriteArchive("root.pfs", "pf0", {{"a", "AAAA"}, {"b", "BB"}});
    std::string bytes = ReadLoose("root.pfs");
    Patch(bytes, 3, 0xffffffff);
    WriteLoose("root.pfs", bytes);
    EXPECT_TRUE(CVelmoraPackFile().LoadIndex("root.pfs"));
    EXPECT_EQ(Entries("root.pfs"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ReadEntry("b"), "BB");
}

TEST_F(CPackDamageTest, Pf0NameWithoutTerminatorEndsWithItsField)
{
    std::string longName(259, 'n');
    WriteArchive("root.pfs", "pf0", {{longName, "data"}});
    std::string bytes = ReadLoose("root.pfs");
    bytes[7 + 259] = 'x';  // where the terminator was
    WriteLoose("root.pfs", bytes);
    EXPECT_EQ(Entries("root.pfs"), (std::vector<std::string>{longName + "x"}));
    EXPECT_EQ(ReadEntry(longName + "x"), "data");
}

// An entry that reaches past the end of its archive is listed, but opening it fails with a
// message each time (a reader would take the part for the whole); the sound entries beside it
// still read. Nothing is ever read beyond the file.
TEST_F(CPackDamageTest, EntriesPastTheEndOfTheFileAreReportedAndNotOpened)
{
    // A record whose offset or size points far past the end, and an archive cut short.
    WriteArchive("root.pfs", "pf0", {{"far", "0123"}, {"huge", "4567"}, {"sound", "89"}});
    std::string bytes = ReadLoose("root.pfs");
    Patch(bytes, 7 + 260, 0xffffff00);            // offset of "far"
    Patch(bytes, 7 + 268 + 264, 0xfffffff0);      // size of "huge"
    WriteLoose("root.pfs", bytes);
    WriteArchive("cut.pfs", "pf2", {{"a", std::string(100, 'a')}, {"b", std::string(100, 'b')}});
    std::string cut = ReadLoose("cut.pfs");
    WriteLoose("cut.pfs", cut.substr(0, cut.size() - 60));

    std::vector<std::string> messages;
    SetFileReporter([&messages](const std::string& message) { messages.push_back(message); });
    struct {
        const char* path;
        const char* content;  // null: refused
    } cases[] = {{"far", nullptr}, {"huge", nullptr}, {"sound", "89"}, {"cut\\b", nullptr}, {"cut\\b", nullptr},
                 {"cut\\a", "aaaaaaaaaa"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        size_t before = messages.size();
        std::string content = ReadEntry(c.path);
        if (c.content) {
            EXPECT_EQ(content.substr(0, 10), c.content);
            EXPECT_EQ(messages.size(), before);
        } else {
            EXPECT_EQ(content, "<missing>");
            ASSERT_EQ(messages.size(), before + 1);   // again on every attempt
            EXPECT_NE(messages.back().find("reaches past the end of the archive"), std::string::npos) << messages.back();
        }
    }
    SetFileReporter(nullptr);
    EXPECT_EQ(Entries("root.pfs"), (std::vector<std::string>{"far", "huge", "sound"}));
    EXPECT_EQ(messages[3], "cut.pfs: the entry b reaches past the end of the archive and cannot be read");
}

TEST_F(CPackDamageTest, TruncatedSerializedIndexKeepsTheEntriesBeforeTheCut)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (char c = 'a'; c <= 'h'; ++c) entries.push_back({std::string(1, c), std::string(8, c)});
    for (const char* version : {"pf1", "pf2", "pf3"}) {
        ClearFileCache();
        WriteArchive("root.pfs", version, entries);
        std::string bytes = ReadLoose("root.pfs");
        uint32_t length;
        std::memcpy(&length, bytes.data() + 3, 4);
        // Cut in the middle of the index, then claim a huge index length on the full file.
        WriteLoose("root.pfs", bytes.substr(0, 7 + length / 2));
        std::vector<std::string> names = Entries("root.pfs");
        EXPECT_GE(names.size(), 2u) << version;
        EXPECT_LT(names.size(), 8u) << version;
        EXPECT_EQ(names.front(), "a") << version;

        ClearFileCache();
        Patch(bytes, 3, 0xfffffff0);
        WriteLoose("root.pfs", bytes);
        EXPECT_FALSE(CVelmoraPackFile().LoadIndex("root.pfs")) << version;
        EXPECT_EQ(ReadEntry("h"), "hhhhhhhh") << version;
    }
}
