// Fuzz target: any bytes as requests to the HTTP parser, fed in pieces whose sizes come from the
// first byte, as the network may split them; every request that gets through is answered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/HttpActor.h"

namespace {
class CAnsweringActor : public CHttpActor {
public:
    CAnsweringActor() : CHttpActor(-1, "127.0.0.1") {}

protected:
    void OnGet(const std::string& path) override { Respond("200", path, false); }
    void OnPost(const std::string& path, const char* body, size_t length) override
    {
        if (body[length] != '\0') __builtin_trap();
        Respond("200", path + std::string(body, length), false);
    }
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t piece = data[0] % 64 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    CAnsweringActor actor;
    for (size_t at = 0; at < size - 1; at += piece) {
        size_t length = std::min(piece, size - 1 - at);
        if (actor.OnData(bytes + at, length)) break;
    }
    // Queued answers stay within what the requests could have asked for.
    if (actor.GetPendingBytes() > 1000 * (size + 1)) __builtin_trap();
    return 0;
}
