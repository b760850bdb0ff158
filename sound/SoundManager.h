// CSoundManager: a set of numbered sounds, each a player with layered volume factors, whose
// fades, gain changes and pans run as integer tweens of the tween registry, under one master
// volume.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sound/ISoundPlayer.h"
#include "sound/SoundLoaders.h"

class CSoundManager {
public:
    // Factor keys: the fade envelope, the gain scripts set, the per-channel effect gain.
    enum FACTOR { FADE = -1, GAIN = 0, CHANNEL_GAIN = 1 };

    CSoundManager(std::shared_ptr<ISoundPlayerFactory> playerFactory, std::shared_ptr<CSoundLoaders> loaders);
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // A new sound number, or 0 when the file cannot be loaded or the player cannot be opened.
    // Sounds that no longer play are collected first.
    int Create(const std::string& name, bool wholeInBuffer);
    // True on failure (no such sound, or the player refused).
    bool Play(int n, int fadeInTime, bool loop);
    // Without a fade-out time the sound is removed at once.
    void Stop(int n, int fadeOutTime);
    // The player's state (0, 1 playing once, 2 looping); 0 for no such sound.
    int IsPlaying(int n) const;
    // Whether any of the sounds plays.
    bool IsAnyPlaying() const;
    // The factor under the key: 1000 when never set, -1 for no such sound.
    int GetVolume(int n, int key = GAIN) const;
    void SetVolume(int n, int key, int value, int time = 0);
    int GetPan(int n) const;
    void SetPan(int n, int value, int time = 0);
    int GetMasterVolume() const { return masterVolume; }
    void SetMasterVolume(int value);
    void SetFinishCallback(int n, std::function<void()> callback);
    void ClearFinishCallback(int n);
    // Once per frame: refills streams and notices ends.
    void Update();

private:
    struct CSoundObject {
        ~CSoundObject();
        CSoundPlayerPtr player;
        std::map<int, int> factors;
        // The running tween of a factor key, or of the pan (key -2).
        std::map<int, int32_t> tweens;
    };
    static constexpr int PAN_TWEEN = -2;

    CSoundObject* Find(int n) const;
    void Apply(CSoundObject& object) const;
    void CancelTween(CSoundObject& object, int key);
    int Factor(const CSoundObject& object, int key) const;
    // Tweens a factor linearly; `completion` runs when it reaches the end.
    void TweenFactor(CSoundObject& object, int key, int from, int to, int time, std::function<void()> completion);

    std::shared_ptr<ISoundPlayerFactory> playerFactory;
    std::shared_ptr<CSoundLoaders> loaders;
    int nextId = 1;
    int masterVolume = 1000;
    std::map<int, std::unique_ptr<CSoundObject>> sounds;
};
