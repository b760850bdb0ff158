// CHttpActor: a connection that reads HTTP/1.1 requests (GET, and POST with a Content-Length
// body) and writes answers. Requests are parsed as bytes arrive, across any split into pieces;
// several requests may come in one piece. Subclasses answer in OnGet and OnPost.
//
// Malformed requests are not answered, and nothing later on that connection is. Requests whose
// Host or Origin is not the loopback interface are answered 403: only programs on this machine
// reach the server, so no web page in the player's browser can drive it. The size of each part
// of a request is bounded; a request that passes a bound closes the connection.
#pragma once

#include <cstddef>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "net/Actor.h"

class CHttpActor : public CActor {
public:
    using CHeaders = std::map<std::string, std::string>;

    // Bounds of one request.
    static constexpr size_t maxMethodBytes = 16;
    static constexpr size_t maxLineBytes = 8192;      // request target, version, one header line
    static constexpr size_t maxHeaderBytes = 32768;   // all header lines of a request
    static constexpr size_t maxHeaderLines = 100;
    static constexpr int maxBodyBytes = 2 << 20;

    CHttpActor(int socket, std::string peerAddress) : CActor(socket, std::move(peerAddress)) {}

    // The request parser; true (close) only when a request passes a bound.
    bool OnData(const char* bytes, size_t length) override;

    void RespondOk(const std::string& body) { Respond("200 OK", body, true); }
    // Queues one answer: status line, date, connection, type, length, the extra headers in name
    // order, then the body. The connection stays open whatever `keepAlive` says.
    virtual void RespondWithHeaders(const std::string& status, const std::string& body, bool keepAlive,
                                    const CHeaders& extra);
    void Respond(const std::string& status, const std::string& body, bool keepAlive)
    {
        RespondWithHeaders(status, body, keepAlive, {});
    }

    // The head of an answer sent at `now`.
    static std::string FormatHead(const std::string& status, size_t length, bool keepAlive, const CHeaders& extra,
                                  std::time_t now);
    // Whether a Host header value ("name[:port]") names the loopback interface.
    static bool IsLoopbackHost(const std::string& host);
    // Whether an Origin header value is a page served from the loopback interface over http.
    static bool IsLoopbackOrigin(const std::string& origin);

protected:
    virtual void OnGet(const std::string& path) = 0;
    // `body` has a zero byte behind its `length` bytes.
    virtual void OnPost(const std::string& path, const char* body, size_t length) = 0;
    // The headers of the request being answered, by lower-cased name.
    const CHeaders& GetHeaders() const { return headers; }

private:
    enum STATE { BETWEEN, METHOD, TARGET, VERSION, HEADER_LINES, BODY };
    enum STEP { GO_ON, WAIT, CLOSE };

    void Reset();
    STEP ReadMethod(char c);
    // Collects a CR LF ended line into `into`; true when the line is complete.
    bool ReadLine(char c, std::string& into, STEP& step);
    STEP EndHeaderLine();
    void SplitHeaders();
    STEP ReadBody(const char* bytes, size_t length, size_t& at);
    void Dispatch();

    int parseState = BETWEEN;
    std::string method;
    bool isPost = false;
    std::string path;
    std::string version;
    bool pendingCr = false;
    std::string line;
    std::vector<std::string> headerLines;
    size_t headerBytes = 0;
    CHeaders headers;
    int contentLength = -1;   // -1: not yet read
    std::string body;
    bool abandoned = false;   // a malformed request came: nothing more is read or answered
};
