// CMainWindow: the game window and the application in one. It owns the input object and the
// engine core, turns window events into engine calls (close and window buttons, Alt+Enter,
// the wheel, screen-saver endings) and runs one engine step per frame, then mixes that
// frame's sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameWindow.h"

class CAudioStream;
class CFileFactory;
class CInput;
class CMixer;
class CVelmora;
class IPlatform;

class CMainWindow : public CGameApplication, public CGameWindow {
public:
    CMainWindow(IPlatform& platform, const CFileFactory& files);
    ~CMainWindow() override;

    // Creates the window, the input object and the engine core, and starts the engine. True on
    // failure: HasHandle() then tells a window failure from a boot script failure.
    bool CreateMain(int x, int y, int clientWidth, int clientHeight, const std::string& caption, uint32_t style);
    int Run() { return CGameApplication::Run(window); }

    CVelmora& GetEngine() { return *core; }
    // The exit save of a game ended from outside (closed, or its frame limit reached): the
    // automatic slot and the global files. A game that ended itself (EXIT) saved already.
    void SaveOnExit();
    CInput& GetInput() { return *input; }
    // The software mixer that the sound players of this window play through.
    const std::shared_ptr<CMixer>& GetMixer() const { return mixer; }

protected:
    void OnEvent(const CWindowEvent& event) override;
    void Update() override;
    void Render() override;
    // The engine, the input, the sound and the tweens all at rest, and no dialog just closed.
    bool IsAtRest() override;
    // Until the next change on the clock (an animation's next frame), at most the rest limit.
    uint32_t GetRestLimit() override;

private:
    // Closing by the window's button: a script handler may keep the window open.
    void OnClose();
    // The exit save and the end of the loop (the status EXIT needs no save).
    void Destroy();
    void OnScreenSaverInput();
    // The stage for the window; true on failure (after telling the player when it matters).
    bool CreateGraphics(int clientWidth, int clientHeight);
    void SwitchFullScreen();

    IPlatform& platform;
    const CFileFactory& files;
    std::unique_ptr<CInput> input;
    std::unique_ptr<CVelmora> core;
    std::shared_ptr<CMixer> mixer;
    std::unique_ptr<CAudioStream> audio;
    bool screenSaver = false;
    bool cursorSeen = false;
    int firstCursorX = 0, firstCursorY = 0;
    bool software = false;   // the software renderer draws the picture
    bool forceSoftware = false;   // -fsr or FORCE_SOFTWARE_RENDER
    bool dialogWasOpen = false;   // the last frame ended in the DIALOG status
};
