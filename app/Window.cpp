// Window creation with the desktop check and centring.
#include "app/Window.h"

// Closes the platform window on destruction, so it does not outlive this CWindow.
CWindow::~CWindow()
{
    Close();
}

// Only WS_POPUP and WS_THICKFRAME matter here: WS_POPUP makes the window frameless and then
// overrides WS_THICKFRAME, so WS_POPUP | WS_THICKFRAME gives a frameless window that cannot be
// resized.
IWindow::CStyle CWindow::ToPlatformStyle(uint32_t bits)
{
    IWindow::CStyle platformStyle;
    platformStyle.frameless = (bits & WS_POPUP) != 0;
    platformStyle.resizable = !platformStyle.frameless && (bits & WS_THICKFRAME) != 0;
    return platformStyle;
}

bool CWindow::Create(int left, int top, int clientWidth, int clientHeight, const std::string& caption, uint32_t bits)
{
    // Closing first lets a second Create replace the existing window.
    Close();
    style = bits | WS_CLIPCHILDREN;
    // The desktop size is kept, and SetBounds centres with it, so SetBounds relies on an earlier
    // Create.
    window.GetDesktopSize(screenWidth, screenHeight);
    window.GetFrameSize(ToPlatformStyle(style), frameWidth, frameHeight);
    int outerWidth = screenWidth, outerHeight = screenHeight;
    // A zero width or height means filling the desktop: on 1920 x 1080 with a 16 x 39 frame, the
    // client becomes 1904 x 1041.
    if (clientWidth != 0 && clientHeight != 0) {
        outerWidth = clientWidth + frameWidth;
        outerHeight = clientHeight + frameHeight;
    } else {
        clientWidth = screenWidth - frameWidth;
        clientHeight = screenHeight - frameHeight;
    }
    // Failing here leaves style and frame sizes updated but creates nothing.
    if (outerWidth > screenWidth || outerHeight > screenHeight) return true;
    // Centring uses the outer size: on a 1920 desktop, an outer width of 1296 gives x = 312.
    x = left == CENTRE ? (screenWidth - outerWidth) / 2 : left;
    y = top == CENTRE ? (screenHeight - outerHeight) / 2 : top;
    width = clientWidth;
    height = clientHeight;
    aspect = static_cast<double>(width) / height;
    IWindow::CStyle platformStyle = ToPlatformStyle(style);
    platformStyle.openGl = openGl;
    return window.Create(x, y, width, height, platformStyle, caption);
}

void CWindow::SetBounds(int left, int top, int clientWidth, int clientHeight, uint32_t bits)
{
    style = bits | WS_CLIPCHILDREN;
    window.GetFrameSize(ToPlatformStyle(style), frameWidth, frameHeight);
    // Unlike Create, this neither checks the desktop size nor changes aspect.
    x = left == CENTRE ? (screenWidth - clientWidth - frameWidth) / 2 : left;
    y = top == CENTRE ? (screenHeight - clientHeight - frameHeight) / 2 : top;
    width = clientWidth;
    height = clientHeight;
    window.SetStyle(ToPlatformStyle(style));
    window.SetBounds(x, y, width, height);
}

void CWindow::Close()
{
    if (window.Exists()) window.Destroy();
}
