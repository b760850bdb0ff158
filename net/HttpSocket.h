// CHttpSocket: one HTTP/1.1 request at a time over a CClientSocket ("http://" or "https://"):
// writes the GET or POST request, reads the response through CHttpResponseParser, follows
// redirects of a GET (301, 302, 303, 307; at most maxRedirects, each to the scheme, host and
// port its location names), and keeps the body in memory or writes it to a download file.
//
// Usage, once per frame: Pump while IsSending, otherwise Receive, until IsComplete or a failure
// (true). GetErrorCode and GetSystemError then say what failed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "net/ClientSocket.h"
#include "net/HttpResponseParser.h"

class CUrl;

class CHttpSocket : public CClientSocket {
public:
    using CHeaders = std::map<std::string, std::string>;

    enum ERROR_CODE {
        // Download file: could not be opened, a write of a body of known length failed, a write
        // of a chunk failed, closing (or moving into place) failed, nothing to complete.
        DOWNLOAD_OPEN_FAILED = 356,
        DOWNLOAD_WRITE_FAILED = 371,
        DOWNLOAD_CHUNK_WRITE_FAILED = 449,
        DOWNLOAD_CLOSE_FAILED = 463,
        DOWNLOAD_NOT_OPEN = 507,
        // Beyond these: more than maxRedirects redirects (a loop), a location that names no
        // usable "http://" or "https://" URL.
        TOO_MANY_REDIRECTS = 610,
        BAD_REDIRECT = 611,
    };
    static constexpr int maxRedirects = 10;
    static constexpr const char* userAgent = "CHttpSocket/1.0 (Windows) Velmora Framework";

    CHttpSocket(const std::string& host, uint16_t port = 80, bool secure = false);
    ~CHttpSocket() override;

    // A socket for the server a URL names: "http://" (default port 80), "https://" (443) or no
    // scheme (taken as http); nullptr for another scheme or an empty host.
    static std::unique_ptr<CHttpSocket> ForUrl(const CUrl& url);
    static std::unique_ptr<CHttpSocket> ForUrl(const std::string& url);

    // Queue a request for `target` ("/" is put in front when missing); true on immediate failure.
    bool Get(const std::string& target);
    bool Post(const std::string& target, const void* body, size_t length);
    // Receive what has arrived; true on failure. Follows a redirect by queueing the new request
    // (IsSending becomes true again).
    bool Receive();

    // Extra request headers, written in name order after the fixed ones. Pairs whose name or
    // value holds a line break (or whose name is empty) are left out.
    void SetHeaders(const CHeaders& headers);
    // Write the body to this file (made with "wb" when the first body bytes arrive, under a
    // temporary name that replaces the file only once the body is complete) instead of memory.
    void SetDownloadName(const std::string& name) { downloadName = name; }

    // The final response has arrived whole (never after a failure).
    bool IsComplete() const { return parser.IsComplete() && !redirecting && GetErrorCode() == NONE; }
    int GetPhase() const { return parser.GetPhase(); }
    int GetStatusCode() const { return parser.GetStatusCode(); }
    // The body kept in memory once complete (GetBody().c_str() is zero-terminated).
    const std::string& GetBody() const { return parser.GetBody(); }
    // The body's length in memory or in the download file.
    uint64_t GetBodyLength() const { return parser.GetReceivedBytes(); }
    const CHeaders& GetResponseHeaders() const { return parser.GetHeaders(); }
    int GetRedirectCount() const { return redirects; }
    bool IsPost() const { return isPost; }
    // The request text last queued (head and body).
    const std::string& GetRequestText() const { return requestText; }

private:
    class CParser : public CHttpResponseParser {
    public:
        explicit CParser(CHttpSocket& owner) : owner(owner) {}

    protected:
        bool OnHead() override;
        int OnBody(const char* data, size_t size) override;
        int OnComplete() override;

    private:
        CHttpSocket& owner;
    };

    bool Request(const std::string& method, const std::string& target, const void* body, size_t length);
    std::string WriteHead(const std::string& method, const std::string& target, const std::string* length) const;
    bool ReceiveStep();
    bool FollowRedirect();
    int WriteDownload(const char* data, size_t size);
    int FinishDownload();
    void DropDownload();
    std::string TemporaryName() const;

    CHeaders requestHeaders;
    bool isPost = false;
    std::string target;
    std::string requestText;
    std::string downloadName;
    FILE* download = nullptr;
    CParser parser{*this};
    bool redirecting = false;
    std::string location;
    int redirects = 0;
};
