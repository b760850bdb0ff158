// Finding the TLS module: beside the executable first (where a game ships it), then where this
// build made it.
#include "net/TlsModule.h"

#include <cstdio>

#include "platform/SharedModule.h"

namespace {
struct CTlsEntry {
    CreateTlsSessionFunction create = nullptr;
    std::string error;
};

CTlsEntry LoadEntry()
{
    CTlsEntry entry;
    std::string reason;
    void* address =
        LoadEngineModuleSymbol(VELMORA_TLS_MODULE_NAME, VELMORA_TLS_MODULE_PATH, VELMORA_TLS_ENTRY, reason);
    entry.create = reinterpret_cast<CreateTlsSessionFunction>(address);
    if (!entry.create) {
        entry.error = "TLS module not loaded: " + reason;
        std::fprintf(stderr, "velmora: https requests cannot be made: %s\n", reason.c_str());
    }
    return entry;
}
}

std::unique_ptr<ITlsSession> CreateTlsSession(std::string& error)
{
    // Loaded once, by whichever thread asks first; a failure is not retried.
    static const CTlsEntry entry = LoadEntry();
    std::unique_ptr<ITlsSession> session(entry.create ? entry.create() : nullptr);
    if (!session) error = entry.create ? "TLS session could not be made" : entry.error;
    return session;
}
