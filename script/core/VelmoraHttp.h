// CVelmoraHttp: the engine's one tag-driven HTTP request. The httpget/httppost tags hand it a
// queued request with a copy of their block; the frame step advances it once per frame without
// ever waiting, until it ends with a result or is dropped.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "script/ScriptBlock.h"

class CHttpSocket;

class CVelmoraHttp {
public:
    // How a request ended: the HTTP status and the body, or a negative code with the failure
    // message (game charset) and the socket's diagnostic codes.
    struct CResult {
        int code = 0;
        std::string text;
    };

    CVelmoraHttp();
    ~CVelmoraHttp();
    CVelmoraHttp(const CVelmoraHttp&) = delete;
    CVelmoraHttp& operator=(const CVelmoraHttp&) = delete;

    bool IsActive() const { return socket != nullptr; }
    // Takes over a queued request and the tag that started it.
    void Begin(std::unique_ptr<CHttpSocket> request, const CScriptBlock& block);
    // Sends or receives what the socket takes now. Once the request has ended, its result; the
    // request is then dropped (the tag stays readable until the next Begin).
    std::optional<CResult> Advance(int charset);
    void Drop();
    const CScriptBlock& GetTag() const { return tag; }

    // "message(errorCode,systemError)" for a failure of `socket` (codes 0 without one).
    static std::string FailureText(const char* utf8Message, const CHttpSocket* socket, int charset);

private:
    std::unique_ptr<CHttpSocket> socket;
    CScriptBlock tag;
};
