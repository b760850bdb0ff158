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

void CHeadlessWindow::Present(const uint8_t* pixels, int width, int height, int pitch)
{
    pictureWidth = width;
    pictureHeight = height;
    picture.resize(static_cast<size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row)
        std::memcpy(&picture[static_cast<size_t>(row) * width * 4], pixels + static_cast<std::ptrdiff_t>(row) * pitch,
                    static_cast<size_t>(width) * 4);
}

const std::vector<uint8_t>& CHeadlessWindow::GetPicture(int& width, int& height) const
{
    width = pictureWidth;
    height = pictureHeight;
    return picture;
}
