// Chunk growth, own chunks, appending and bounded reads of the byte stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/BinaryStream.h"

namespace {
std::string Content(CBinaryStream& stream)
{
    CMemoryPtr buffer = stream.GetBuffer();
    // An empty stream's buffer is null, as the last read test shows, so this gives an empty
    // string.
    return buffer ? std::string(reinterpret_cast<char*>(buffer->GetData()), buffer->GetSize()) : std::string();
}
}

TEST(BinaryStream, OneByteWritesDoubleTheChunksAndKeepEveryByte)
{
    CBinaryStream stream;
    std::string expected;
    // 3172 one-byte writes fill a 1024 chunk, then a 2048 one, and put the last 100 into a new
    // chunk of 4096.
    for (int i = 0; i < 1024 + 2048 + 100; ++i) {
        char c = static_cast<char>(i * 7);
        stream.Write(&c, 1);
        expected += c;
    }
    std::vector<uint32_t> sizes;
    for (const CMemoryPtr& chunk : stream.GetChunks()) sizes.push_back(chunk->GetSize());
    EXPECT_EQ(sizes, (std::vector<uint32_t>{1024, 2048, 4096}));
    EXPECT_EQ(stream.GetPosition(), expected.size());
    EXPECT_EQ(Content(stream), expected);
}

TEST(BinaryStream, LargeWriteGetsAChunkOfItsSizeAndSpillsAcrossChunks)
{
    CBinaryStream stream;
    stream.Write(std::string(1000, 'a').data(), 1000);
    stream.Write(std::string(5000, 'b').data(), 5000);   // 24 fill the first chunk, the rest spills
    std::vector<uint32_t> sizes;
    for (const CMemoryPtr& chunk : stream.GetChunks()) sizes.push_back(chunk->GetSize());
    // The second chunk is 4976, the size of what remained, instead of a doubled 2048.
    EXPECT_EQ(sizes, (std::vector<uint32_t>{1024, 4976}));
    EXPECT_EQ(Content(stream), std::string(1000, 'a') + std::string(5000, 'b'));
}

TEST(BinaryStream, OwnChunkDoesNotReceiveLaterWrites)
{
    CBinaryStream stream;
    stream.Write("ab", 2);
    // The third argument puts these bytes in a chunk of their own; "cd" follows that chunk rather
    // than filling space left in the first.
    stream.Write("OWN", 3, true);
    stream.Write("cd", 2);
    EXPECT_EQ(Content(stream), "abOWNcd");
    EXPECT_EQ(stream.GetPosition(), 7u);
}

TEST(BinaryStream, ShortReadLeavesDestinationAndPosition)
{
    CBinaryStream stream;
    stream.SetBuffer(std::make_shared<CMemory>("\x01\x02\x03\x04\x05", 5));
    char two[2];
    // Read returns false on success; two of the five bytes are consumed.
    EXPECT_FALSE(stream.Read(two, 2));
    EXPECT_EQ(stream.GetPosition(), 2u);
    char four[4] = {'x', 'x', 'x', 'x'};
    // Three bytes remain, so asking for four fails and leaves both the destination and the
    // position as they were.
    EXPECT_TRUE(stream.Read(four, 4));   // only 3 left
    EXPECT_EQ(std::string(four, 4), "xxxx");
    EXPECT_EQ(stream.GetPosition(), 2u);
    EXPECT_FALSE(stream.Read(four, 3));
    EXPECT_EQ(std::string(four, 3), "\x03\x04\x05");
    CBinaryStream empty;
    EXPECT_TRUE(empty.Read(four, 1));
    EXPECT_EQ(empty.GetBuffer(), nullptr);
}

TEST(BinaryStream, AppendMovesChunksToEitherEnd)
{
    CBinaryStream a, b, c;
    a.Write("middle", 6);
    b.Write("front-", 6);
    c.Write("-back", 5);
    // true puts b's chunks before a's content and false puts c's after it, leaving b and c without
    // chunks; the position becomes 6 + 6 + 5 = 17.
    a.Append(b, true);
    a.Append(c, false);
    EXPECT_EQ(a.GetPosition(), 17u);
    EXPECT_TRUE(b.GetChunks().empty());
    a.Write("!", 1);   // goes after the appended chunks, not into a shrunk one
    EXPECT_EQ(Content(a), "front-middle-back!");

    CBinaryStream empty, d;
    d.Write("d", 1);
    empty.Append(d);   // nothing happens when either side is empty
    EXPECT_TRUE(empty.GetChunks().empty());
    EXPECT_EQ(Content(d), "d");
}
