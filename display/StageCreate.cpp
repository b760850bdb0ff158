// Starting the stage on a window: the renderer comes from the ordered renderer table.
#include "display/Stage.h"

#include "graphics/IGraphicsRenderer.h"
#include "graphics/RendererChoice.h"

std::unique_ptr<CStage> CStage::Create(IWindow& window, bool forceSoftware, const CSettings& settings)
{
    bool software = false;
    std::shared_ptr<IGraphicsRenderer> renderer = CreateRenderer(window, forceSoftware, software);
    if (!renderer) return nullptr;
    return std::make_unique<CStage>(std::move(renderer), software, settings);
}
