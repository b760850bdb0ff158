// ITlsSession: TLS over a connected non-blocking socket, with the server's certificate chain and
// host name (or IP address) checked against the system's trusted certificates (which honour
// SSL_CERT_FILE and SSL_CERT_DIR). The implementation lives in the TLS module (see
// TlsModule.h), so the engine itself never links the TLS library.
#pragma once

#include <cstddef>
#include <string>

class ITlsSession {
public:
    // What a step did: finished, must wait for the socket, or failed (GetError* tell why).
    enum STEP { DONE, WAIT, FAILED };

    virtual ~ITlsSession() = default;

    // Prepares a client session on `socket` for `host` (SNI and the name to verify).
    virtual STEP Start(int socket, const std::string& host) = 0;
    virtual STEP Handshake() = 0;
    // Sends up to `size` bytes; `sent` tells how many went.
    virtual STEP Write(const char* data, size_t size, size_t& sent) = 0;
    // Reads up to `size` bytes; `got` 0 with DONE means the peer closed the session.
    virtual STEP Read(char* data, size_t size, size_t& got) = 0;

    // A CClientSocket error code, the library's or the system's error number, and the reason.
    virtual int GetErrorCode() const = 0;
    virtual int GetSystemError() const = 0;
    virtual const std::string& GetErrorText() const = 0;
};

// The TLS module's entry point: a new session, owned by the caller. The number in the name
// changes whenever this interface does, so a module built for another one is not used.
#define VELMORA_TLS_ENTRY "VelmoraCreateTlsSession1"
using CreateTlsSessionFunction = ITlsSession* (*)();
