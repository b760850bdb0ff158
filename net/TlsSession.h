// CTlsSession: TLS over a connected non-blocking socket, with the server's certificate chain and
// host name (or IP address) checked against the system's trusted certificates (which honour
// SSL_CERT_FILE and SSL_CERT_DIR). Only net/ sees the TLS library.
#pragma once

#include <cstddef>
#include <string>

struct ssl_ctx_st;
struct ssl_st;

class CTlsSession {
public:
    // What a step did: finished, must wait for the socket, or failed (GetError* tell why).
    enum STEP { DONE, WAIT, FAILED };

    CTlsSession() = default;
    ~CTlsSession();
    CTlsSession(const CTlsSession&) = delete;
    CTlsSession& operator=(const CTlsSession&) = delete;

    // Prepares a client session on `socket` for `host` (SNI and the name to verify).
    STEP Start(int socket, const std::string& host);
    STEP Handshake();
    // Sends up to `size` bytes; `sent` tells how many went.
    STEP Write(const char* data, size_t size, size_t& sent);
    // Reads up to `size` bytes; `got` 0 with DONE means the peer closed the session.
    STEP Read(char* data, size_t size, size_t& got);

    int GetErrorCode() const { return errorCode; }
    int GetSystemError() const { return systemError; }
    const std::string& GetErrorText() const { return errorText; }

private:
    STEP Fail(int code, int error, const std::string& text);
    STEP Check(int result, int code);

    ssl_ctx_st* context = nullptr;
    ssl_st* session = nullptr;
    int errorCode = 0;
    int systemError = 0;
    std::string errorText;
};
