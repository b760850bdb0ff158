// SDL2 services: monotonic millisecond clock, real sleep, and message boxes that fall back to
// standard error when no display can show them.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <cstdio>
#include <ctime>

#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"

namespace {
class CMonotonicClock : public IClock {
public:
    uint32_t GetMilliseconds() override
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u + now.tv_nsec / 1000000);
    }
    void Sleep(uint32_t milliseconds) override { SDL_Delay(milliseconds); }
};

class CSdlMessageBox : public IMessageBox {
public:
    void Show(const std::string& caption, const std::string& text, ICON icon) override
    {
        // Boxes are echoed to standard error so scripts and logs see them too.
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
        Uint32 flags = icon == ICON_ERROR ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr);
    }
};

class CSdlPlatform : public IPlatform {
public:
    ~CSdlPlatform() override
    {
        audio.Close();
        window.Destroy();   // before SDL itself goes
        SDL_Quit();
    }
    const char* GetName() const override { return "sdl"; }
    IClock& GetClock() override { return clock; }
    IMessageBox& GetMessageBox() override { return box; }
    IInputDevice& GetInputDevice() override { return input; }
    IWindow& GetWindow() override { return window; }
    IAudioOutput& GetAudioOutput() override { return audio; }
private:
    CMonotonicClock clock;
    CSdlMessageBox box;
    CSdlInput input;
    CSdlWindow window;
    CSdlAudioOutput audio;
};
}

std::unique_ptr<IPlatform> CreateSdlPlatform()
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
    return std::make_unique<CSdlPlatform>();
}
