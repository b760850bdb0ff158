// The per-frame progress of the tag-driven HTTP request: send while bytes are queued, else
// receive, and turn the end into a result for the tag's variables.
#include "script/core/VelmoraHttp.h"

#include <cstdio>

#include "base/Charset.h"
#include "net/HttpSocket.h"

namespace {
const char* const SEND_FAILED = "サーバとの通信に失敗しました";
const char* const RECEIVE_FAILED = "サーバからの受信に失敗しました";
}

CVelmoraHttp::CVelmoraHttp() = default;
CVelmoraHttp::~CVelmoraHttp() = default;

void CVelmoraHttp::Begin(std::unique_ptr<CHttpSocket> request, const CScriptBlock& block)
{
    socket = std::move(request);
    tag = block;
}

void CVelmoraHttp::Drop()
{
    socket.reset();
}

std::optional<CVelmoraHttp::CResult> CVelmoraHttp::Advance(int charset)
{
    if (!socket) return std::nullopt;
    std::optional<CResult> result;
    if (socket->IsSending()) {
        if (socket->Pump()) result = CResult{-2, FailureText(SEND_FAILED, socket.get(), charset)};
    } else if (socket->Receive()) {
        result = CResult{-3, FailureText(RECEIVE_FAILED, socket.get(), charset)};
    } else if (socket->IsComplete()) {
        // The body as text ends at its first zero byte, as scripts have always seen it.
        result = CResult{socket->GetStatusCode(), std::string(socket->GetBody().c_str())};
    }
    if (result) Drop();
    return result;
}

std::string CVelmoraHttp::FailureText(const char* utf8Message, const CHttpSocket* socket, int charset)
{
    char codes[32];
    std::snprintf(codes, sizeof codes, "(%d,%d)", socket ? socket->GetErrorCode() : 0,
                  socket ? socket->GetSystemError() : 0);
    return std::string(CCharset::Literal(utf8Message, charset)) + codes;
}
