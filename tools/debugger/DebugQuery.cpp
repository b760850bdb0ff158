// A minimal blocking HTTP/1.1 client for the debugger: connect to 127.0.0.1, send one request,
// read the head and Content-Length bytes of body.
#include "tools/debugger/DebugQuery.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Partial sends are resumed. MSG_NOSIGNAL makes a closed peer give an error instead of SIGPIPE. A
// send of 0 bytes also fails.
bool SendAll(int s, const std::string& bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        ssize_t sent = send(s, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        at += static_cast<size_t>(sent);
    }
    return true;
}

// Reads until `done` says the text is complete or the peer stops; false on a failure.
template <class Done> bool ReadUntil(int s, std::string& text, Done done)
{
    char buffer[4096];
    while (!done()) {
        ssize_t got = recv(s, buffer, sizeof buffer, 0);
        // A peer that closes before `done` is satisfied also gives false, as does an error or a
        // timeout.
        if (got <= 0) return false;
        text.append(buffer, static_cast<size_t>(got));
    }
    return true;
}
}

CDebugAnswer QueryDebugServer(int port, const std::string& method, const std::string& path, const std::string& body,
                              int timeoutSeconds)
{
    CDebugAnswer answer;
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) {
        answer.error = std::strerror(errno);
        return answer;
    }
    // The timeout limits each send and receive call, not the whole exchange.
    timeval limit{timeoutSeconds, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
    // Content-Length is sent only for POST, but the body is appended for any method.
    if (method == "POST") request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    std::string text;
    size_t headEnd = std::string::npos;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !SendAll(s, request) ||
        !ReadUntil(s, text, [&] { return (headEnd = text.find("\r\n\r\n")) != std::string::npos; })) {
        // errno 0 is taken to mean the peer closed the connection.
        answer.error = errno ? std::strerror(errno) : "the server closed the connection";
        close(s);
        return answer;
    }
    std::string head = text.substr(0, headEnd);
    size_t lengthAt = head.find("Content-Length: ");
    // 16 is the length of "Content-Length: ". The match is case-sensitive, and without it the body
    // is taken as empty.
    size_t length = lengthAt == std::string::npos ? 0 : std::strtoul(head.c_str() + lengthAt + 16, nullptr, 10);
    size_t bodyStart = headEnd + 4;
    // Part of the body may already have arrived with the head, so only the rest is read.
    if (!ReadUntil(s, text, [&] { return text.size() >= bodyStart + length; })) {
        answer.error = "the answer ended early";
        close(s);
        return answer;
    }
    close(s);
    // Offset 9 skips "HTTP/1.1 " to reach the status code. Bytes past the announced length are
    // left out of the body.
    answer.status = head.size() > 9 ? std::atoi(head.c_str() + 9) : 0;
    answer.body = text.substr(bodyStart, length);
    return answer;
}
