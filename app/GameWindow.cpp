// Shrink-to-fit creation, aspect keeping and full screen for the game window.
#include "app/GameWindow.h"

#include <cmath>

CGameWindow::CFit CGameWindow::FitIntoDesktop(int clientWidth, int clientHeight, int desktopWidth, int desktopHeight,
                                              int frameWidth, int frameHeight)
{
    // Neither clientHeight nor availableHeight may be zero, as both are divisors.
    float aspect = static_cast<float>(clientWidth) / static_cast<float>(clientHeight);
    int availableWidth = desktopWidth - frameWidth;
    int availableHeight = desktopHeight - frameHeight;
    CFit fit{0, 0, availableWidth, availableHeight};
    // A client narrower than the available area fills its height and is centred horizontally;
    // otherwise it fills the width and is centred vertically. For example, 800x600 on a 1920x1080
    // desktop with a 20x40 frame gives an available 1900x1040. Since 1.333 < 1.827, the width
    // becomes floor(1386.67+0.5)=1387 and x=(1920-1387)/2=266.
    if (aspect < static_cast<float>(availableWidth) / static_cast<float>(availableHeight)) {
        fit.width = static_cast<int>(std::floor(aspect * availableHeight + 0.5f));
        fit.x = (desktopWidth - fit.width) / 2;
    } else {
        fit.height = static_cast<int>(std::floor(availableWidth / aspect + 0.5f));
        fit.y = (desktopHeight - fit.height) / 2;
    }
    return fit;
}

bool CGameWindow::Create(int left, int top, int clientWidth, int clientHeight, const std::string& caption, uint32_t bits)
{
    // A true result is a failure: the asked size is tried first, and only if that fails is it
    // tried again fitted into the desktop.
    if (!CWindow::Create(left, top, clientWidth, clientHeight, caption, bits)) return false;
    // A zero dimension has no aspect to fit, so the first failure stands.
    if (clientWidth == 0 || clientHeight == 0) return true;
    CFit fit = FitIntoDesktop(clientWidth, clientHeight, screenWidth, screenHeight, frameWidth, frameHeight);
    return CWindow::Create(fit.x, fit.y, fit.width, fit.height, caption, bits);
}

void CGameWindow::CorrectAspect(int oldWidth, int oldHeight, int& newWidth, int& newHeight, double aspect, bool& byHeight)
{
    bool widthChanged = newWidth != oldWidth;
    bool heightChanged = newHeight != oldHeight;
    // When both changed (a corner), keep following the dimension followed last time.
    bool followWidth = widthChanged && (!heightChanged || !byHeight);
    if (followWidth) {
        // Both conversions truncate. For example, aspect 1.5 with a width of 900 gives a height of
        // 600.
        newHeight = static_cast<int>(newWidth / aspect);
        byHeight = false;
    } else if (heightChanged) {
        newWidth = static_cast<int>(newHeight * aspect);
        byHeight = true;
    }
}

void CGameWindow::OnResized(int newWidth, int newHeight)
{
    // Resizes while full screen leave the stored windowed size untouched.
    if (fullScreen) return;
    if (fixedAspect) {
        int correctedWidth = newWidth, correctedHeight = newHeight;
        CorrectAspect(width, height, correctedWidth, correctedHeight, aspect, sizingByHeight);
        if (correctedWidth != newWidth || correctedHeight != newHeight) {
            // The position is re-read so that SetBounds does not move the window back.
            window.GetPosition(x, y);   // the user may have moved it meanwhile
            window.SetBounds(x, y, correctedWidth, correctedHeight);
        }
        newWidth = correctedWidth;
        newHeight = correctedHeight;
    }
    width = newWidth;
    height = newHeight;
}

void CGameWindow::ToggleFullScreen()
{
    fullScreen = !fullScreen;
    window.SetFullScreen(fullScreen);
}
