// Fuzz target: any bytes as a server's answer to the HTTP client's response parser, fed in pieces
// whose sizes come from the first byte, as the network may split them, then the connection
// closes. The parser must end in a consistent state with its memory bounded.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "net/HttpResponseParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const size_t piece = data[0] % 64 + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    CHttpResponseParser parser(1 << 16);
    bool failed = false;
    for (size_t at = 0; at < size - 1 && !failed; at += piece)
        failed = parser.Feed(bytes + at, std::min(piece, size - 1 - at));
    bool complete = parser.IsComplete();
    if (failed != (parser.GetErrorCode() != 0)) __builtin_trap();
    // Failure and completion exclude each other, and a failure sticks.
    bool finishFailed = parser.Finish();
    if (complete == finishFailed || (failed && !finishFailed)) __builtin_trap();
    if (parser.GetBody().size() > (1 << 16) || parser.GetBody().size() > size) __builtin_trap();
    // A complete body of known length is exactly that long.
    if (complete && parser.GetContentLength() >= 0 && parser.GetHeader("transfer-encoding").empty() &&
        parser.GetStatusCode() != 204 && parser.GetStatusCode() != 304 &&
        parser.GetBody().size() != static_cast<uint64_t>(parser.GetContentLength()))
        __builtin_trap();
    return 0;
}
