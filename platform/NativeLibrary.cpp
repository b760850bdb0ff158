// Plug-in calls through dlopen.
#include "platform/NativeLibrary.h"

#include <dlfcn.h>

namespace {
using Function = const char* (*)(const char*);
using Release = void (*)(const char*);

// Closes the library on every way out of the call.
struct CLibrary {
    void* handle;
    ~CLibrary()
    {
        if (handle) dlclose(handle);
    }
};
}

bool CallNativeFunction(const std::string& nativePath, const std::string& function, const std::string& argument,
                        std::string& result)
{
    result.clear();
    if (nativePath.find('/') == std::string::npos) return true;
    CLibrary library{dlopen(nativePath.c_str(), RTLD_NOW | RTLD_LOCAL)};
    if (!library.handle) return true;
    auto call = reinterpret_cast<Function>(dlsym(library.handle, function.c_str()));
    if (!call) return true;
    const char* returned = call(argument.c_str());
    if (!returned) return true;
    // Without "Delete" nobody can say who owns the string: it is not used.
    auto release = reinterpret_cast<Release>(dlsym(library.handle, "Delete"));
    if (!release) return true;
    result = returned;
    release(returned);
    return false;
}
