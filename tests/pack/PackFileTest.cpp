// The lookup order of CVelmoraPackFile (loose file, main archive and its volumes, folder
// archives), the missing-path memory, and reads and seeks limited to the entry.
#include "base/Charset.h"
#include "tests/pack/PackTestUtil.h"

using CPackFileTest = CPackTest;

TEST_F(CPackFileTest, LooseFileComesBeforeTheArchiveEntry)
{
    WriteArchive("root.pfs", "pf2", {{"image\\bg.png", "archived"}, {"image\\cg.png", "cg"}});
    WriteLoose("image/bg.png", "loose");

    std::string pack = "?";
    EXPECT_EQ(ReadEntry("image\\bg.png", &pack), "loose");
    EXPECT_EQ(pack, "");
    EXPECT_EQ(ReadEntry("image/cg.png", &pack), "cg");
    EXPECT_EQ(pack, "root.pfs");

    CVelmoraPackFile file;
    ASSERT_FALSE(file.Open("image/cg.png"));
    EXPECT_EQ(file.GetPath(), "image\\cg.png");  // the requested path, not the archive's
}

TEST_F(CPackFileTest, VolumesAreFoundPastGapsAndLaterVolumesWin)
{
    WriteArchive("root.pfs", "pf1", {{"a", "main a"}, {"shared", "from main"}});
    WriteArchive("root.pfs.000", "pf0", {{"b", "volume 0"}, {"shared", "from 000"}});
    WriteArchive("root.pfs.002", "pf3", {{"c", "volume 2"}, {"shared", "from 002"}});

    std::string pack;
    EXPECT_EQ(ReadEntry("a"), "main a");
    EXPECT_EQ(ReadEntry("b"), "volume 0");
    EXPECT_EQ(ReadEntry("c"), "volume 2");
    EXPECT_EQ(ReadEntry("shared", &pack), "from 002");
    EXPECT_EQ(pack, "root.pfs.002");

    std::vector<std::string> names;
    ASSERT_FALSE(CVelmoraPackFile().ListEntries("root.pfs", names));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "shared"}));
}

TEST_F(CPackFileTest, FolderArchivesStandForTheirFolder)
{
    WriteArchive("root.pfs", "pf3", {{"main.iet", "boot"}});
    WriteArchive("bgm.pfs", "pf3", {{"title.ogg", "title music"}});
    WriteArchive("voice", "pf0", {{"ch1\\a.ogg", "voice a"}});  // an archive without extension
    std::filesystem::create_directories("se");
    WriteArchive("se/jingle.pfs", "pf2", {{"x.wav", "jingle"}});

    std::string pack;
    EXPECT_EQ(ReadEntry("bgm\\title.ogg", &pack), "title music");
    EXPECT_EQ(pack, "bgm.pfs");
    EXPECT_EQ(ReadEntry("voice\\ch1\\a.ogg"), "voice a");
    EXPECT_EQ(ReadEntry("se\\jingle\\x.wav", &pack), "jingle");
    EXPECT_EQ(pack, "se\\jingle.pfs");
    EXPECT_EQ(ReadEntry("bgm\\other.ogg"), "<missing>");
    // Folder archives are found on disk in any case, as loose files are.
    EXPECT_EQ(ReadEntry("SE\\Jingle\\x.wav"), "jingle");
    EXPECT_EQ(ReadEntry("Voice\\ch1\\a.ogg"), "voice a");
}

TEST_F(CPackFileTest, MissingPathsWithFoldersAreRememberedUntilTheCacheIsCleared)
{
    WriteArchive("root.pfs", "pf3", {{"main.iet", "boot"}});
    EXPECT_EQ(ReadEntry("voice\\none.ogg"), "<missing>");
    // An archive made afterwards is not searched; a loose file is always tried first.
    WriteArchive("voice.pfs", "pf3", {{"none.ogg", "archived"}});
    EXPECT_EQ(ReadEntry("voice\\none.ogg"), "<missing>");
    ClearFileCache();
    EXPECT_EQ(ReadEntry("voice\\none.ogg"), "archived");
    WriteLoose("voice/none.ogg", "loose");
    EXPECT_EQ(ReadEntry("voice\\none.ogg"), "loose");

    // Names without a folder are not remembered. The second byte of Shift_JIS "\x83\x5c" is
    // "\", yet that name has no folder either.
    for (const char* name : {"none.png", "\x83\x5c.png", "bgm\\none.ogg"}) {
        EXPECT_EQ(ReadEntry(name), "<missing>");
        EXPECT_EQ(CPackCache::Get().IsMissing(name), name[0] == 'b') << name;
    }
    WriteLoose(CCharset::GameToUtf8("\x83\x5c.png"), "loose");
    EXPECT_EQ(ReadEntry("\x83\x5c.png"), "loose");
}

TEST_F(CPackFileTest, ReadsAndSeeksStayInsideTheEntry)
{
    WriteArchive("root.pfs", "pf3", {{"a", "0123456789"}, {"b", "ABCDEFGHIJ"}});
    CVelmoraPackFile file;
    ASSERT_FALSE(file.Open("a"));
    char buffer[64] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 10u);
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    EXPECT_EQ(file.Tell(), 10);
    EXPECT_EQ(file.GetSize(), 10);

    EXPECT_EQ(file.Seek(-4, SEEK_CUR), 0);
    EXPECT_EQ(file.Tell(), 6);
    EXPECT_EQ(file.Seek(100, SEEK_CUR), 0);  // would leave the entry: ignored
    EXPECT_EQ(file.Tell(), 6);
    EXPECT_EQ(file.Seek(-2, SEEK_END), 0);
    EXPECT_EQ(file.Read(buffer, 5), 2u);
    EXPECT_EQ(std::string(buffer, 2), "89");

    // An absolute seek past the entry: no position, and reading gives nothing of entry "b".
    EXPECT_EQ(file.Seek(12, SEEK_SET), 0);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Read(buffer, 5), 0u);

    // A clone with state reads the same entry; Close forgets it.
    CFilePtr clone = file.Clone(true);
    EXPECT_EQ(clone->GetSize(), 10);
    EXPECT_EQ(clone->GetPath(), "a");
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_EQ(file.Close(), -1);
    EXPECT_EQ(file.Clone(true)->GetSize(), -1);
    EXPECT_NE(dynamic_cast<CVelmoraPackFile*>(CVelmoraPackFileFactory().Create().get()), nullptr);
}

TEST_F(CPackFileTest, ArchivesBehindAnExecutablePrefix)
{
    // The archive's start is either in the header field at 28 or in the file's last 4 bytes.
    struct {
        const char* version;
        bool startInLastBytes;
    } cases[] = {{"pf0", false}, {"pf0", true}, {"pf3", false}};
    for (const auto& c : cases) {
        ClearFileCache();
        const uint32_t start = 0x200;
        std::string prefix = "MZ" + std::string(start - 2, '\x90');
        for (int i = 0; i < 4; ++i) prefix[28 + i] = c.startInLastBytes ? 0 : static_cast<char>(start >> (8 * i));
        WriteArchive("game.exe", c.version, {{"script\\main.iet", "boot script"}, {"z", "zz"}}, prefix);
        if (c.startInLastBytes) WriteLoose("tail", ReadLoose("game.exe") + std::string("\x00\x02\x00\x00", 4));
        SetMainArchive(c.startInLastBytes ? "tail" : "game.exe");
        EXPECT_EQ(ReadEntry("script\\main.iet"), "boot script") << c.version << c.startInLastBytes;
        EXPECT_EQ(ReadEntry("z"), "zz") << c.version << c.startInLastBytes;
    }
}

// Entries are read from the archive kept open: many entries read side by side, each at its own
// position (a clone with state shares its original's), and an open entry outlives the cache.
TEST_F(CPackFileTest, OpenEntriesReadSideBySide)
{
    WriteArchive("root.pfs", "pf3", {{"a", "0123456789"}, {"b", "ABCDEFGHIJ"}});
    CVelmoraPackFile a, b;
    ASSERT_FALSE(a.Open("a"));
    ASSERT_FALSE(b.Open("b"));
    CFilePtr twin = a.Clone(true);
    char buffer[4] = {};
    ASSERT_EQ(a.Read(buffer, 3), 3u);
    ASSERT_EQ(b.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "AB");
    ASSERT_EQ(twin->Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "34");
    EXPECT_EQ(a.Tell(), 5);
    ClearFileCache();
    std::filesystem::remove("root.pfs");
    ASSERT_EQ(b.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "CDEF");
}

// Every entry of an archive points to one shared copy of the archive's name: an index of
// millions of entries holds the name once.
TEST_F(CPackFileTest, EntriesShareTheirArchiveName)
{
    WriteArchive("root.pfs", "pf2", {{"a", "1"}, {"b", "2"}});
    WriteArchive("root.pfs.000", "pf0", {{"c", "3"}, {"d", "4"}});
    ASSERT_FALSE(CVelmoraPackFile().LoadIndex("root.pfs"));
    const CPackIndex& index = *CPackCache::Get().FindArchive("root.pfs");
    ASSERT_EQ(index.size(), 4u);
    EXPECT_EQ(index.at("a").packName, index.at("b").packName);
    EXPECT_EQ(index.at("c").packName, index.at("d").packName);
    EXPECT_EQ(*index.at("c").packName, "root.pfs.000");
}
