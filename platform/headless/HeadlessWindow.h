// The headless window: position, size, style and full-screen state without a screen; events
// come from whoever drives the run, and the last presented picture is kept for screenshots.
#pragma once

#include <deque>
#include <vector>

#include "platform/IWindow.h"

class CHeadlessWindow : public IWindow {
public:
    void GetDesktopSize(int& width, int& height) override { width = desktopWidth; height = desktopHeight; }
    void GetFrameSize(const CStyle& style, int& width, int& height) override;
    bool Create(int x, int y, int clientWidth, int clientHeight, const CStyle& style, const std::string& caption) override;
    bool Exists() const override { return exists; }
    void Destroy() override { exists = false; }
    void SetBounds(int x, int y, int clientWidth, int clientHeight) override;
    void SetStyle(const CStyle& value) override { style = value; }
    void GetPosition(int& x, int& y) override { x = left; y = top; }
    void GetClientSize(int& width, int& height) override { width = clientWidth; height = clientHeight; }
    void SetFullScreen(bool on) override;
    void Restore() override { minimized = false; }
    void Minimize() override { minimized = true; }
    void SetCaption(const std::string& utf8) override { caption = utf8; }
    bool PollEvent(CWindowEvent& event) override;
    // Nothing arrives while a headless run waits: the caller sleeps on its clock instead.
    bool WaitEvent(uint32_t) override { return !events.empty(); }
    void PresentArea(const uint8_t* pixels, int width, int height, int pitch, const CArea& area) override;
    void PresentAreas(const uint8_t* pixels, int width, int height, int pitch, const std::vector<CArea>& areas) override;

    // Driving and inspecting.
    void PushEvent(const CWindowEvent& event) { events.push_back(event); }
    void SetDesktopSize(int width, int height) { desktopWidth = width; desktopHeight = height; }
    bool IsFullScreen() const { return fullScreen; }
    bool IsMinimized() const { return minimized; }
    const std::string& GetCaption() const { return caption; }
    const CStyle& GetStyle() const { return style; }
    // The last presented picture, tightly packed (width * 4 bytes a row); empty before any.
    const std::vector<uint8_t>& GetPicture(int& width, int& height) const;
    // Pictures presented so far, and the area the last one changed (of several areas, the box
    // around them).
    int GetPresentCount() const { return presents; }
    const CArea& GetLastArea() const { return lastArea; }

private:
    bool exists = false;
    bool fullScreen = false;
    bool minimized = false;
    int desktopWidth = 1920, desktopHeight = 1080;
    int left = 0, top = 0, clientWidth = 0, clientHeight = 0;
    int savedLeft = 0, savedTop = 0, savedWidth = 0, savedHeight = 0;
    CStyle style;
    std::string caption;
    std::deque<CWindowEvent> events;
    std::vector<uint8_t> picture;
    int pictureWidth = 0, pictureHeight = 0;
    int presents = 0;
    CArea lastArea;
};
