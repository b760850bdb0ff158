// The sound record the sound tags keep for a save: what each tag leaves in it, that a load's
// replay leaves it alone, and that it comes back whole from its serialized block.
#include <gtest/gtest.h>

#include <cstring>

#include "save/Serializer.h"
#include "script/core/MessageState.h"
#include "sound/Mixer.h"
#include "sound/SoundPlayer.h"
#include "tests/core/CoreHarness.h"
#include "tests/sound/SoundTestUtil.h"

namespace {

std::string Describe(const CScriptBlock& block)
{
    std::string text = block.GetName();
    for (const auto& [key, value] : block.GetAttributes()) text += " " + key + "=" + value;
    return text;
}

std::vector<std::string> ReplayTags(const CSoundRecord& record)
{
    std::vector<std::string> tags;
    record.ForEachReplayTag([&tags](const CScriptBlock& block) { tags.push_back(Describe(block)); });
    return tags;
}

struct CSoundGame {
    explicit CSoundGame(const std::string& script)
        : harness({{"main.iet", script}, {"tone.wav", ReadBytes(SoundFixture("tone16.wav"))}}, 1, 1,
                  [this](CVelmora& core) { core.CreateSound(std::make_shared<CSoundPlayerFactory>(mixer)); })
    {
    }
    CSoundRecord& Record() { return harness.core.GetSoundRecord(); }
    void Run(CScriptBlock block, bool restoring = false) { harness.core.ExecuteTag(block, restoring); }
    std::shared_ptr<CMixer> mixer = std::make_shared<CMixer>();
    CCoreHarness harness;
};

std::vector<CScriptBlock> PageTags(CSoundGame& game, const std::string& layer)
{
    const auto& pages = game.harness.core.GetMessageState().pages;
    auto found = pages.find(layer);
    return found == pages.end() ? std::vector<CScriptBlock>{} : found->second.tags;
}

TEST(SoundRecord, TagsKeepWhatALoadMustRestart)
{
    CSoundGame game("[splay file=tone gain=800]\n[sfade gain=500]\n[span pan=-200]\n"
                    "[seplay id=a file=tone loop=1]\n[sepan id=a pan=300]\n[sefade id=a gain=700 time=100]\n"
                    "[seplay id=b file=tone]\n[seplay id=c file=tone loop=1]\n[sestop id=c]\n"
                    "[voice id=v file=tone]\n[/voice]\n[chgmsg id=side]\n[voice file=tone]\n"
                    "[wait time=100]\n");
    ASSERT_TRUE(game.harness.started);
    game.harness.Step();
    CSoundRecord& record = game.Record();
    // Later gains and pans replace the values the tags started with; a channel played once
    // is known with an empty tag, which brings nothing back.
    EXPECT_EQ(ReplayTags(record), (std::vector<std::string>{"splay file=tone gain=500 pan=-200",
                                                            "seplay file=tone gain=700 id=a loop=1 pan=300"}));
    EXPECT_EQ(record.GetEffectTags().size(), 4u) << "a, b, v and the voice without id";
    EXPECT_EQ(record.GetEffectTags().count("c"), 0u);
    // Voice tags stand in their message layer's page record, where the text they voice goes too.
    std::vector<std::string> page;
    for (const CScriptBlock& block : PageTags(game, "")) page.push_back(Describe(block));
    EXPECT_EQ(page, (std::vector<std::string>{"voice file=tone id=v", "/voice"}));
    EXPECT_EQ(PageTags(game, "side").size(), 1u);

    // Music played once, then stopped music, leave nothing to restart.
    game.Run({"splay", {{"file", "tone"}, {"loop", "0"}}, 0});
    EXPECT_FALSE(record.IsMusicActive());
    game.Run({"splay", {{"file", "tone"}}, 0});
    EXPECT_TRUE(record.IsMusicActive());
    game.Run({"sstop", 0});
    EXPECT_FALSE(record.IsMusicActive());
}

TEST(SoundRecord, ReplayDuringALoadChangesNothing)
{
    CSoundGame game("[splay file=tone]\n[seplay id=a file=tone loop=1]\n[wait time=100]\n");
    ASSERT_TRUE(game.harness.started);
    game.harness.Step();
    const std::vector<std::string> before = ReplayTags(game.Record());
    const CScriptBlock replayed[] = {
        {"splay", {{"file", "tone"}, {"loop", "0"}}, 0}, {"sfade", {{"gain", "1"}}, 0}, {"span", {{"pan", "9"}}, 0},
        {"sstop", 0}, {"seplay", {{"id", "x"}, {"file", "tone"}, {"loop", "1"}}, 0}, {"sestop", {{"id", "a"}}, 0},
        {"voice", {{"id", "v"}, {"file", "tone"}}, 0}, {"/voice", 0},
    };
    for (const CScriptBlock& block : replayed) game.Run(block, true);
    EXPECT_EQ(ReplayTags(game.Record()), before);
    EXPECT_EQ(game.Record().GetEffectTags().size(), 1u);
    EXPECT_TRUE(PageTags(game, "").empty());
    // A voice is brought back by its page record, never by the replay of its tag.
    game.Run({"var", {{"name", "i"}, {"system", "get_sound_info"}, {"id", "v"}}, 0});
    EXPECT_EQ(game.harness.Var("i.playing"), "0");
}

TEST(SoundRecord, SerializedBlockRestoresTheRecord)
{
    for (bool musicActive : {true, false}) {
        CSoundRecord record;
        record.StartMusic(CScriptBlock("sxfade", {{"file", "bgm"}, {"time", "500"}}, 7), true);
        if (!musicActive) record.StopMusic();
        record.StartEffect("rain", CScriptBlock("seplay", {{"id", "rain"}, {"file", "rain"}, {"loop", "1"}}, 3), true);
        record.StartEffect("door", CScriptBlock("seplay", {{"id", "door"}, {"file", "door"}}, 4), false);
        CSerializer writer;
        record.Serialize(writer);
        CMemoryPtr block = writer.GetBlock();

        CSoundRecord restored;
        CSerializer reader;
        reader.SetBlock(block);
        restored.Deserialize(reader);
        EXPECT_EQ(ReplayTags(restored), ReplayTags(record)) << musicActive;
        EXPECT_EQ(restored.IsMusicActive(), musicActive);
        ASSERT_EQ(restored.GetEffectTags().size(), 2u);
        EXPECT_EQ(restored.GetEffectTags().at("rain").GetLine(), 3);
        EXPECT_TRUE(restored.GetEffectTags().at("door").GetName().empty());
        // Silent music keeps no tag in the block: only the effect tags and the flag.
        uint32_t keys = 0;
        std::memcpy(&keys, block->GetData(), 4);
        EXPECT_EQ(keys, musicActive ? 3u : 2u);
    }
}

}
