// The sound manager over fake players: numbering and collection, the layered volume, fades and
// pans run by the tween registry, and calls on numbers that have no sound.
#include <gtest/gtest.h>

#include "display/TweenRegistry.h"
#include "sound/SoundManager.h"

namespace {

class CFakeSound : public ISound {
public:
    bool Open(const CFilePtr&) override { return false; }
    int Read(void*, int) override { return 0; }
    void Rewind() override {}
    uint32_t GetSampleRate() const override { return 44100; }
    uint16_t GetBitsPerSample() const override { return 16; }
    uint16_t GetChannels() const override { return 2; }
    uint32_t GetDataSize() const override { return 0; }
    uint32_t GetLoopPartSize() override { return 0; }
};

// Records what the manager asks of it.
class CFakePlayer : public ISoundPlayer {
public:
    // Records the whole-buffer flag; returning failOpen makes the open fail when it is set,
    // because false means success here.
    bool Open(const CSoundPtr&, bool whole) override { wholeInBuffer = whole; return failOpen; }
    void Close() override {}
    // A sound that plays once ends at its first update.
    void Update() override
    {
        ++updates;
        // Only a sound played once ends here; a looping sound keeps its state through every
        // update.
        if (state != PLAYING_ONCE) return;
        state = STOPPED;
        if (finish) finish();
    }
    // Play always reports success (false) and only records whether it loops.
    bool Play(bool loop) override { state = loop ? LOOPING : PLAYING_ONCE; return false; }
    void Stop() override { state = STOPPED; }
    int GetState() const override { return state; }
    int GetVolume() const override { return volume; }
    int GetPan() const override { return pan; }
    std::function<void()> GetFinishCallback() const override { return finish; }
    void SetVolume(int v) override { volume = v; }
    void SetPan(int p) override { pan = p; }
    void SetFinishCallback(std::function<void()> f) override { finish = std::move(f); }
    void ClearFinishCallback() override { finish = nullptr; }

    bool failOpen = false;
    bool wholeInBuffer = false;
    // Volume starts at 1000, the full level on the manager's scale of thousandths.
    int state = STOPPED, volume = 1000, pan = 0, updates = 0;
    std::function<void()> finish;
};

class CFakeFactory : public ISoundPlayerFactory {
public:
    CSoundPlayerPtr Create() override
    {
        auto player = std::make_shared<CFakePlayer>();
        // The flag is copied when the player is made, so changing factory->failOpen affects only
        // players created afterwards.
        player->failOpen = failOpen;
        made.push_back(player);
        return player;
    }
    bool failOpen = false;
    std::vector<std::shared_ptr<CFakePlayer>> made;
};

// Knows one file, "bgm".
class CFakeLoaders : public CSoundLoaders {
public:
    CFakeLoaders() : CSoundLoaders(nullptr) {}
    bool Load(CSoundPtr& sound, const std::string& name) override
    {
        // Any other name reports failure (true) and leaves `sound` untouched.
        if (name != "bgm") return true;
        sound = std::make_shared<CFakeSound>();
        return false;
    }
};

class SoundManagerTest : public ::testing::Test {
protected:
    // The tween registry is reached through free functions and is not owned by the fixture, so it
    // is cleared here to keep one test's tweens from running in the next.
    ~SoundManagerTest() override { DeleteAllTweens(); }
    // at() throws if fewer players than k + 1 were made, which fails the test instead of reading
    // past the end.
    CFakePlayer& Player(size_t k) { return *factory->made.at(k); }
    // Advances the tween registry to `ms` (the first update starts new tweens).
    void At(uint32_t ms) { UpdateTweens(ms); }

    std::shared_ptr<CFakeFactory> factory = std::make_shared<CFakeFactory>();
    // Declared after `factory`, so the factory exists when the manager is constructed with it.
    CSoundManager manager{factory, std::make_shared<CFakeLoaders>()};
};

TEST_F(SoundManagerTest, NumbersAreNeverReusedAndStoppedSoundsAreCollectedByCreate)
{
    // An unknown file gives 0, the number that never names a sound; real numbers start at 1.
    EXPECT_EQ(manager.Create("missing", false), 0);
    const int first = manager.Create("bgm", true);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(Player(0).wholeInBuffer);
    // Never played, so the next Create collects it.
    const int second = manager.Create("bgm", false);
    EXPECT_EQ(second, 2);
    // -1 is what the manager reports for a number with no sound, here the collected first one.
    EXPECT_EQ(manager.GetVolume(first), -1);
    EXPECT_FALSE(manager.Play(second, 0, true));
    EXPECT_EQ(manager.IsPlaying(second), 2);
    EXPECT_EQ(manager.Create("bgm", false), 3);
    EXPECT_EQ(manager.IsPlaying(second), 2);   // a playing sound stays

    factory->failOpen = true;
    // A player that fails to open gives 0, even though the loader found the file.
    EXPECT_EQ(manager.Create("bgm", false), 0);
}

TEST_F(SoundManagerTest, NumbersWithoutSoundAreHarmless)
{
    // Play on an unknown number reports failure (true) instead of doing nothing silently.
    EXPECT_TRUE(manager.Play(7, 0, false));
    EXPECT_EQ(manager.IsPlaying(7), 0);
    EXPECT_EQ(manager.GetVolume(7), -1);
    manager.Stop(7, 100);
    manager.SetVolume(7, 0, 10, 100);
    manager.SetPan(7, 10, 100);
    // None of the timed calls above may leave a tween behind for a missing sound.
    EXPECT_EQ(CountTweens(), 0u);
}

TEST_F(SoundManagerTest, VolumeIsMasterTimesEveryFactorRounded)
{
    struct {
        int master, gain, channel, expected;
    } cases[] = {
        {500, 500, 1000, 250}, {1000, 333, 1000, 333}, {999, 999, 999, 997}, {1000, 1, 500, 1}, {0, 1000, 1000, 0},
        {1000, 3, 500, 2},     // 1.5 rounds up
    };
    // Each case gives master × gain/1000 × channel/1000, rounded: 999 × 0.999 × 0.999 = 997.003
    // becomes 997, and 1000 × 0.003 × 0.5 = 1.5 becomes 2.
    const int n = manager.Create("bgm", false);
    for (const auto& c : cases) {
        manager.SetVolume(n, CSoundManager::GAIN, c.gain);
        manager.SetVolume(n, CSoundManager::CHANNEL_GAIN, c.channel);
        manager.SetMasterVolume(c.master);
        EXPECT_EQ(Player(0).volume, c.expected) << c.master << " " << c.gain << " " << c.channel;
    }
    EXPECT_EQ(manager.GetVolume(n, CSoundManager::FADE), 1000);   // never set
}

TEST_F(SoundManagerTest, FadeInRisesLinearlyAndFadeOutStopsAtTheEnd)
{
    const int n = manager.Create("bgm", false);
    manager.SetMasterVolume(500);
    ASSERT_FALSE(manager.Play(n, 1000, true));
    // A fade-in sets the player to silence before any tween update has run.
    EXPECT_EQ(Player(0).volume, 0);
    // The first update only starts the fade, so at 250 ms it is a quarter done: fade 250, and 250
    // × master 500 / 1000 gives 125.
    At(0);
    At(250);
    EXPECT_EQ(manager.GetVolume(n, CSoundManager::FADE), 250);
    EXPECT_EQ(Player(0).volume, 125);
    At(1000);
    // One update past the end finishes the fade at full volume and removes its tween.
    At(1001);
    EXPECT_EQ(Player(0).volume, 500);
    EXPECT_EQ(CountTweens(), 0u);

    // The fade-out starts at 2000, so at 2200 it is halfway (500) and the sound is still playing.
    manager.Stop(n, 400);
    At(2000);
    At(2200);
    EXPECT_EQ(manager.GetVolume(n, CSoundManager::FADE), 500);
    EXPECT_EQ(manager.IsPlaying(n), 2);
    At(2400);
    EXPECT_EQ(manager.IsPlaying(n), 0);
    EXPECT_EQ(manager.GetVolume(n, CSoundManager::FADE), 0);   // stays until the next Create
}

TEST_F(SoundManagerTest, StopWithoutTimeRemovesAtOnceAndCancelsTweens)
{
    const int n = manager.Create("bgm", false);
    manager.Play(n, 1000, false);
    // The pan tween is still running when the sound is stopped below.
    manager.SetPan(n, -1000, 1000);
    At(0);
    At(100);
    // Stopping with no time drops the sound at once and cancels its fade and pan tweens, so the
    // pan stays frozen at its value here.
    manager.Stop(n, 0);
    EXPECT_EQ(manager.GetVolume(n), -1);
    const int panAfterStop = Player(0).pan;
    At(500);
    EXPECT_EQ(Player(0).pan, panAfterStop);
    EXPECT_EQ(CountTweens(), 0u);
}

TEST_F(SoundManagerTest, PanAndGainTweenFromTheirCurrentValues)
{
    const int n = manager.Create("bgm", false);
    // Without a time the pan is set at once, so the 400 ms tween starts from 200 and is at 400
    // halfway.
    manager.SetPan(n, 200);
    manager.SetPan(n, 600, 400);
    manager.SetVolume(n, CSoundManager::GAIN, 600);
    // The gain tween runs from 600 to 200, so halfway it gives volume 400, with master and channel
    // at their default of 1000.
    manager.SetVolume(n, CSoundManager::GAIN, 200, 400);
    At(0);
    At(200);
    EXPECT_EQ(Player(0).pan, 400);
    EXPECT_EQ(Player(0).volume, 400);
    // A new change of the same key replaces the running tween.
    manager.SetVolume(n, CSoundManager::GAIN, 1000);
    At(400);
    EXPECT_EQ(Player(0).volume, 1000);
    EXPECT_EQ(Player(0).pan, 600);
}

TEST_F(SoundManagerTest, FinishCallbackMayStopItsOwnSoundDuringUpdate)
{
    const int n = manager.Create("bgm", false);
    manager.Play(n, 0, false);
    bool ran = false;
    // The callback stops its own sound while the player is running it inside Update.
    manager.SetFinishCallback(n, [&] {
        ran = true;
        manager.Stop(n, 0);
    });
    manager.Update();
    // Only one update reached the player, and the sound was removed from inside that update.
    EXPECT_EQ(Player(0).updates, 1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(manager.GetVolume(n), -1);
    manager.Update();   // nothing left to update, nothing dangling
}

}
