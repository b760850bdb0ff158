// CSoundPlayer: one mixer buffer fed from one ISound, either loaded whole or streamed through
// a double buffer whose halves are refilled from Update as the play cursor leaves them; and
// CSoundPlayerFactory, which makes players on one mixer.
#pragma once

#include "sound/ISoundPlayer.h"
#include "sound/Mixer.h"

class CSoundPlayer : public ISoundPlayer {
public:
    explicit CSoundPlayer(std::shared_ptr<CMixer> mixer) : mixer(std::move(mixer)) {}
    ~CSoundPlayer() override { Close(); }

    // Opens with a stream buffer of one second per half.
    bool Open(const CSoundPtr& sound, bool wholeInBuffer) override;
    void Close() override;
    void Update() override;
    bool Play(bool loop) override;
    void Stop() override;
    int GetState() const override { return state; }
    int GetVolume() const override { return volume; }
    int GetPan() const override { return pan; }
    std::function<void()> GetFinishCallback() const override { return finishCallback; }
    void SetVolume(int value) override;
    void SetPan(int value) override;
    void SetFinishCallback(std::function<void()> callback) override { finishCallback = std::move(callback); }
    void ClearFinishCallback() override { finishCallback = nullptr; }

    // Each stream half holds `milliseconds` of sound. True on failure.
    virtual bool OpenWithBufferLength(const CSoundPtr& sound, bool wholeInBuffer, int milliseconds);

private:
    // Fills `size` bytes at `area`, rewinding for loops; true when the sound gives nothing.
    bool FillFromStart(unsigned char* area, uint32_t size, bool loop);
    void UpdateStream();
    void FillSilence(unsigned char* area, uint32_t size);
    // Stops and calls the finish callback; `this` may be gone once the callback returns.
    void Finish();

    std::shared_ptr<CMixer> mixer;
    std::shared_ptr<CMixerBuffer> buffer;
    uint32_t halfSize = 0;
    int state = STOPPED;
    int volume = 1000;
    int pan = 0;
    std::function<void()> finishCallback;
    CSoundPtr sound;
    bool wholeInBuffer = false;
    bool fillSecondHalf = false;
    int endCountdown = 0;
};

class CSoundPlayerFactory : public ISoundPlayerFactory {
public:
    explicit CSoundPlayerFactory(std::shared_ptr<CMixer> mixer) : mixer(std::move(mixer)) {}
    CSoundPlayerPtr Create() override { return std::make_shared<CSoundPlayer>(mixer); }

private:
    std::shared_ptr<CMixer> mixer;
};
