// CHeadlessAudioOutput: no sound device; with a file set (-audio-out), the mixed sound is
// written there as a 16-bit stereo WAVE file, each block at the place the clock gives it.
#pragma once

#include <cstdio>
#include <string>

#include "platform/IAudioOutput.h"

class CHeadlessAudioOutput : public IAudioOutput {
public:
    ~CHeadlessAudioOutput() override { Close(); }
    // Starts the file (the WAVE header is completed on Close); true when it cannot be made.
    bool SetFile(const std::string& path, int rate);
    // Only a file can be opened: there is no device.
    bool Open(int rate) override { return !file || rate != fileRate; }
    bool IsOpen() const override { return file != nullptr; }
    // Gaps before `start` become silence; blocks never overlap what was written.
    void Queue(const int16_t* samples, int frames, int64_t start) override;
    void Close() override;

private:
    void WriteHeader(uint32_t dataBytes);

    FILE* file = nullptr;
    int fileRate = 0;
    int64_t written = 0;  // frames
};
