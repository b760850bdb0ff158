// The renderer table: OpenGL first, the software renderer as the fall-back that always exists.
#include "graphics/RendererChoice.h"

#include "graphics/GdiRenderer.h"
#include "graphics/gl/GpuRenderer.h"

namespace {
// One backend: its name, whether it is the software kind, and a factory that returns a renderer
// not yet initialised.
struct CRendererEntry {
    const char* name;
    bool software;
    std::shared_ptr<IGraphicsRenderer> (*create)();
};

const CRendererEntry renderers[] = {
    {"opengl", false, [] { return std::shared_ptr<IGraphicsRenderer>(std::make_shared<CGpuRenderer>()); }},
    {"software", true, [] { return std::shared_ptr<IGraphicsRenderer>(std::make_shared<CGdiRenderer>()); }},
};
}

std::shared_ptr<IGraphicsRenderer> CreateRenderer(IWindow& window, bool forceSoftware, bool& software)
{
    for (const CRendererEntry& entry : renderers) {
        if (forceSoftware && !entry.software) continue;
        std::shared_ptr<IGraphicsRenderer> renderer = entry.create();
        // Init returns true on failure, so false means it started; a renderer that failed is
        // released when `renderer` leaves scope, and the loop tries the next entry.
        if (!renderer->Init(window)) {
            software = entry.software;
            return renderer;
        }
    }
    // Reached only when every tried entry failed; `software` is still set so the caller's flag is
    // defined.
    software = true;
    return nullptr;
}
