// The SDL window on a real display (Xvfb in CI): size, presenting, and events translated from
// SDL's as a desktop sends them. Skipped where no display exists.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "platform/IPlatform.h"
#include "tests/support/RunEngine.h"
#include "tests/support/TempFolder.h"

namespace {
std::unique_ptr<IPlatform> DesktopOrSkip()
{
    if (!std::getenv("DISPLAY")) return nullptr;
    return CreatePlatform("sdl");
}

void Push(SDL_Event event)
{
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}
}

TEST(SdlWindow, OpensAtTheAskedSizeAndPresents)
{
    std::unique_ptr<IPlatform> platform = DesktopOrSkip();
    if (!platform) GTEST_SKIP() << "no display";
    IWindow& window = platform->GetWindow();
    ASSERT_FALSE(window.Create(SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 360, {}, "velmora test"));
    EXPECT_TRUE(window.Exists());
    int width, height;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 360);
    std::vector<uint8_t> picture(640 * 360 * 4, 0x80);
    window.Present(picture.data(), 640, 360, 640 * 4);
    window.Destroy();
    EXPECT_FALSE(window.Exists());
}

TEST(SdlWindow, TranslatesCloseKeysAndWheelNotches)
{
    std::unique_ptr<IPlatform> platform = DesktopOrSkip();
    if (!platform) GTEST_SKIP() << "no display";
    IWindow& window = platform->GetWindow();
    ASSERT_FALSE(window.Create(0, 0, 320, 240, {}, "velmora events"));
    CWindowEvent drained;
    while (window.PollEvent(drained)) {
    }
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(event);
    event = {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    event.key.keysym.mod = KMOD_LALT;
    Push(event);
    event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = -2;
    Push(event);

    std::vector<CWindowEvent> seen;
    CWindowEvent translated;
    while (window.PollEvent(translated))
        if (translated.type != CWindowEvent::MOUSE_MOVE && translated.type != CWindowEvent::RESIZED &&
            translated.type != CWindowEvent::EXPOSED)
            seen.push_back(translated);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, CWindowEvent::CLOSE);
    EXPECT_EQ(seen[1].type, CWindowEvent::KEY_DOWN);
    EXPECT_EQ(seen[1].virtualKey, 13);
    EXPECT_TRUE(seen[1].alt);
    EXPECT_EQ(seen[2].type, CWindowEvent::WHEEL);
    EXPECT_EQ(seen[2].delta, -120);
    EXPECT_EQ(seen[3].delta, -120);
}

// The frame loop spends the rest of each frame in WaitEvent: it must sleep the whole time when
// nothing happens and wake for an event SDL already holds.
TEST(SdlWindow, WaitSleepsTheTimeUnlessAnEventIsThere)
{
    std::unique_ptr<IPlatform> platform = DesktopOrSkip();
    if (!platform) GTEST_SKIP() << "no display";
    IWindow& window = platform->GetWindow();
    IClock& clock = platform->GetClock();
    ASSERT_FALSE(window.Create(0, 0, 320, 240, {}, "velmora wait"));
    auto drain = [&window] {
        CWindowEvent drained;
        while (window.PollEvent(drained)) {
        }
    };
    // The new window's own events (mapping, exposure) may still come in: wait until it is quiet.
    bool slept = false;
    uint32_t spent = 0;
    for (int tries = 0; tries < 20 && !slept; ++tries) {
        drain();
        const uint32_t start = clock.GetMilliseconds();
        slept = !window.WaitEvent(50);
        spent = clock.GetMilliseconds() - start;
    }
    ASSERT_TRUE(slept) << "the window never went quiet";
    EXPECT_GE(spent, 45u);

    SDL_Event user{};
    user.type = SDL_USEREVENT;
    Push(user);
    const uint32_t start = clock.GetMilliseconds();
    EXPECT_TRUE(window.WaitEvent(2000));
    EXPECT_LT(clock.GetMilliseconds() - start, 1000u);
    // An event the engine does not translate is taken off the queue all the same.
    CWindowEvent translated;
    while (window.PollEvent(translated)) {
    }
    EXPECT_FALSE(SDL_HasEvent(SDL_USEREVENT));
}

TEST(SdlWindow, TheEngineRunsInARealWindow)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    CTempFolder game;
    game.Write("system.ini", "[WINDOWS]\nWIDTH=320\nHEIGHT=240\n");
    game.Write("main.iet", "[wait time=100][exit]");
    CRunResult run = RunVelmora({game.Path(), "-frames", "600"});
    EXPECT_EQ(run.status, 0) << run.err;
}

// With the software renderer the window carries no OpenGL: the dynamic loader never brings in
// an OpenGL driver (with OpenGL it does, which shows the check can see one).
TEST(SdlWindow, SoftwareWindowLoadsNoOpenGlDriver)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    for (bool software : {true, false}) {
        CTempFolder game;
        game.Write("system.ini", std::string("[WINDOWS]\nWIDTH=320\nHEIGHT=240\nFORCE_SOFTWARE_RENDER=") +
                                     (software ? "1" : "0") + "\n");
        game.Write("main.iet", "[wait time=100][exit]");
        setenv("LD_DEBUG", "files", 1);
        setenv("VELMORA_LOG_FIRST_PRESENT", "1", 1);
        CRunResult run = RunVelmora({game.Path(), "-frames", "60"});
        unsetenv("LD_DEBUG");
        unsetenv("VELMORA_LOG_FIRST_PRESENT");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("velmora: first present at"), std::string::npos);
        const bool driver = run.err.find("libGLX_") != std::string::npos || run.err.find("_dri.so") != std::string::npos;
        EXPECT_EQ(driver, !software) << (software ? "software" : "OpenGL");
    }
}
