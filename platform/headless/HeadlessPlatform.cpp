// Headless services: the virtual clock advances by exactly what the engine sleeps, so frame
// pacing is deterministic (60 frames are one second).
#include "platform/headless/HeadlessPlatform.h"

#include <cstdio>

#include "platform/headless/HeadlessAudioOutput.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/HeadlessWindow.h"

namespace {
// Time starts at 0 and moves only by what Sleep adds, so every run reads the same times; the
// 32-bit millisecond count wraps after about 49.7 days of virtual sleep.
class CVirtualClock : public IClock {
public:
    uint32_t GetMilliseconds() override { return now; }
    void Sleep(uint32_t milliseconds) override { now += milliseconds; }
private:
    uint32_t now = 0;
};

class CStderrMessageBox : public IMessageBox {
public:
    // The icon is ignored; an empty caption prints the text alone, without the ": " separator.
    void Show(const std::string& caption, const std::string& text, ICON) override
    {
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    }
};

// The services are members, so they live exactly as long as the platform and each getter hands out
// a reference to the same object.
class CHeadlessPlatform : public IPlatform {
public:
    const char* GetName() const override { return "headless"; }
    IClock& GetClock() override { return clock; }
    IMessageBox& GetMessageBox() override { return box; }
    IInputDevice& GetInputDevice() override { return input; }
    IWindow& GetWindow() override { return window; }
    IAudioOutput& GetAudioOutput() override { return audio; }
private:
    CVirtualClock clock;
    CStderrMessageBox box;
    CHeadlessInput input;
    CHeadlessWindow window;
    CHeadlessAudioOutput audio;
};
}

std::unique_ptr<IPlatform> CreateHeadlessPlatform()
{
    // Unlike CreateSdlPlatform, nothing here can fail, so the result is never null.
    return std::make_unique<CHeadlessPlatform>();
}
