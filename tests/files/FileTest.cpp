// Loose files: reading, seeking, sizes, shared clones, the case-insensitive name lookup and
// file creation with missing folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>

#include "base/Charset.h"
#include "files/File.h"
#include "files/FileFactory.h"
#include "files/FileSystem.h"
#include "files/NativePath.h"
#include "tests/support/TempFolder.h"

TEST(File, ReadSeekTellAndSizeKeepsPosition)
{
    CTempFolder game;
    game.Write("data.bin", "0123456789");
    CCurrentFolder here(game.Path());
    CFilePtr file = CFileFactory().Create();
    ASSERT_FALSE(file->Open("data.bin"));
    EXPECT_EQ(file->GetPath(), "data.bin");
    char buffer[4] = {};
    EXPECT_EQ(file->Seek(3, SEEK_SET), 0);
    EXPECT_EQ(file->GetSize(), 10);
    EXPECT_EQ(file->Tell(), 3);
    EXPECT_EQ(file->Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "3456");
    EXPECT_EQ(file->Read(buffer, 4), 3u);   // only three bytes were left
    EXPECT_EQ(file->Close(), 0);
    EXPECT_EQ(file->GetPath(), "");
}

TEST(File, ClosedFileReportsFailureEverywhere)
{
    CFile file;
    char byte;
    EXPECT_TRUE(file.Open("no-such-file.bin"));
    EXPECT_EQ(file.Read(&byte, 1), 0u);
    EXPECT_EQ(file.Seek(0, SEEK_SET), -1);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_EQ(file.Close(), -1);
}

TEST(File, CloneWithStateSharesTheStreamAndClosesItOnce)
{
    CTempFolder game;
    game.Write("a.txt", "abcdef");
    CCurrentFolder here(game.Path());
    CFile file;
    ASSERT_FALSE(file.Open("a.txt"));
    CFilePtr twin = file.Clone(true);
    CFilePtr fresh = file.Clone(false);
    char c;
    file.Read(&c, 1);
    EXPECT_EQ(twin->Tell(), 1);          // one stream, one position
    EXPECT_EQ(twin->GetPath(), "a.txt");
    EXPECT_FALSE(fresh->IsOpen());
    file.Close();
    EXPECT_EQ(twin->Read(&c, 1), 1u);    // still open for the twin
    EXPECT_EQ(c, 'b');
}

TEST(File, NamesMatchCaseInsensitivelyPerComponent)
{
    CTempFolder game;
    game.Write("bg/sky.png", "sky");
    game.Write("BGM/Title.ogg", "title");
    CCurrentFolder here(game.Path());
    const char* requests[] = {"BG\\Sky.PNG", "bg/SKY.png", "bgm\\title.OGG", "./Bg\\sky.png"};
    for (const char* request : requests) {
        SCOPED_TRACE(request);
        CFile file;
        EXPECT_FALSE(file.Open(request));
    }
    CFile missing;
    EXPECT_TRUE(missing.Open("bg\\cloud.png"));
    EXPECT_TRUE(missing.Open("bg"));   // folders are not files
}

TEST(File, ShiftJisNamesReachUtf8Files)
{
    CTempFolder game;
    game.Write("画像/背景.png", "x");
    CCurrentFolder here(game.Path());
    CCharset::SetGameMode(CCharset::SHIFT_JIS);
    CFile file;
    EXPECT_FALSE(file.Open(CCharset::Utf8ToGame("画像\\背景.png").c_str()));
}

TEST(FileSystem, CreateFileForWriteMakesFoldersAndReportsFailure)
{
    CTempFolder game;
    CCurrentFolder here(game.Path());
    FILE* stream = nullptr;
    ASSERT_FALSE(CreateFileForWrite("save\\deep/er\\slot.dat", &stream));
    ASSERT_NE(stream, nullptr);
    std::fputs("data", stream);
    std::fclose(stream);
    CFile file;
    ASSERT_FALSE(file.Open("save\\deep\\er\\slot.dat"));
    EXPECT_EQ(file.GetSize(), 4);

    game.Write("blocker", "a file where a folder should be");
    EXPECT_TRUE(CreateFileForWrite("blocker\\x.dat"));
    EXPECT_FALSE(DeleteFileAt("save\\deep\\er\\slot.dat"));
    EXPECT_TRUE(file.Open("save\\deep\\er\\slot.dat"));
}

// Names that scripts give for files in the save folder must stay inside it.
TEST(FileSystem, LeavesFolderTellsPathsThatReachOut)
{
    const std::pair<const char*, bool> cases[] = {
        {"shot", false}, {"shots\\a.png", false}, {"a/b/c.png", false}, {"a\\..b\\c", false}, {"..x", false},
        {"..", true}, {"..\\shot", true}, {"a\\..\\..\\shot", true}, {"a/../b", true}, {"\\etc\\x", true},
        {"/tmp/x", true},
    };
    for (const auto& [path, leaves] : cases) EXPECT_EQ(LeavesFolder(path), leaves) << path;
}

// Game data is regular files: a FIFO, a device or a folder is refused at once, for reading and
// for writing, instead of blocking the engine or swallowing a save file.
TEST(File, OnlyRegularFilesOpen)
{
    CTempFolder game;
    CCurrentFolder here(game.Path());
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    std::filesystem::create_directories("folder");
    alarm(30);   // a blocking open would otherwise hang the test run
    for (const char* name : {"fifo", "/dev/zero", "/dev/null", "folder", "FIFO"}) {
        SCOPED_TRACE(name);
        CFile file;
        EXPECT_TRUE(file.Open(name));
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_TRUE(CreateFileForWrite("fifo"));
    EXPECT_TRUE(CreateFileForWrite("folder"));
    alarm(0);
}

// Listings behind the case-insensitive lookup are kept, yet a file made after a lookup is found
// in any spelling on the next one, in a folder changed just now and in one unchanged for long.
TEST(File, CaseInsensitiveLookupSeesFilesMadeLater)
{
    for (bool oldFolder : {false, true}) {
        SCOPED_TRACE(oldFolder ? "old folder" : "fresh folder");
        CTempFolder game;
        game.Write("bg/sky.png", "sky");
        CCurrentFolder here(game.Path());
        if (oldFolder) {
            const timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, "bg", hourAgo, 0), 0);
            ASSERT_EQ(utimensat(AT_FDCWD, ".", hourAgo, 0), 0);
        }
        CFile file;
        EXPECT_FALSE(file.Open("BG\\SKY.PNG"));
        EXPECT_TRUE(file.Open("BG\\CLOUD.PNG"));
        EXPECT_TRUE(file.Open("SE\\CLICK.WAV"));
        game.Write("bg/Cloud.png", "cloud");
        game.Write("se/click.wav", "click");
        EXPECT_FALSE(file.Open("BG\\CLOUD.PNG"));
        EXPECT_FALSE(file.Open("SE\\CLICK.WAV"));
        std::filesystem::remove("bg/sky.png");
        EXPECT_TRUE(file.Open("BG\\SKY.PNG"));
    }
}
