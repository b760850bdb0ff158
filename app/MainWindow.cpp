// Window events, the per-frame update and rendering of the main window.
#include "app/MainWindow.h"

#include <algorithm>

#include "base/DynamicVariables.h"
#include "input/Input.h"
#include "base/Charset.h"
#include "display/Stage.h"
#include "display/TimeDriven.h"
#include "display/TweenRegistry.h"
#include "lua/Lua.h"
#include "platform/IClock.h"
#include "platform/IPlatform.h"
#include "script/core/Velmora.h"
#include "sound/AudioStream.h"
#include "sound/Mixer.h"
#include "sound/SoundPlayer.h"
#include "text/ITextInput.h"

namespace {
const int RETURN_KEY = 13;
const int F4_KEY = 115;
}

CMainWindow::CMainWindow(IPlatform& platform, const CFileFactory& files)
    : CGameApplication(platform.GetClock()), CGameWindow(platform.GetWindow()), platform(platform), files(files),
      mixer(std::make_shared<CMixer>()), audio(std::make_unique<CAudioStream>(mixer, platform.GetAudioOutput()))
{
}

CMainWindow::~CMainWindow()
{
    core.reset();   // the engine goes before the window
    Close();
}

bool CMainWindow::CreateMain(int left, int top, int clientWidth, int clientHeight, const std::string& caption,
                             uint32_t bits)
{
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    forceSoftware = config.GetBool("ini.ForceSoftwareRender") || config.GetStringMap("ApplicationArguments").count("fsr") != 0;
    // A window for the software renderer carries no OpenGL: no driver is loaded for it.
    SetOpenGl(!forceSoftware);
    if (CGameWindow::Create(left, top, clientWidth, clientHeight, caption, bits)) return true;
    SetFixedAspect(config.GetBool("ini.FixedAspectRatio"));
    screenSaver = config.GetBool("ini.ScreenSaver");
    input = std::make_unique<CInput>(platform.GetInputDevice());
    core = std::make_unique<CVelmora>(files, input.get());
    IMessageBox& box = platform.GetMessageBox();
    core->SetMessageBox([&box](const std::string& boxCaption, const std::string& text) {
        box.Show(CCharset::GameToUtf8(boxCaption), CCharset::GameToUtf8(text), IMessageBox::ICON_NONE);
    });
    if (CreateGraphics(clientWidth, clientHeight)) return true;
    // The first picture goes up before the boot script is read, and before the sound and the
    // Lua state are set up: only the script needs them.
    core->GetStage()->Render();
    core->CreateSound(std::make_shared<CSoundPlayerFactory>(mixer));
    IClock& clock = platform.GetClock();
    core->SetScriptHost(std::make_unique<CLua>(*core, [&clock] { return clock.GetMilliseconds(); }));
    return core->Start();
}

// The stage and its renderer. The software renderer draws at the window's first size only:
// a window that came out smaller than asked cannot show the game, and it may not be resized.
bool CMainWindow::CreateGraphics(int clientWidth, int clientHeight)
{
    if (core->CreateStage(window, forceSoftware)) {
        Close();   // reported as a window that could not be made
        return true;
    }
    core->SetFullScreenQuery([this] { return IsFullScreen(); });
    core->SetFullScreenSwitch([this] { SwitchFullScreen(); });
    software = core->GetStage()->IsSoftware();
    if (!software) return false;
    int width = 0, height = 0;
    window.GetClientSize(width, height);
    if ((clientWidth > 0 && width != clientWidth) || (clientHeight > 0 && height != clientHeight)) {
        platform.GetMessageBox().Show("", "デスクトップ解像度が不足しているため起動できません。", IMessageBox::ICON_NONE);
        return true;
    }
    SetBounds(x, y, width, height, GetStyle() & ~(WS_THICKFRAME | WS_MAXIMIZEBOX));
    return false;
}

void CMainWindow::OnEvent(const CWindowEvent& event)
{
    // The open text input (a dialog, an edit field, typing into a message layer) takes the
    // typing, the editing keys and clicks.
    ITextInput* typing = core->GetTextInput();
    switch (event.type) {
    case CWindowEvent::CLOSE: OnClose(); break;
    case CWindowEvent::MINIMIZE:
        if (core->OnWindowButton(2)) window.Restore();   // the script keeps the window as it is
        break;
    case CWindowEvent::MAXIMIZE:
        window.Restore();
        if (!core->OnWindowButton(1)) SwitchFullScreen();   // maximising means full screen
        break;
    case CWindowEvent::RESIZED:
        if (software) break;   // the software picture keeps its first size
        OnResized(event.width, event.height);
        core->GetStage()->OnWindowResized(window);
        break;
    case CWindowEvent::KEY_DOWN:
        if (event.repeat) {
            // A held key repeats for the text input alone (Backspace, the arrows).
            if (typing && !event.alt) typing->OnKey(event.virtualKey, event.shift);
        } else if (screenSaver) {
            OnScreenSaverInput();
        } else if (event.alt && event.virtualKey == RETURN_KEY) {
            SwitchFullScreen();
        } else if (event.alt && event.virtualKey == F4_KEY) {
            OnClose();
        } else if (typing && !event.alt) {
            typing->OnKey(event.virtualKey, event.shift);
        }
        break;
    case CWindowEvent::BUTTON_DOWN:
        if (screenSaver) {
            OnScreenSaverInput();
        } else if (typing && event.virtualKey == 1) {
            int x = 0, y = 0;
            platform.GetInputDevice().GetCursor(x, y);
            typing->OnClick(x, y);
        }
        break;
    case CWindowEvent::MOUSE_MOVE:
        if (!screenSaver) break;
        if (!cursorSeen) {
            cursorSeen = true;
            firstCursorX = event.x;
            firstCursorY = event.y;
        } else if (event.x != firstCursorX || event.y != firstCursorY) {
            OnScreenSaverInput();
        }
        break;
    case CWindowEvent::WHEEL:
        if (screenSaver) OnScreenSaverInput();
        else if (event.delta == 120 || event.delta == -120) input->Wheel(event.delta > 0);
        break;
    case CWindowEvent::EXPOSED:
        core->GetStage()->Invalidate();
        break;
    case CWindowEvent::TEXT:
        if (typing) typing->OnText(event.text);
        break;
    case CWindowEvent::EDITING:
        if (typing) typing->OnComposition(event.text);
        break;
    }
}

// Full screen needs a picture that follows the window's size: not with the software renderer.
void CMainWindow::SwitchFullScreen()
{
    if (software) return;
    ToggleFullScreen();
    core->GetStage()->OnWindowResized(window);
}

void CMainWindow::OnClose()
{
    if (!core->OnWindowButton(0)) Destroy();
}

void CMainWindow::OnScreenSaverInput()
{
    Destroy();
}

void CMainWindow::Destroy()
{
    SaveOnExit();
    Quit();
}

void CMainWindow::SaveOnExit()
{
    if (core && core->GetStatus() != CVelmora::EXIT) core->AutoSaveOnExit();
}

void CMainWindow::Update()
{
    uint32_t now = fps.Now();
    // Tweens move first: the script and the stage then see this frame's values.
    UpdateTweens(now);
    // While the dialog has the keyboard, and in the frame it closes, keys are read without
    // presses: the key or click that answered it must not also answer the game.
    if (core->GetStatus() == CVelmora::DIALOG || dialogWasOpen) input->Settle(now);
    else input->Update(now);
    core->Update(now);
    dialogWasOpen = core->GetStatus() == CVelmora::DIALOG;
    audio->Advance(GetFrame());
    if (core->GetStatus() == CVelmora::EXIT) Quit();
    fps.SetFast(core->IsSkipping());
}

bool CMainWindow::IsAtRest()
{
    return !dialogWasOpen && CountTweens() == 0 && input->IsIdle() && !mixer->IsPlaying() && core->IsAtRest();
}

uint32_t CMainWindow::GetRestLimit()
{
    const uint32_t change = CTimeDriven::GetTimeToNextChange();
    // Animations count from this frame's time, and some of it has passed already.
    const uint32_t spent = platform.GetClock().GetMilliseconds() - fps.Now();
    if (change <= spent) return 0;
    return std::min(restLimit, change - spent);
}

void CMainWindow::Render()
{
    core->GetStage()->Render();
}
