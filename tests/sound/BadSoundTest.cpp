// Hand-built WAVE layouts (extra chunks, long fmt bodies) and broken input: truncated and
// absurd headers, foreign formats, empty files, damaged Ogg pages. Nothing may crash; what
// cannot be decoded fails to load, and a truncated body plays what is there.
#include <gtest/gtest.h>

#include "sound/Wave.h"
#include "tests/sound/SoundTestUtil.h"
#include "tests/support/TempFolder.h"

namespace {
std::string Le32(uint32_t v)
{
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

std::string Chunk(const std::string& id, const std::string& body, uint32_t claimed = UINT32_MAX)
{
    std::string out = id + Le32(claimed == UINT32_MAX ? static_cast<uint32_t>(body.size()) : claimed) + body;
    if (body.size() % 2 && claimed == UINT32_MAX) out += '\0';
    return out;
}

// A fmt body: tag, channels, rate, bytes per second, block alignment, bits, then `extra`.
std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& extra = {},
                   int bytesPerSecondError = 0)
{
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    std::string body = std::string{char(tag), char(tag >> 8), char(channels), 0} + Le32(rate) +
                       Le32(rate * align + bytesPerSecondError) + std::string{char(align), 0, char(bits), 0};
    return body + extra;
}

std::string Riff(const std::string& chunks)
{
    return "RIFF" + Le32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

const std::string pcm = "\x01\x02\x03\x04\x05\x06\x07\x08";
}

TEST(BadSound, WaveChunkLayouts)
{
    struct CCase {
        const char* name;
        std::string bytes;
        int dataSize;  // -1: the file must not load
    };
    const std::string fmt = Chunk("fmt ", Format(1, 2, 44100, 16));
    const CCase cases[] = {
        {"plain", Riff(fmt + Chunk("data", pcm)), 8},
        {"extra chunks around fmt, odd-sized one padded",
         Riff(Chunk("LIST", "abc") + Chunk("fmt ", Format(1, 2, 44100, 16, std::string("\0\0xy", 4))) + Chunk("fact", "1234") +
              Chunk("data", pcm)),
         8},
        {"data shorter than claimed plays what is there", Riff(fmt + Chunk("data", pcm, 1000000)), 8},
        {"half a sample frame at the end is dropped", Riff(fmt + Chunk("data", pcm + "\x09\x0a")), 8},
        {"empty data", Riff(fmt + Chunk("data", "")), 0},
        {"absurd chunk size before fmt", Riff(Chunk("LIST", "", 0xFFFFFFF0u) + fmt + Chunk("data", pcm)), -1},
        {"fmt body too short", Riff(Chunk("fmt ", Format(1, 2, 44100, 16).substr(0, 12)) + Chunk("data", pcm)), -1},
        {"no data chunk", Riff(fmt), -1},
        {"no fmt chunk", Riff(Chunk("data", pcm)), -1},
        {"floating point", Riff(Chunk("fmt ", Format(3, 2, 44100, 32)) + Chunk("data", pcm)), -1},
        {"24 bits", Riff(Chunk("fmt ", Format(1, 2, 44100, 24)) + Chunk("data", pcm)), -1},
        {"three channels", Riff(Chunk("fmt ", Format(1, 3, 44100, 16)) + Chunk("data", pcm)), -1},
        {"inconsistent rate", Riff(Chunk("fmt ", Format(1, 2, 44100, 16, "", 2)) + Chunk("data", pcm)), -1},
        {"truncated header", Riff(fmt).substr(0, 30), -1},
        {"not RIFF", "RIFX" + Riff(fmt + Chunk("data", pcm)).substr(4), -1},
        {"empty file", "", -1},
    };
    CTempFolder folder;
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write("case.wav", c.bytes);
        CSoundPtr sound = LoadSound(folder / "case.wav");
        if (c.dataSize < 0) {
            EXPECT_FALSE(sound);
            continue;
        }
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->GetDataSize(), static_cast<uint32_t>(c.dataSize));
        EXPECT_EQ(Drain(*sound), pcm.substr(0, c.dataSize));
    }
}

TEST(BadSound, OutsideFilesInFormatsWeDoNotPlay)
{
    for (const char* name : {"float.wav", "six.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadSound(SoundFixture(name)));
    }
}

TEST(BadSound, DamagedOggPlaysWhatDecodes)
{
    CTempFolder folder;
    // pages.ogg has its headers, then four audio pages (the second from byte 7568 to 11789).
    std::string pages = ReadBytes(SoundFixture("pages.ogg"));
    ASSERT_EQ(pages.compare(7568, 4, "OggS"), 0);
    CSoundPtr whole = LoadSound(SoundFixture("pages.ogg"));
    ASSERT_TRUE(whole);
    size_t full = Drain(*whole).size();
    ASSERT_EQ(full, whole->GetDataSize());

    // Damage in the second audio page: the headers still load, the page is lost, and decoding
    // goes on with the pages after it.
    std::string damaged = pages;
    for (size_t i = 9000; i < 9064; ++i) damaged[i] = static_cast<char>(~damaged[i]);
    folder.Write("damaged.ogg", damaged);
    CSoundPtr sound = LoadSound(folder / "damaged.ogg");
    ASSERT_TRUE(sound);
    size_t decoded = Drain(*sound).size();
    EXPECT_GT(decoded, full / 2);
    EXPECT_LT(decoded, full);

    std::string good = ReadBytes(SoundFixture("stereo.ogg"));
    // Damaged headers, a file cut short in its headers and an empty file do not load.
    std::string header = good;
    header[40] = static_cast<char>(~header[40]);
    folder.Write("header.ogg", header);
    folder.Write("cut.ogg", good.substr(0, 100));
    folder.Write("empty.ogg", "");
    for (const char* name : {"header.ogg", "cut.ogg", "empty.ogg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadSound(folder / name));
    }
}

TEST(BadSound, DecodersReadNothingBeforeOpening)
{
    CWave wave;
    CVorbis vorbis;
    char out[16];
    EXPECT_EQ(wave.Read(out, sizeof out), 0);
    EXPECT_EQ(vorbis.Read(out, sizeof out), -1);
    EXPECT_EQ(wave.GetLoopPartSize(), 0u);
    EXPECT_TRUE(wave.Open(nullptr));
}
