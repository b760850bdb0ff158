// Drive events applied to the headless platform.
#include "app/DrivePlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/MainWindow.h"
#include "base/Charset.h"
#include "graphics/MemorySurface.h"
#include "graphics/image/Png.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/HeadlessWindow.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"

namespace {
struct CKeyName { const char* name; int code; };
const CKeyName keyNames[] = {
    {"RETURN", 13}, {"ESCAPE", 27}, {"SPACE", 32}, {"SHIFT", 16}, {"CONTROL", 17}, {"ALT", 18},
    {"UP", 38}, {"DOWN", 40}, {"LEFT", 37}, {"RIGHT", 39},
};

// Writes the picture (blue, green, red, alpha rows) as a PNG file at path; true when encoding,
// any write or closing the file fails (a full disk shows only at the last flush).
bool WriteShot(const std::string& path, const std::vector<uint8_t>& picture, int width, int height)
{
    // The picture must hold width * height * 4 bytes with unpadded rows; each row is copied
    // separately through GetLine.
    auto surface = std::make_shared<CSurface>();
    if (surface->Create(width, height, ISurface::BITS_32, 0) || !surface->GetLine(0)) return true;
    const size_t pitch = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::copy_n(picture.data() + y * pitch, pitch, surface->GetLine(y));
    CPng::CBuffer png;
    if (CPng().Save(surface, png, 6)) return true;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return true;
    const bool written = std::fwrite(png.data.data(), 1, png.data.size(), file) == png.data.size();
    // The file is closed in both cases, and a short write reports failure even when closing
    // succeeds.
    return (std::fclose(file) != 0) || !written;
}

// Button codes double as key codes: Apply presses them through SetKeyDown, and Check refuses any
// name that gives -1.
int ButtonCode(const std::string& name)
{
    if (name == "left") return 1;
    if (name == "right") return 2;
    if (name == "middle") return 4;
    return -1;
}
}

int CDrivePlayer::ParseKey(const std::string& text)
{
    if (IsDriveInteger(text)) {
        int code = std::atoi(text.c_str());
        return code >= 0 && code < 256 ? code : -1;
    }
    for (const CKeyName& key : keyNames)
        if (text == key.name) return key.code;
    // A single capital letter or digit is its own character code, so "A" gives 65; this runs
    // before the F-key test, so a lone "F" gives 70.
    if (text.size() == 1 && (std::isupper(static_cast<unsigned char>(text[0])) || std::isdigit(static_cast<unsigned char>(text[0]))))
        return text[0];
    if (text.size() >= 2 && text[0] == 'F' && IsDriveInteger(text.substr(1))) {
        int n = std::atoi(text.c_str() + 1);
        // F1 gives 112 and F12 gives 123; "F0" and "F13" parse as integers but fall outside the
        // range, so they reach -1.
        if (n >= 1 && n <= 12) return 111 + n;
    }
    return -1;
}

bool CDrivePlayer::Check(const CDriveFile::CEvent& event, std::string& error)
{
    // Indexing a[0] and a[1] without a size test relies on the event having come from
    // CDriveFile::Parse, which already enforced each verb's word count.
    const std::vector<std::string>& a = event.args;
    bool ok = true;
    if (event.verb == "move" || event.verb == "click")
        ok = IsDriveInteger(a[0]) && IsDriveInteger(a[1]) && (a.size() < 3 || ButtonCode(a[2]) > 0);
    else if (event.verb == "down" || event.verb == "up" || event.verb == "key")
        ok = ParseKey(a[0]) >= 0;
    else if (event.verb == "wheel")
        ok = a[0] == "up" || a[0] == "down";
    if (!ok) error = "drive file line " + std::to_string(event.line) + ": bad arguments for " + event.verb;
    return !ok;
}

void CDrivePlayer::Move(int x, int y)
{
    // Both the polled cursor position and the event queue are updated, so code reading either one
    // sees the move.
    input.WarpCursor(x, y);
    CWindowEvent event;
    event.type = CWindowEvent::MOUSE_MOVE;
    event.x = x;
    event.y = y;
    window.PushEvent(event);
}

void CDrivePlayer::Release(int frame)
{
    auto range = releases.equal_range(frame);
    for (auto it = range.first; it != range.second; ++it) input.SetKeyDown(it->second, false);
    releases.erase(range.first, range.second);
}

bool CDrivePlayer::Apply(int frame)
{
    // Releases come before the frame's events, so a key pressed again at the very frame it is
    // released stays down.
    Release(frame);
    for (const CDriveFile::CEvent& event : drive.EventsAt(frame)) {
        if (event.verb == "shot") continue;   // taken when the frame is presented
        // The line is marked before the event runs, so a quit counts as played while the events
        // after it in the same frame stay unplayed.
        played.insert(event.line);
        const std::vector<std::string>& a = event.args;
        CWindowEvent windowEvent;
        if (event.verb == "move") {
            Move(std::atoi(a[0].c_str()), std::atoi(a[1].c_str()));
        } else if (event.verb == "click") {
            Move(std::atoi(a[0].c_str()), std::atoi(a[1].c_str()));
            // Without a button word a click is the left button (code 1); the press is released at
            // frame + 2, through the key state only.
            int button = a.size() > 2 ? ButtonCode(a[2]) : 1;
            input.SetKeyDown(button, true);
            releases.emplace(frame + 2, button);
            windowEvent.type = CWindowEvent::BUTTON_DOWN;
            windowEvent.virtualKey = button;
            window.PushEvent(windowEvent);
        } else if (event.verb == "down" || event.verb == "key") {
            int key = ParseKey(a[0]);
            input.SetKeyDown(key, true);
            // "key" is a press with a release two frames later; "down" stays down until an "up"
            // event.
            if (event.verb == "key") releases.emplace(frame + 2, key);
            windowEvent.type = CWindowEvent::KEY_DOWN;
            windowEvent.virtualKey = key;
            // The modifier flags come from the current key state, so a SHIFT held by an earlier
            // "down" marks this press as shifted.
            windowEvent.alt = input.IsKeyDown(18);
            windowEvent.shift = input.IsKeyDown(16);
            window.PushEvent(windowEvent);
        } else if (event.verb == "up") {
            input.SetKeyDown(ParseKey(a[0]), false);
        } else if (event.verb == "wheel") {
            windowEvent.type = CWindowEvent::WHEEL;
            windowEvent.delta = a[0] == "up" ? 120 : -120;
            window.PushEvent(windowEvent);
        } else if (event.verb == "text") {
            windowEvent.type = CWindowEvent::TEXT;
            windowEvent.text = a[0];
            window.PushEvent(windowEvent);
        } else if (event.verb == "var") {
            std::string value = game.GetEngine().GetVariables().GetString(a[0]);
            std::printf("%s=%s\n", a[0].c_str(), CCharset::GameToUtf8(value).c_str());
            // Flushing at once lets a program reading standard output through a pipe see each
            // value as its event runs.
            std::fflush(stdout);
        } else if (event.verb == "close") {
            windowEvent.type = CWindowEvent::CLOSE;
            window.PushEvent(windowEvent);
        } else if (event.verb == "quit") {
            return false;
        }
    }
    return true;
}

bool CDrivePlayer::EndFrame(int frame)
{
    for (const CDriveFile::CEvent& event : drive.EventsAt(frame)) {
        if (event.verb != "shot") continue;
        played.insert(event.line);
        int width = 0, height = 0;
        // A window shows no transparency: the shot is the picture as the player sees it.
        std::vector<uint8_t> picture = window.GetPicture(width, height);
        // Bytes 3, 7, 11 and so on are the alpha of each blue, green, red, alpha pixel.
        for (size_t alpha = 3; alpha < picture.size(); alpha += 4) picture[alpha] = 0xFF;
        if (WriteShot(event.args[0], picture, width, height)) {
            std::fprintf(stderr, "velmora: drive file line %d: cannot write the screenshot %s\n", event.line,
                         event.args[0].c_str());
            // A failed shot ends the run at once; later shots of the same frame are not taken and
            // stay unplayed.
            return false;
        }
    }
    return true;
}

std::vector<CDriveFile::CEvent> CDrivePlayer::GetUnplayed() const
{
    // Keyed by line, so the map sorts the events into file order whatever their frames.
    std::map<int, CDriveFile::CEvent> unplayed;
    for (const auto& [frame, event] : drive.GetEvents())
        if (!played.count(event.line)) unplayed.emplace(event.line, event);
    std::vector<CDriveFile::CEvent> inFileOrder;
    for (const auto& [line, event] : unplayed) inFileOrder.push_back(event);
    return inFileOrder;
}
