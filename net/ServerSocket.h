// CServerSocket: a TCP listener on the loopback interface (127.0.0.1 and ::1) that accepts,
// reads and writes its connections once per Update without ever blocking. Every connection is
// an actor made by the factory.
//
// Each connection's memory is bounded: a connection whose unsent answers pass sendLimit is not
// read until the peer takes them, and past maxConnections the connection idle longest is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "net/Actor.h"

class CServerSocket {
public:
    static constexpr size_t maxConnections = 64;
    static constexpr size_t sendLimit = 1 << 20;
    // Connections accepted in one Update at most.
    static constexpr int acceptsPerUpdate = 16;

    CServerSocket(std::shared_ptr<CActorFactory> factory, uint16_t port);
    virtual ~CServerSocket();
    CServerSocket(const CServerSocket&) = delete;
    CServerSocket& operator=(const CServerSocket&) = delete;

    // One round: listen when not listening (again after every failure, so a port in use is
    // tried each time), accept, read and write whatever is ready.
    void Update();

    bool IsListening() const { return !listenSockets.empty(); }
    size_t GetConnectionCount() const { return actors.size(); }
    int GetErrorCode() const { return errorCode; }
    int GetSystemError() const { return systemError; }

private:
    struct CConnection {
        std::unique_ptr<CActor> actor;
        uint64_t lastActive = 0;
    };

    bool Listen();
    int OpenListener(bool ipv6);
    void AcceptAll(int listener);
    void Accept(int socket, const std::string& peer);
    void CloseIdlest();
    void CloseEverything();
    void Fail(int code, int error);

    std::shared_ptr<CActorFactory> factory;
    uint16_t port;
    std::vector<int> listenSockets;
    int errorCode = 0;
    int systemError = 0;
    std::map<int, CConnection> actors;
    uint64_t round = 0;
};
