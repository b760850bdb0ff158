// CGameWindow: a CWindow that shrinks to fit the desktop keeping its aspect, keeps a fixed
// aspect while the user resizes, and switches to borderless desktop full screen and back.
#pragma once

#include "app/Window.h"

class CGameWindow : public CWindow {
public:
    using CWindow::CWindow;

    bool Create(int x, int y, int clientWidth, int clientHeight, const std::string& caption, uint32_t style) override;
    int GetX() const override { return fullScreen ? 0 : x; }
    int GetY() const override { return fullScreen ? 0 : y; }

    void ToggleFullScreen();
    bool IsFullScreen() const { return fullScreen; }
    bool IsFixedAspect() const { return fixedAspect; }
    void SetFixedAspect(bool value) { fixedAspect = value; }
    // The user resized the client area to (width, height): with a fixed aspect, the other
    // dimension follows the one that changed.
    void OnResized(int newWidth, int newHeight);

    // The largest client size of `aspect` inside the available area, centred on the desktop.
    struct CFit { int x, y, width, height; };
    static CFit FitIntoDesktop(int clientWidth, int clientHeight, int desktopWidth, int desktopHeight,
                               int frameWidth, int frameHeight);
    // The corrected client size for a resize from (oldWidth, oldHeight) to (newWidth, newHeight);
    // `byHeight` says which dimension the last correction followed and is updated.
    static void CorrectAspect(int oldWidth, int oldHeight, int& newWidth, int& newHeight, double aspect, bool& byHeight);

private:
    bool fullScreen = false;
    bool fixedAspect = false;
    bool sizingByHeight = false;
};
