// The listener's round: listen on the loopback addresses, poll every socket with a zero time-out,
// accept, receive and flush; connections that closed are dropped after the round.
#include "net/ServerSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {
enum ERROR_CODE { SOCKET_FAILED = 1, BIND_FAILED = 2, LISTEN_FAILED = 3, POLL_FAILED = 4, ACCEPT_FAILED = 5 };

void SetOption(int socket, int level, int name, int value)
{
    setsockopt(socket, level, name, &value, sizeof value);
}
}

CServerSocket::CServerSocket(std::shared_ptr<CActorFactory> factory, uint16_t port)
    : factory(std::move(factory)), port(port)
{
}

CServerSocket::~CServerSocket()
{
    // Answers already made (say to the request that ended the engine) get one chance to go out.
    for (auto& [socket, connection] : actors) connection.actor->Flush();
    CloseEverything();
}

void CServerSocket::Fail(int code, int error)
{
    errorCode = code;
    systemError = error;
}

// A listening socket on the loopback address of one family; -1 on failure (recorded).
int CServerSocket::OpenListener(bool ipv6)
{
    int s = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) {
        Fail(SOCKET_FAILED, errno);
        return -1;
    }
    linger off{0, 0};
    setsockopt(s, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    SetOption(s, SOL_SOCKET, SO_REUSEADDR, 1);
    SetOption(s, IPPROTO_TCP, TCP_NODELAY, 1);
    int bound;
    if (ipv6) {
        SetOption(s, IPPROTO_IPV6, IPV6_V6ONLY, 1);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } else {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    if (bound != 0 || listen(s, 128) != 0) {
        Fail(bound != 0 ? BIND_FAILED : LISTEN_FAILED, errno);
        close(s);
        return -1;
    }
    return s;
}

// IPv4 must listen; ::1 joins when the machine has IPv6.
bool CServerSocket::Listen()
{
    int v4 = OpenListener(false);
    if (v4 < 0) return true;
    listenSockets.push_back(v4);
    int v6 = OpenListener(true);
    if (v6 >= 0) listenSockets.push_back(v6);
    return false;
}

void CServerSocket::Update()
{
    ++round;
    if (listenSockets.empty() && Listen()) return CloseEverything();
    for (auto it = actors.begin(); it != actors.end();) {
        if (it->second.actor->IsClosed() || it->second.actor->IsFinished()) it = actors.erase(it);
        else ++it;
    }
    std::vector<pollfd> fds;
    for (int s : listenSockets) fds.push_back({s, POLLIN, 0});
    for (const auto& [s, connection] : actors) {
        short events = 0;
        // A peer that does not take its answers is not read: its requests wait in the kernel.
        if (!connection.actor->IsPeerDone() && connection.actor->GetPendingBytes() < sendLimit) events |= POLLIN;
        if (connection.actor->HasPending()) events |= POLLOUT;
        fds.push_back({s, events, 0});
    }
    int ready = poll(fds.data(), fds.size(), 0);
    if (ready < 0) {
        if (errno == EINTR) return;
        Fail(POLL_FAILED, errno);
        return CloseEverything();
    }
    if (ready == 0) return;
    size_t k = 0;
    for (; k < listenSockets.size(); ++k)
        if (fds[k].revents & POLLIN) AcceptAll(fds[k].fd);
    if (listenSockets.empty()) return;   // accepting failed and closed everything
    for (; k < fds.size(); ++k) {
        auto found = actors.find(fds[k].fd);
        if (found == actors.end() || !fds[k].revents) continue;
        CActor& actor = *found->second.actor;
        found->second.lastActive = round;
        // A hang-up or error is found by reading (or by writing when reading is held back).
        if (!actor.IsClosed() && (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) && (fds[k].events & POLLIN))
            actor.Receive();
        if (!actor.IsClosed() && (fds[k].revents & (POLLOUT | POLLHUP | POLLERR))) actor.Flush();
    }
    for (auto it = actors.begin(); it != actors.end();) {
        if (it->second.actor->IsClosed()) it = actors.erase(it);
        else ++it;
    }
}

void CServerSocket::AcceptAll(int listener)
{
    for (int n = 0; n < acceptsPerUpdate; ++n) {
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        int s = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (s < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) return;
            Fail(ACCEPT_FAILED, errno);
            return CloseEverything();
        }
        char text[INET6_ADDRSTRLEN] = "";
        if (peer.ss_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&peer)->sin_addr, text, sizeof text);
        else if (peer.ss_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr, text, sizeof text);
        Accept(s, text);
    }
}

void CServerSocket::Accept(int socket, const std::string& peer)
{
    SetOption(socket, IPPROTO_TCP, TCP_NODELAY, 1);
    if (actors.size() >= maxConnections) CloseIdlest();
    std::unique_ptr<CActor> actor = factory->Create(socket, peer);
    if (!actor) {
        close(socket);
        return;
    }
    actors[socket] = CConnection{std::move(actor), round};
}

// Makes room for a new connection: the one that has waited longest without any traffic goes.
void CServerSocket::CloseIdlest()
{
    auto idlest = actors.begin();
    for (auto it = actors.begin(); it != actors.end(); ++it)
        if (it->second.lastActive < idlest->second.lastActive) idlest = it;
    if (idlest != actors.end()) actors.erase(idlest);
}

void CServerSocket::CloseEverything()
{
    for (int s : listenSockets) {
        shutdown(s, SHUT_RDWR);
        close(s);
    }
    listenSockets.clear();
    actors.clear();
}
