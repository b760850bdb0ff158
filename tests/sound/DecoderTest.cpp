// WAVE and Ogg Vorbis decoding against files made by outside tools, compared with the PCM
// those tools decode; the loader registry's name lookup; intro-and-loop pairs.
#include <gtest/gtest.h>

#include "sound/Vorbis.h"
#include "sound/Wave.h"
#include "tests/sound/SoundTestUtil.h"

namespace {
struct CDecodeCase {
    const char* file;
    const char* reference;
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;
};
}

TEST(SoundDecoder, DecodesOutsideFilesExactly)
{
    const CDecodeCase cases[] = {
        {"tone16.wav", "tone16.raw", 44100, 16, 2},
        {"tone8.wav", "tone8.raw", 22050, 8, 1},
        {"stereo.ogg", "stereo.raw", 44100, 16, 2},
        {"mono.ogg", "mono.raw", 22050, 16, 1},
    };
    for (const CDecodeCase& c : cases) {
        SCOPED_TRACE(c.file);
        CSoundPtr sound = LoadSound(SoundFixture(c.file));
        ASSERT_TRUE(sound);
        std::string expected = ReadBytes(SoundFixture(c.reference));
        EXPECT_EQ(sound->GetSampleRate(), c.rate);
        EXPECT_EQ(sound->GetBitsPerSample(), c.bits);
        EXPECT_EQ(sound->GetChannels(), c.channels);
        EXPECT_EQ(sound->GetDataSize(), expected.size());
        EXPECT_EQ(sound->GetLoopPartSize(), 0u);
        EXPECT_TRUE(Drain(*sound) == expected);
        // Rewinding delivers the same data again.
        sound->Rewind();
        EXPECT_TRUE(Drain(*sound, 4096) == expected);
    }
}

TEST(SoundDecoder, NameLookupPrefersOggAndFallsBackOnContent)
{
    // Without extension the Ogg file comes before the WAVE file of the same name.
    CSoundPtr both = LoadSound(SoundFixture("both"));
    ASSERT_TRUE(both);
    EXPECT_TRUE(std::dynamic_pointer_cast<CVorbis>(both));
    // Ogg content under a .wav name loads through the content pass.
    CSoundPtr disguised = LoadSound(SoundFixture("disguised.wav"));
    ASSERT_TRUE(disguised);
    EXPECT_TRUE(std::dynamic_pointer_cast<CVorbis>(disguised));
    // A name with an extension that is not there is not found under any other.
    EXPECT_FALSE(LoadSound(SoundFixture("tone8.ogg")));
    EXPECT_FALSE(LoadSound(SoundFixture("nothing")));
}

TEST(SoundDecoder, LoaderRegistryAddsEachLoaderOnce)
{
    CSoundLoaders loaders(std::make_shared<CFileFactory>());
    auto wave = std::make_shared<CWaveLoader>();
    EXPECT_TRUE(loaders.AddLoader(nullptr));
    EXPECT_FALSE(loaders.AddLoader(wave));
    EXPECT_FALSE(loaders.AddLoader(wave));
    CSoundPtr sound;
    // Only the WAVE loader is registered, so an Ogg file is not found.
    EXPECT_TRUE(loaders.Load(sound, SoundFixture("mono.ogg")));
    EXPECT_FALSE(sound);
    EXPECT_FALSE(loaders.Load(sound, SoundFixture("tone8")));
}

TEST(SoundDecoder, IntroGoesOnWithLoopPartWithoutGap)
{
    struct CPairCase {
        const char* intro;
        std::string introPcm;
        std::string loopPcm;
    };
    const CPairCase cases[] = {
        {"pair_a.wav", ReadBytes(SoundFixture("pair_a.raw")), ReadBytes(SoundFixture("pair_b.raw"))},
        {"bgm_a.ogg", ReadBytes(SoundFixture("bgm_a.raw")), ReadBytes(SoundFixture("bgm_b.raw"))},
    };
    for (const CPairCase& c : cases) {
        SCOPED_TRACE(c.intro);
        CSoundPtr sound = LoadSound(SoundFixture(c.intro));
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->GetDataSize(), c.introPcm.size());
        EXPECT_EQ(sound->GetLoopPartSize(), c.loopPcm.size());
        // One read across the end of the intro returns intro bytes, then loop bytes.
        std::string all = Drain(*sound, 777);
        EXPECT_TRUE(all == c.introPcm + c.loopPcm);
        // From now on the decoder is the loop part: a rewind restarts it, not the intro.
        sound->Rewind();
        EXPECT_TRUE(Drain(*sound) == c.loopPcm);
    }
}

TEST(SoundDecoder, MissingLoopPartEndsAtTheIntro)
{
    CSoundPtr sound = LoadSound(SoundFixture("lonely_a.wav"));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetLoopPartSize(), 0u);
    EXPECT_EQ(Drain(*sound).size(), sound->GetDataSize());
    sound->Rewind();
    EXPECT_EQ(Drain(*sound).size(), sound->GetDataSize());
}
