// The frame loop: drive events, pacing, one engine step per frame, and the ways a run ends.
#include "app/GameRun.h"

#include <cstdio>
#include <cstdlib>

#include "app/Fps.h"
#include "base/Charset.h"
#include "platform/IPlatform.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"

namespace {
// Drive verbs this engine can carry out so far.
bool IsSupportedVerb(const std::string& verb)
{
    return verb == "var" || verb == "quit" || verb == "close";
}
}

CGameRun::CGameRun(IPlatform& platform, const CFileFactory& files) : platform(platform), files(files) {}

CGameRun::~CGameRun() = default;

bool CGameRun::Configure(const std::map<std::string, std::string>& arguments, std::string& error)
{
    auto frames = arguments.find("frames");
    if (frames != arguments.end()) {
        frameLimit = std::atoi(frames->second.c_str());
        if (frameLimit <= 0) {
            error = "-frames needs a positive number of frames";
            return true;
        }
    }
    auto path = arguments.find("drive");
    if (path == arguments.end()) return false;
    if (drive.Load(path->second, error)) return true;
    for (const auto& [frame, event] : drive.GetEvents()) {
        if (!IsSupportedVerb(event.verb)) {
            error = "drive file line " + std::to_string(event.line) + ": " + event.verb + " is not supported yet";
            return true;
        }
    }
    return false;
}

bool CGameRun::Start()
{
    core = std::make_unique<CVelmora>(files, nullptr);
    IMessageBox& box = platform.GetMessageBox();
    core->SetMessageBox([&box](const std::string& caption, const std::string& text) {
        box.Show(CCharset::GameToUtf8(caption), CCharset::GameToUtf8(text), IMessageBox::ICON_NONE);
    });
    return core->Start();
}

bool CGameRun::ApplyDriveEvents(int frame)
{
    for (const CDriveFile::CEvent& event : drive.EventsAt(frame)) {
        if (event.verb == "var") {
            std::string value = core->GetVariables().GetString(event.args[0]);
            std::printf("%s=%s\n", event.args[0].c_str(), CCharset::GameToUtf8(value).c_str());
            std::fflush(stdout);
        } else if (event.verb == "quit") {
            return false;
        } else if (event.verb == "close") {
            // The close button: a script handler may keep the game running.
            if (!core->OnWindowButton(0)) return false;
        }
    }
    return true;
}

int CGameRun::Run()
{
    CFps fps(platform.GetClock());
    for (int frame = 0; frameLimit == 0 || frame < frameLimit; ++frame) {
        if (!ApplyDriveEvents(frame)) break;
        fps.Tick();
        core->Update(fps.Now());
        fps.SetFast(core->IsSkipping());
        if (core->GetStatus() == CVelmora::EXIT) break;
    }
    return 0;
}
