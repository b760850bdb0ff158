// ISoundPlayer: plays one decoded sound through one output buffer, streamed or loaded whole,
// and ISoundPlayerFactory, which the sound managers make their players with.
#pragma once

#include <functional>
#include <memory>

#include "sound/ISound.h"

class ISoundPlayer {
public:
    enum STATE { STOPPED = 0, PLAYING_ONCE = 1, LOOPING = 2 };

    virtual ~ISoundPlayer() = default;
    // True on failure.
    virtual bool Open(const CSoundPtr& sound, bool wholeInBuffer) = 0;
    virtual void Close() = 0;
    // Called every frame: refills the stream and notices the end of the sound.
    virtual void Update() = 0;
    // True on failure.
    virtual bool Play(bool loop) = 0;
    virtual void Stop() = 0;
    virtual int GetState() const = 0;
    virtual int GetVolume() const = 0;
    virtual int GetPan() const = 0;
    virtual std::function<void()> GetFinishCallback() const = 0;
    virtual void SetVolume(int volume) = 0;
    virtual void SetPan(int pan) = 0;
    virtual void SetFinishCallback(std::function<void()> callback) = 0;
    virtual void ClearFinishCallback() = 0;
};

using CSoundPlayerPtr = std::shared_ptr<ISoundPlayer>;

class ISoundPlayerFactory {
public:
    virtual ~ISoundPlayerFactory() = default;
    virtual CSoundPlayerPtr Create() = 0;
};
