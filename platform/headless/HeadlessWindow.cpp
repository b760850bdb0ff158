// Headless window state. A framed style adds a fixed border so size fitting behaves as on a desktop.
#include "platform/headless/HeadlessWindow.h"

#include <cstddef>
#include <cstring>

void CHeadlessWindow::GetFrameSize(const CStyle& frameStyle, int& width, int& height)
{
    width = frameStyle.frameless ? 0 : 8;
    height = frameStyle.frameless ? 0 : 31;
}

bool CHeadlessWindow::Create(int x, int y, int width, int height, const CStyle& windowStyle, const std::string& text)
{
    exists = true;
    style = windowStyle;
    caption = text;
    SetBounds(x, y, width, height);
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
    if (on == fullScreen) return;
    fullScreen = on;
    if (on) {
        savedLeft = left, savedTop = top, savedWidth = clientWidth, savedHeight = clientHeight;
        SetBounds(0, 0, desktopWidth, desktopHeight);
    } else {
        SetBounds(savedLeft, savedTop, savedWidth, savedHeight);
    }
}

bool CHeadlessWindow::PollEvent(CWindowEvent& event)
{
    if (events.empty()) return false;
    event = std::move(events.front());
    events.pop_front();
    return true;
}

// Keeps the picture as a window would show it: a picture of another size replaces it whole,
// otherwise only the changed area is copied.
void CHeadlessWindow::PresentArea(const uint8_t* pixels, int width, int height, int pitch, const CArea& area)
{
    ++presents;
    lastArea = area;
    CArea copied = area;
    if (width != pictureWidth || height != pictureHeight) {
        pictureWidth = width;
        pictureHeight = height;
        picture.assign(static_cast<size_t>(width) * height * 4, 0);
        copied = {0, 0, width, height};
    }
    for (int row = copied.y; row < copied.y + copied.height; ++row) {
        const size_t offset = (static_cast<size_t>(row) * width + copied.x) * 4;
        std::memcpy(&picture[offset], pixels + static_cast<std::ptrdiff_t>(row) * pitch + copied.x * 4,
                    static_cast<size_t>(copied.width) * 4);
    }
}

const std::vector<uint8_t>& CHeadlessWindow::GetPicture(int& width, int& height) const
{
    width = pictureWidth;
    height = pictureHeight;
    return picture;
}
