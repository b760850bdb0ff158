// The stage's screenshot: a copy of the picture last drawn, and the game area of that copy
// scaled to the size a save wants.
#include <algorithm>

#include "display/Stage.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/MemorySurface.h"
#include "graphics/ScaledCopy.h"

void CStage::TakeScreenshot()
{
    renderer->CopyScreen(screenshot);
}

std::shared_ptr<CSurface> CStage::MakeScreenshot(int width, int height) const
{
    const int shotWidth = screenshot->GetWidth(), shotHeight = screenshot->GetHeight();
    if (shotWidth <= 0 || shotHeight <= 0 || width < 1 || height < 1) return nullptr;
    auto picture = std::make_shared<CSurface>();
    if (picture->Create(width, height, ISurface::BITS_24, 0)) return nullptr;
    // The game area lies between the bars. When the sides are cut (negative offsets) the copy
    // holds only what the window showed, and that is what is saved.
    const float x = std::max(viewOffsetX, 0.0f), y = std::max(viewOffsetY, 0.0f);
    if (ScaledCopy(*picture, 0, 0, width, height, *screenshot, x, y, shotWidth - 2 * x, shotHeight - 2 * y))
        return nullptr;
    return picture;
}
