// Loading the engine's own modules through dlopen.
#include "platform/SharedModule.h"

#include <dlfcn.h>

#include "platform/Folders.h"

void* LoadModuleSymbol(const std::vector<std::string>& paths, const char* symbol, std::string& error)
{
    // Preset so that an empty list, or one with only empty paths, still explains the null result.
    error = "no module path";
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        // Local binding: the module's libraries stay out of the engine's own symbol lookup.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = dlerror();
            // dlerror can return null, so the path itself is named instead.
            error = reason ? reason : path + ": cannot be loaded";
            continue;
        }
        // The handle is deliberately never closed here, so the returned address stays valid.
        if (void* address = dlsym(handle, symbol)) return address;
        error = path + ": no " + symbol;
        // A module without the symbol is unloaded before the next path is tried.
        dlclose(handle);
    }
    return nullptr;
}

void* LoadEngineModuleSymbol(const char* fileName, const char* buildPath, const char* symbol, std::string& error)
{
    const std::string executable = GetExecutablePath();
    // rfind keeps the trailing "/", so "/opt/game/run" with fileName "m.so" gives
    // "/opt/game/m.so".
    const std::string beside =
        executable.empty() ? std::string() : executable.substr(0, executable.rfind('/') + 1) + fileName;
    return LoadModuleSymbol({beside, buildPath}, symbol, error);
}
