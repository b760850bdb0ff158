// CActor: one accepted TCP connection of a CServerSocket, and CActorFactory, which makes them.
// The actor reads what arrived, hands it to OnData and sends queued bytes as the socket takes
// them; nothing here ever blocks.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

class CActor {
public:
    // Bytes one receive takes at most (a zero byte is stored behind them).
    static constexpr size_t receiveSize = 4095;

    CActor(int socket, std::string peerAddress);
    virtual ~CActor();
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;

    // Bytes that arrived; true asks the server to close the connection. The base echoes them.
    virtual bool OnData(const char* bytes, size_t length);
    // True asks the server to close the connection before its next poll.
    virtual bool IsFinished() { return false; }

    // Reads once; the peer's close, a failure or OnData's request closes the connection.
    void Receive();
    // Queues bytes to send; they go out as the socket accepts them.
    void Send(std::string bytes);
    // Sends as much of the queue as the socket accepts; a failure closes the connection.
    void Flush();
    // Shuts down both directions and closes the socket.
    void Close();

    bool IsClosed() const { return socket < 0; }
    // The peer closed its side; the connection lives on only until its answers are sent.
    bool IsPeerDone() const { return peerDone; }
    int GetSocket() const { return socket; }
    const std::string& GetPeerAddress() const { return peerAddress; }
    bool HasPending() const { return !sendQueue.empty(); }
    // Bytes queued and not yet sent.
    size_t GetPendingBytes() const { return pendingBytes; }
    int GetErrorCode() const { return errorCode; }
    int GetSystemError() const { return systemError; }

protected:
    void RecordFailure(int code, int error);

private:
    std::string peerAddress;
    int errorCode = 0;
    int systemError = 0;
    int socket;
    char receiveBuffer[receiveSize + 1];
    std::deque<std::string> sendQueue;
    size_t sendOffset = 0;
    size_t pendingBytes = 0;
    bool peerDone = false;
};

class CActorFactory {
public:
    virtual ~CActorFactory() = default;
    // The actor of a connection just accepted; `peerAddress` is the client's address as text.
    virtual std::unique_ptr<CActor> Create(int socket, const std::string& peerAddress);
};
