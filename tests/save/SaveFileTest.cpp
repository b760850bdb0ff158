// The save file container: its header, what a reader refuses, and that a write killed at any
// moment leaves either the old file or the new one, never a torn or empty file.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "save/SaveFile.h"
#include "tests/support/TempFolder.h"

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

CMemory Bytes(const std::string& text)
{
    return CMemory(text.data(), static_cast<uint32_t>(text.size()));
}

std::string BlockOf(const SaveFile::CContents& contents)
{
    return std::string(reinterpret_cast<const char*>(contents.block->GetData()), contents.block->GetSize());
}

}

TEST(SaveFile, WritesHeaderAndBlockAndReadsThemBack)
{
    CTempFolder folder;
    std::string error;
    ASSERT_FALSE(SaveFile::Write(folder / "sub/a.dat", SaveFile::SNAPSHOT, Bytes("payload"), error)) << error;
    EXPECT_EQ(ReadBytes(folder / "sub/a.dat"), std::string("BOWS\xe8\x03\0\0payload", 15));
    SaveFile::CContents contents;
    ASSERT_EQ(SaveFile::Read(folder / "sub/a.dat", contents), SaveFile::READ_OK);
    EXPECT_EQ(contents.kind, 'S');
    EXPECT_EQ(contents.version, 1000);
    EXPECT_EQ(BlockOf(contents), "payload");
    EXPECT_EQ(SaveFile::Read(folder / "none.dat", contents), SaveFile::READ_MISSING);
}

TEST(SaveFile, RefusesShortFilesOtherMagicAndOtherVersions)
{
    struct {
        std::string bytes;
        SaveFile::READ_RESULT result;
    } cases[] = {
        {std::string("BOWG\xe8\x03\0", 7), SaveFile::READ_DAMAGED},
        {std::string("BOXG\xe8\x03\0\0", 8), SaveFile::READ_DAMAGED},
        {std::string("BOWG\x4c\x04\0\0", 8), SaveFile::READ_VERSION},   // 1100
        {std::string("BOWG\xe7\x03\0\0", 8), SaveFile::READ_VERSION},   // 999
        {std::string("BOWG\x4b\x04\0\0", 8), SaveFile::READ_OK},        // 1099
    };
    for (const auto& c : cases) {
        auto memory = std::make_shared<CMemory>(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        SaveFile::CContents contents;
        EXPECT_EQ(SaveFile::Parse(memory, contents), c.result) << c.bytes.size();
    }
}

TEST(SaveFile, AWriteThatCannotFinishKeepsTheOldFile)
{
    CTempFolder folder;
    std::string error;
    ASSERT_FALSE(SaveFile::Write(folder / "a.dat", SaveFile::GLOBAL, Bytes("old"), error));
    folder.Write("a.dat.tmp/x", "");   // a folder in the temporary file's place
    EXPECT_TRUE(SaveFile::Write(folder / "a.dat", SaveFile::GLOBAL, Bytes("new"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadBytes(folder / "a.dat"), std::string("BOWG\xe8\x03\0\0old", 11));
    folder.Write("file", "");   // a file where a folder would have to be made
    EXPECT_TRUE(SaveFile::Write(folder / "file/a.dat", SaveFile::GLOBAL, Bytes("new"), error));
}

// A child writes two large contents in turn as fast as it can and is killed at a random
// moment; the file must then be there and read as one of the two, whole.
TEST(SaveFile, KilledWritesLeaveOldOrNewContent)
{
    CTempFolder folder;
    const std::string path = folder / "slot.dat";
    const std::string contents[2] = {std::string(200000, 'a'), std::string(150000, 'b')};
    std::string error;
    ASSERT_FALSE(SaveFile::Write(path, SaveFile::SNAPSHOT, Bytes(contents[1]), error));
    std::mt19937 random(12345);
    for (int run = 0; run < 100; ++run) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int k = 0;; ++k) SaveFile::Write(path, SaveFile::SNAPSHOT, Bytes(contents[k % 2]), error);
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 8000)(random));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        SaveFile::CContents read;
        ASSERT_EQ(SaveFile::Read(path, read), SaveFile::READ_OK) << "run " << run;
        const std::string block = BlockOf(read);
        ASSERT_TRUE(block == contents[0] || block == contents[1]) << "run " << run << ": " << block.size() << " bytes";
    }
}
