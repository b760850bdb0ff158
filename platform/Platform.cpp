// The backend table: tried in order, the first that starts serves the process.
#include "platform/IPlatform.h"

#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlPlatform.h"

namespace {
struct CBackendEntry {
    const char* name;
    std::unique_ptr<IPlatform> (*create)();
};

const CBackendEntry backends[] = {
    {"sdl", CreateSdlPlatform},
    {"headless", CreateHeadlessPlatform},
};
}

std::unique_ptr<IPlatform> CreatePlatform(const std::string& name)
{
    for (const CBackendEntry& entry : backends) {
        if (!name.empty() && name != entry.name) continue;
        if (std::unique_ptr<IPlatform> platform = entry.create()) return platform;
    }
    return nullptr;
}
