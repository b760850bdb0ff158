// Sounds packed in an archive: found by name without extension, decoded through the archive's
// file objects, and an intro's loop part found in the archive as well.
#include "files/pack/VelmoraPackFile.h"
#include "tests/pack/PackTestUtil.h"
#include "tests/sound/SoundTestUtil.h"

using CArchiveSoundTest = CPackTest;

TEST_F(CArchiveSoundTest, SoundsDecodeFromTheArchive)
{
    WriteArchive("root.pfs", "pf2",
                 {{"bgm\\song_a.ogg", ReadBytes(SoundFixture("bgm_a.ogg"))},
                  {"bgm\\song_b.ogg", ReadBytes(SoundFixture("bgm_b.ogg"))},
                  {"se\\hit.wav", ReadBytes(SoundFixture("tone8.wav"))}});
    auto loaders = CSoundLoaders::CreateDefault(std::make_shared<CVelmoraPackFileFactory>());
    std::string intro = ReadBytes(SoundFixture("bgm_a.raw"));
    std::string loop = ReadBytes(SoundFixture("bgm_b.raw"));

    CSoundPtr song;
    ASSERT_FALSE(loaders->Load(song, "bgm\\song_a"));
    EXPECT_EQ(song->GetLoopPartSize(), loop.size());
    EXPECT_TRUE(Drain(*song) == intro + loop);

    CSoundPtr hit;
    ASSERT_FALSE(loaders->Load(hit, "se/hit"));
    EXPECT_EQ(Drain(*hit), ReadBytes(SoundFixture("tone8.raw")));
    EXPECT_TRUE(loaders->Load(hit, "se\\miss"));
}
