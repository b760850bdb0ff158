// The listener with plain echoing actors: it listens on loopback only, serves many connections
// at once, keeps a client that never reads from growing its queue or stalling the others,
// makes room past its connection limit, and retries a port in use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <vector>

#include "net/ServerSocket.h"
#include "tests/net/NetTestSupport.h"

namespace {

// Echoes like the base actor and remembers every actor it made.
class CKeepingFactory : public CActorFactory {
public:
    std::unique_ptr<CActor> Create(int socket, const std::string& peer) override
    {
        auto actor = CActorFactory::Create(socket, peer);
        made.push_back(actor.get());
        peers.push_back(peer);
        return actor;
    }
    std::vector<CActor*> made;
    std::vector<std::string> peers;
};

// Runs rounds until `done` or the round limit; true when done.
template <class Done> bool RunUntil(CServerSocket& server, Done done, int rounds = 20000)
{
    for (int k = 0; k < rounds; ++k) {
        server.Update();
        if (done()) return true;
        poll(nullptr, 0, k < 100 ? 0 : 1);
    }
    return false;
}

// Bytes waiting on a client socket, read without blocking.
std::string ReadReady(int s)
{
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = recv(s, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) text.append(buffer, n);
    return text;
}

TEST(ServerSocket, EchoesManyConnectionsAtOnceOnLoopback)
{
    auto factory = std::make_shared<CKeepingFactory>();
    int port = FreePort();
    CServerSocket server(factory, static_cast<uint16_t>(port));
    server.Update();
    ASSERT_TRUE(server.IsListening());
    std::vector<int> clients;
    for (int k = 0; k < 40; ++k) {
        clients.push_back(Connect(port));
        ASSERT_GE(clients.back(), 0);
        SendText(clients.back(), "hello " + std::to_string(k));
    }
    std::vector<std::string> got(clients.size());
    auto allEchoed = [&] {
        for (size_t k = 0; k < clients.size(); ++k) got[k] += ReadReady(clients[k]);
        for (size_t k = 0; k < clients.size(); ++k)
            if (got[k] != "hello " + std::to_string(k)) return false;
        return true;
    };
    EXPECT_TRUE(RunUntil(server, allEchoed));
    EXPECT_EQ(factory->peers[0], "127.0.0.1");
    for (int c : clients) close(c);
    EXPECT_TRUE(RunUntil(server, [&] { return server.GetConnectionCount() == 0; }));
}

TEST(ServerSocket, ClientThatNeverReadsIsHeldBackAndOthersAreServed)
{
    auto factory = std::make_shared<CKeepingFactory>();
    int port = FreePort();
    CServerSocket server(factory, static_cast<uint16_t>(port));
    server.Update();
    int stuck = Connect(port);
    int small = 4096;
    setsockopt(stuck, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    fcntl(stuck, F_SETFL, O_NONBLOCK);
    ASSERT_TRUE(RunUntil(server, [&] { return factory->made.size() == 1; }));
    // Keep sending until the kernel takes no more: the server must stop reading at its limit.
    const std::string chunk(65536, 'x');
    size_t sent = 0;
    for (int k = 0; k < 4000; ++k) {
        ssize_t n = send(stuck, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) sent += static_cast<size_t>(n);
        server.Update();
    }
    EXPECT_GT(sent, CServerSocket::sendLimit);
    EXPECT_LE(factory->made[0]->GetPendingBytes(), CServerSocket::sendLimit + CActor::receiveSize);
    int other = Connect(port);
    SendText(other, "still here");
    std::string got;
    EXPECT_TRUE(RunUntil(server, [&] { return (got += ReadReady(other)) == "still here"; }));
    close(other);
    close(stuck);
}

TEST(ServerSocket, PastTheLimitTheIdlestConnectionGoes)
{
    auto factory = std::make_shared<CKeepingFactory>();
    int port = FreePort();
    CServerSocket server(factory, static_cast<uint16_t>(port));
    server.Update();
    std::vector<int> clients;
    for (size_t k = 0; k < CServerSocket::maxConnections; ++k) {
        clients.push_back(Connect(port));
        ASSERT_TRUE(RunUntil(server, [&] { return factory->made.size() == k + 1; }));
    }
    // Every connection but the first shows some traffic; then one more arrives.
    for (size_t k = 1; k < clients.size(); ++k) SendText(clients[k], "x");
    ASSERT_TRUE(RunUntil(server, [&] {
        for (size_t k = 1; k < clients.size(); ++k)
            if (factory->made[k]->HasPending()) return false;
        return true;
    }));
    int late = Connect(port);
    ASSERT_TRUE(RunUntil(server, [&] { return factory->made.size() == clients.size() + 1; }));
    EXPECT_EQ(server.GetConnectionCount(), CServerSocket::maxConnections);
    char byte;
    EXPECT_EQ(recv(clients[0], &byte, 1, 0), 0);   // closed by the server
    SendText(late, "late");
    std::string got;
    EXPECT_TRUE(RunUntil(server, [&] { return (got += ReadReady(late)) == "late"; }));
    for (int c : clients) close(c);
    close(late);
}

TEST(ServerSocket, PortInUseIsRetriedEachRound)
{
    int port = FreePort();
    int holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(holder, 1), 0);
    CServerSocket server(std::make_shared<CActorFactory>(), static_cast<uint16_t>(port));
    server.Update();
    server.Update();
    EXPECT_FALSE(server.IsListening());
    EXPECT_NE(server.GetErrorCode(), 0);
    close(holder);
    server.Update();
    EXPECT_TRUE(server.IsListening());
}

}  // namespace
