// CClientSocket: one outgoing TCP connection that never blocks its caller. The host name is
// looked up on a worker thread (the result kept in a process-wide cache), the connection is
// made, optionally secured with TLS, and queued bytes are sent as the socket takes them; every
// step progresses in Pump and ReadAvailable calls.
//
// Failures set errorCode (the table below) and systemError (errno, the lookup's error, or the
// certificate check's result) and close the socket; the first failure sticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class CResolver;
struct CSocketAddress;
class ITlsSession;

class CClientSocket {
public:
    enum ERROR_CODE {
        NONE = 0,
        HOST_NOT_RESOLVED = 118,
        SOCKET_FAILED = 160,
        CONNECT_FAILED = 211,
        WRITE_WAIT_FAILED = 279,
        CONNECTION_REFUSED = 300,
        SEND_FAILED = 328,
        NOT_CONNECTED = 369,
        READ_WAIT_FAILED = 416,
        RECEIVE_FAILED = 458,
        // TLS: the context or session could not be made, the handshake failed, the server's
        // certificate or host name did not verify, reading or writing through TLS failed.
        TLS_SETUP_FAILED = 600,
        TLS_HANDSHAKE_FAILED = 601,
        TLS_VERIFY_FAILED = 602,
        TLS_IO_FAILED = 603,
    };
    enum CONNECT_STATE { CLOSED = 0, CONNECTING = 1, CONNECTED = 2 };
    static constexpr uint32_t initialReceiveSize = 4095;
    // The receive buffer doubles up to this size at most.
    static constexpr uint32_t maxReceiveSize = 1 << 20;

    // `secure`: speak TLS over the connection, verifying the server's certificate and host name
    // against the system's trusted certificates.
    CClientSocket(const std::string& host, uint16_t port, bool secure = false);
    virtual ~CClientSocket();
    CClientSocket(const CClientSocket&) = delete;
    CClientSocket& operator=(const CClientSocket&) = delete;

    // Looks up, connects, shakes hands and sends queued bytes as far as possible without
    // waiting; true on failure. While the lookup or the connection is under way it reports no
    // failure and IsSending stays true.
    bool Pump();
    // Whether queued bytes remain, or the connection they wait for is not yet made.
    bool IsSending() const;
    bool IsConnected() const { return connectState == CONNECTED && !handshaking; }
    void Close();

    const std::string& GetHost() const { return host; }
    uint16_t GetPort() const { return port; }
    bool IsSecure() const { return secure; }
    int GetErrorCode() const { return errorCode; }
    int GetSystemError() const { return systemError; }
    // A readable reason for the failure where one is known (the TLS library's text), else "".
    const std::string& GetErrorText() const { return errorText; }
    int GetConnectState() const { return connectState; }
    uint32_t GetReceiveSize() const { return receiveSize; }

    // Forgets every cached host address (tests, and a network that changed).
    static void ClearHostCache();

protected:
    // Points the socket at another server; closes the current connection and drops queued bytes.
    void Retarget(const std::string& newHost, uint16_t newPort, bool newSecure);
    void Queue(std::string bytes);
    // Reads what has arrived, appending it to `into`; `closed` becomes true when the peer has
    // closed its side. True on failure.
    bool ReadAvailable(std::string& into, bool& closed);
    // Records a failure (only the first one sticks) and closes the socket.
    void Fail(int code, int error, const std::string& text = {});

private:
    bool StartLookup();
    bool FinishLookup();
    bool Connect(CSocketAddress address);
    bool StartTls();
    bool CheckConnected();
    bool Handshake();
    bool SendQueued();

    std::string host;
    uint16_t port;
    bool secure;
    int errorCode = NONE;
    int systemError = 0;
    std::string errorText;
    int socket = -1;
    int connectState = CLOSED;
    bool handshaking = false;
    // Bytes to send; the first array is sent from sendOffset on.
    std::deque<std::string> sendQueue;
    size_t sendOffset = 0;
    uint32_t receiveSize = initialReceiveSize;
    std::unique_ptr<CResolver> resolver;
    std::unique_ptr<ITlsSession> tls;
};
