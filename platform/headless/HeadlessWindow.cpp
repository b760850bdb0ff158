// Headless window state. A framed style adds a fixed border so size fitting behaves as on a desktop.
#include "platform/headless/HeadlessWindow.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

void CHeadlessWindow::GetFrameSize(const CStyle& frameStyle, int& width, int& height)
{
    // The border is the same for every framed style: an 800x600 client needs an 808x631 outer
    // size.
    width = frameStyle.frameless ? 0 : 8;
    height = frameStyle.frameless ? 0 : 31;
}

bool CHeadlessWindow::Create(int x, int y, int width, int height, const CStyle& windowStyle, const std::string& text)
{
    exists = true;
    style = windowStyle;
    caption = text;
    SetBounds(x, y, width, height);
    // False means success, as with the other Create and Open methods; queued events and the kept
    // picture survive a re-create.
    return false;
}

void CHeadlessWindow::SetBounds(int x, int y, int width, int height)
{
    left = x;
    top = y;
    clientWidth = width;
    clientHeight = height;
}

void CHeadlessWindow::SetFullScreen(bool on)
{
    // Returning on a repeated request keeps the saved bounds from being overwritten with the
    // desktop-sized ones.
    if (on == fullScreen) return;
    fullScreen = on;
    if (on) {
        // The window bounds are saved here and restored when full screen ends.
        savedLeft = left, savedTop = top, savedWidth = clientWidth, savedHeight = clientHeight;
        SetBounds(0, 0, desktopWidth, desktopHeight);
    } else {
        SetBounds(savedLeft, savedTop, savedWidth, savedHeight);
    }
}

bool CHeadlessWindow::PollEvent(CWindowEvent& event)
{
    if (events.empty()) return false;
    // Events come out in the order PushEvent queued them.
    event = std::move(events.front());
    events.pop_front();
    return true;
}

// Keeps the picture as a window would show it: a picture of another size replaces it whole,
// otherwise only the changed area is copied.
void CHeadlessWindow::PresentArea(const uint8_t* pixels, int width, int height, int pitch, const CArea& area)
{
    PresentAreas(pixels, width, height, pitch, {area});
}

void CHeadlessWindow::PresentAreas(const uint8_t* pixels, int width, int height, int pitch,
                                   const std::vector<CArea>& areas)
{
    // The count rises even for an empty list, which changes no picture and leaves lastArea as it
    // was.
    ++presents;
    if (areas.empty()) return;
    // The box around all areas: (10,10,5,5) and (40,0,10,20) give left 10, top 0, right 50, bottom
    // 20, so lastArea is (10,0,40,20).
    int left = areas[0].x, top = areas[0].y, right = left + areas[0].width, bottom = top + areas[0].height;
    for (const CArea& area : areas) {
        left = std::min(left, area.x);
        top = std::min(top, area.y);
        right = std::max(right, area.x + area.width);
        bottom = std::max(bottom, area.y + area.height);
    }
    lastArea = {left, top, right - left, bottom - top};
    std::vector<CArea> copied = areas;
    // A new size zero-fills a fresh buffer and copies the whole frame, whatever areas were passed.
    if (width != pictureWidth || height != pictureHeight) {
        pictureWidth = width;
        pictureHeight = height;
        picture.assign(static_cast<size_t>(width) * height * 4, 0);
        copied = {{0, 0, width, height}};
    }
    for (const CArea& area : copied) {
        for (int row = area.y; row < area.y + area.height; ++row) {
            // Stored rows are width*4 bytes apart while source rows are pitch bytes apart; row 2,
            // x 3 in a 100-wide picture lands at (200+3)*4 = 812.
            const size_t offset = (static_cast<size_t>(row) * width + area.x) * 4;
            std::memcpy(&picture[offset], pixels + static_cast<std::ptrdiff_t>(row) * pitch + area.x * 4,
                        static_cast<size_t>(area.width) * 4);
        }
    }
}

// The reference is to the internal buffer, so the next present changes what it shows.
const std::vector<uint8_t>& CHeadlessWindow::GetPicture(int& width, int& height) const
{
    width = pictureWidth;
    height = pictureHeight;
    return picture;
}
