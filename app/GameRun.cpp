// Window creation with the start-up failure boxes, and the frame limit and drive file hooked
// into the main loop.
#include "app/GameRun.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "app/DrivePlayer.h"
#include "base/DynamicVariables.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "platform/IPlatform.h"
#include "platform/headless/HeadlessAudioOutput.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/Velmora.h"
#include "sound/Mixer.h"

// Frameless takes precedence over Resizable; without it, Resizable only chooses between the two
// fixed style values.
uint32_t CGameRun::ComputeStyle()
{
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    if (config.GetBool("ini.Frameless")) return CWindow::WS_POPUP;
    return config.GetBool("ini.Resizable") ? 0x00CF0000u : 0x00CA0000u;
}

bool CGameRun::Configure(const std::map<std::string, std::string>& arguments, const std::string& launchFolder,
                         std::string& error)
{
    auto frames = arguments.find("frames");
    if (frames != arguments.end()) {
        const std::string& count = frames->second;
        // Digits only, and within the frame counter: 4294967297 must not wrap to 1.
        bool digits = !count.empty() && count.find_first_not_of("0123456789") == std::string::npos;
        // A count that is empty, has a non-digit, or fails IsDriveInteger becomes 0, and so does
        // "0" itself, so each of these takes the error below. For example, "12a" and "0" both
        // fail, while "250" gives a limit of 250.
        frameLimit = digits && IsDriveInteger(count) ? std::atoi(count.c_str()) : 0;
        if (frameLimit <= 0) {
            error = "-frames needs a number of frames from 1 to " + std::to_string(INT_MAX) + ", got \"" + count + "\"";
            return true;
        }
    }
    // The audio option is checked before the drive file, so its error is reported first when both
    // are wrong.
    if (ConfigureAudioOut(arguments, launchFolder, error)) return true;
    auto path = arguments.find("drive");
    if (path == arguments.end()) return false;
    // Only the presence of -headless is checked here, whereas -audio-out checks the platform's
    // actual audio output type.
    if (!arguments.count("headless")) {
        error = "-drive needs -headless";
        return true;
    }
    std::string file = path->second;
    // A relative name is joined to the launch folder, because the current folder is the game
    // folder by now. For example, "run.txt" launched from "/home/x" becomes "/home/x/run.txt". An
    // absolute path, or an unknown launch folder, leaves the name as given.
    if (!file.empty() && file[0] != '/' && !launchFolder.empty()) file = launchFolder + "/" + file;
    if (drive.Load(file, error)) return true;
    // Every event is checked up front, so a bad drive line stops the start rather than the run
    // midway.
    for (const auto& [frame, event] : drive.GetEvents())
        if (CDrivePlayer::Check(event, error)) return true;
    // This is set only once the load and every check have passed.
    driven = true;
    return false;
}

bool CGameRun::ConfigureAudioOut(const std::map<std::string, std::string>& arguments,
                                 const std::string& launchFolder, std::string& error)
{
    auto path = arguments.find("audio-out");
    if (path == arguments.end()) return false;
    auto* output = dynamic_cast<CHeadlessAudioOutput*>(&platform.GetAudioOutput());
    if (!output) {
        error = "-audio-out needs -headless";
        return true;
    }
    std::string file = path->second;
    if (!file.empty() && file[0] != '/' && !launchFolder.empty()) file = launchFolder + "/" + file;
    // An empty argument is refused even though `file` would then be the launch folder plus "/". A
    // true result from SetFile is a failure.
    if (path->second.empty() || output->SetFile(file, static_cast<int>(CMixer::outputRate))) {
        error = "-audio-out cannot write \"" + file + "\"";
        return true;
    }
    return false;
}

int CGameRun::Run(const CStartup& startup)
{
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    CMainWindow game(platform, files);
    if (game.CreateMain(CWindow::CENTRE, CWindow::CENTRE, config.GetInt("ini.Width"), config.GetInt("ini.Height"), "",
                        ComputeStyle())) {
        // A window that exists means the engine's boot failed, so the detailed boot text is shown;
        // otherwise the window itself could not be made.
        std::string text = game.HasHandle() ? startup.BuildBootFailureText() : CStartup::windowFailureText;
        platform.GetMessageBox().Show(CStartup::failureCaption, text, IMessageBox::ICON_ERROR);
        return 1;
    }
    // Both casts give null on a platform that is not headless, which disables the client-size
    // hand-off and the drive player.
    auto* input = dynamic_cast<CHeadlessInput*>(&platform.GetInputDevice());
    auto* window = dynamic_cast<CHeadlessWindow*>(&platform.GetWindow());
    if (input && window) input->SetClientSize(game.GetWidth(), game.GetHeight());
    // Start-up lines were held until now because the engine log did not exist before CreateMain.
    for (const std::string& line : startup.GetLogLines()) game.GetEngine().Log(1, "%s", line.c_str());
    std::unique_ptr<CDrivePlayer> player;
    if (driven && input && window) player = std::make_unique<CDrivePlayer>(drive, *input, *window, game);
    // A window that waits for events sleeps while the game is at rest; a headless run keeps
    // every frame, as drive files and frame limits count them.
    game.SetRestAllowed(!window);
    bool shotFailed = false, limitReached = false;
    game.SetFrameHook([this, &player, &shotFailed, &limitReached](int frame) {
        // This is recomputed on every frame, and a false return ends the loop. With a limit of
        // 100, frame 100 returns false and leaves limitReached set for the exit save below.
        limitReached = frameLimit > 0 && frame >= frameLimit;
        if (shotFailed || limitReached) return false;
        return !player || player->Apply(frame);
    });
    game.SetFrameEndHook([&player, &shotFailed](int frame) {
        // A failed screenshot only sets the flag; the next frame's hook sees it and stops the run.
        if (player && !player->EndFrame(frame)) shotFailed = true;
    });
    int status = game.Run();
    // The frame limit ends the run as the system closing the window would.
    if (limitReached) game.SaveOnExit();
    bool shotMissed = player && ReportUnplayed(*player, game.GetFrame());
    // A failed or missed screenshot overrides the game's own status with 2.
    return shotFailed || shotMissed ? 2 : status;
}

bool CGameRun::ReportUnplayed(const CDrivePlayer& player, int framesRun)
{
    bool shotMissed = false;
    // Each event is written back in its drive-file form, for example "120 shot a.png"; only "shot"
    // verbs count as missed.
    for (const CDriveFile::CEvent& event : player.GetUnplayed()) {
        std::string written = std::to_string(event.frame) + " " + event.verb;
        for (const std::string& word : event.args) written += " " + word;
        std::fprintf(stderr, "velmora: drive file line %d: the run ended after %d frames, before \"%s\"\n", event.line,
                     framesRun, written.c_str());
        shotMissed |= event.verb == "shot";
    }
    return shotMissed;
}
