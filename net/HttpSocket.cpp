// HTTP requests over the client socket: the request text, the receive loop that feeds the
// response parser, redirects, and the download file (written under a temporary name and moved
// over the target only when the body is complete, so a failed transfer never leaves a cut file).
#include "net/HttpSocket.h"

#include <cstdio>
#include <cstring>

#include "files/Url.h"

namespace {
// Space and control bytes would break the request line: they travel percent-encoded.
std::string EncodeTarget(const std::string& target)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded = target.empty() || target[0] != '/' ? "/" : "";
    for (unsigned char c : target) {
        if (c <= 0x20 || c == 0x7f) {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 15];
        } else {
            encoded += static_cast<char>(c);
        }
    }
    return encoded;
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307;
}
}

CHttpSocket::CHttpSocket(const std::string& host, uint16_t port, bool secure) : CClientSocket(host, port, secure) {}

CHttpSocket::~CHttpSocket()
{
    DropDownload();
}

std::unique_ptr<CHttpSocket> CHttpSocket::ForUrl(const CUrl& url)
{
    const std::string& scheme = url.GetScheme();
    bool secure = scheme == "https://";
    if ((!secure && scheme != "http://" && !scheme.empty()) || url.GetHost().empty()) return nullptr;
    int port = url.GetPort();
    if (port < 0 || port > 65535) return nullptr;
    if (port == 0) port = secure ? 443 : 80;
    return std::make_unique<CHttpSocket>(url.GetHost(), static_cast<uint16_t>(port), secure);
}

std::unique_ptr<CHttpSocket> CHttpSocket::ForUrl(const std::string& url)
{
    return ForUrl(CUrl(url));
}

void CHttpSocket::SetHeaders(const CHeaders& headers)
{
    requestHeaders.clear();
    for (const auto& [name, value] : headers)
        if (!name.empty() && !HasLineBreak(name) && name.find(':') == std::string::npos && !HasLineBreak(value))
            requestHeaders[name] = value;
}

bool CHttpSocket::Get(const std::string& target)
{
    return Request("GET", target, nullptr, 0);
}

bool CHttpSocket::Post(const std::string& target, const void* body, size_t length)
{
    return Request("POST", target, body, length);
}

bool CHttpSocket::Request(const std::string& method, const std::string& newTarget, const void* body, size_t length)
{
    if (GetErrorCode() != NONE) return true;
    if (GetHost().empty() || HasLineBreak(GetHost())) {
        Fail(HOST_NOT_RESOLVED, 0);
        return true;
    }
    // Every request goes out on a connection of its own.
    Retarget(GetHost(), GetPort(), IsSecure());
    isPost = method == "POST";
    target = newTarget;
    redirects = 0;
    parser.Reset();
    DropDownload();
    std::string lengthText = std::to_string(length);
    requestText = WriteHead(method, target, isPost ? &lengthText : nullptr);
    if (body && length) requestText.append(static_cast<const char*>(body), length);
    Queue(requestText);
    return false;
}

std::string CHttpSocket::WriteHead(const std::string& method, const std::string& path, const std::string* length) const
{
    std::string text = method + " " + EncodeTarget(path) + " HTTP/1.1\r\nHost: " + GetHost() + "\r\nUser-Agent: " +
                       userAgent + "\r\nConnection: Keep-Alive\r\nCache-Control: no-cache\r\n";
    if (length) text += "Content-Length: " + *length + "\r\n";
    for (const auto& [name, value] : requestHeaders) text += name + ": " + value + "\r\n";
    return text + "\r\n";
}

bool CHttpSocket::Receive()
{
    bool failed = ReceiveStep();
    // A transfer that failed leaves no download file behind (and the target file as it was).
    if (failed) DropDownload();
    return failed;
}

bool CHttpSocket::ReceiveStep()
{
    if (GetErrorCode() != NONE) return true;
    if (IsComplete()) return false;
    // A redirect queued a new request, or the caller asks before the request went out.
    if (IsSending()) return Pump();
    std::string bytes;
    bool closed = false;
    if (ReadAvailable(bytes, closed)) return true;
    if (!bytes.empty() && parser.Feed(bytes.data(), bytes.size())) {
        Fail(parser.GetErrorCode(), 0);
        return true;
    }
    if (redirecting) return FollowRedirect();
    if (closed && !parser.IsComplete()) {
        parser.Finish();
        Fail(parser.GetErrorCode(), 0);
        return true;
    }
    return false;
}

// Resolves the location against the current request (an absolute path keeps the server, a
// relative one the folder) and queues a GET there.
bool CHttpSocket::FollowRedirect()
{
    redirecting = false;
    if (++redirects > maxRedirects) {
        Fail(TOO_MANY_REDIRECTS, redirects - 1);
        return true;
    }
    std::string next = location;
    if (next.find("://") == std::string::npos) {
        std::string scheme = IsSecure() ? "https://" : "http://";
        std::string base = scheme + GetHost() + ":" + std::to_string(GetPort());
        if (next.empty() || next[0] != '/') {
            std::string folder = CUrl("http://h" + EncodeTarget(target)).GetRequestTarget();
            folder = folder.substr(0, folder.find_first_of("?#"));
            next = folder.substr(0, folder.rfind('/') + 1) + next;
        }
        next = base + next;
    }
    CUrl url(next);
    std::unique_ptr<CHttpSocket> probe = ForUrl(url);
    if (!probe) {
        Fail(BAD_REDIRECT, 0, location);
        return true;
    }
    Retarget(probe->GetHost(), probe->GetPort(), probe->IsSecure());
    int count = redirects;
    bool failed = Get(url.GetRequestTarget());
    redirects = count;
    return failed || Pump();
}

bool CHttpSocket::CParser::OnHead()
{
    std::string location = GetHeader("location");
    if (owner.isPost || !IsRedirect(GetStatusCode()) || location.empty()) return false;
    owner.redirecting = true;
    owner.location = location;
    return true;
}

int CHttpSocket::CParser::OnBody(const char* data, size_t size)
{
    if (owner.downloadName.empty()) return CHttpResponseParser::OnBody(data, size);
    return owner.WriteDownload(data, size);
}

int CHttpSocket::CParser::OnComplete()
{
    return owner.downloadName.empty() ? 0 : owner.FinishDownload();
}

std::string CHttpSocket::TemporaryName() const
{
    return downloadName + ".download";
}

int CHttpSocket::WriteDownload(const char* data, size_t size)
{
    if (!download) {
        download = std::fopen(TemporaryName().c_str(), "wb");
        if (!download) return DOWNLOAD_OPEN_FAILED;
    }
    if (std::fwrite(data, 1, size, download) != size)
        return parser.GetPhase() == CHttpResponseParser::BODY_CHUNKED ? DOWNLOAD_CHUNK_WRITE_FAILED
                                                                     : DOWNLOAD_WRITE_FAILED;
    return 0;
}

// An empty body still makes an (empty) file; the complete file then takes the target's place.
int CHttpSocket::FinishDownload()
{
    if (!download) download = std::fopen(TemporaryName().c_str(), "wb");
    if (!download) return DOWNLOAD_NOT_OPEN;
    bool failed = std::fclose(download) != 0;
    download = nullptr;
    if (failed || std::rename(TemporaryName().c_str(), downloadName.c_str()) != 0) {
        std::remove(TemporaryName().c_str());
        return DOWNLOAD_CLOSE_FAILED;
    }
    return 0;
}

// A transfer that did not complete leaves the target as it was.
void CHttpSocket::DropDownload()
{
    if (!download) return;
    std::fclose(download);
    download = nullptr;
    std::remove(TemporaryName().c_str());
}
