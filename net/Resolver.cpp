// Host name lookups on detached worker threads: each lookup has a shared state that the worker
// fills and the owner polls, so an owner that goes away never waits for a slow lookup.
#include "net/Resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

struct CResolver::CState {
    std::mutex mutex;
    bool done = false;
    int error = 0;
    CSocketAddress address;
};

bool CSocketAddress::FromNumeric(const std::string& text, CSocketAddress& address)
{
    address = {};
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address.storage);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        address.length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address.storage);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        address.length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

void CSocketAddress::SetPort(uint16_t port)
{
    if (storage.ss_family == AF_INET) reinterpret_cast<sockaddr_in*>(&storage)->sin_port = htons(port);
    else if (storage.ss_family == AF_INET6) reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port = htons(port);
}

CResolver::CResolver(const std::string& host) : state(std::make_shared<CState>())
{
    try {
        std::thread([state = state, host] { Look(*state, host); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the lookup fails like a name that is not found for now.
        std::lock_guard lock(state->mutex);
        state->error = EAI_AGAIN;
        state->done = true;
    }
}

void CResolver::Look(CState& state, const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    CSocketAddress address;
    // The first address given is the one used, whatever its family.
    if (error == 0 && found && found->ai_addrlen <= sizeof address.storage) {
        std::memcpy(&address.storage, found->ai_addr, found->ai_addrlen);
        address.length = found->ai_addrlen;
    } else if (error == 0) {
        error = EAI_FAIL;
    }
    if (found) freeaddrinfo(found);
    std::lock_guard lock(state.mutex);
    state.error = error;
    state.address = address;
    state.done = true;
}

CResolver::~CResolver() = default;

bool CResolver::IsDone() const
{
    std::lock_guard lock(state->mutex);
    return state->done;
}

bool CResolver::GetResult(CSocketAddress& address, int& error) const
{
    std::lock_guard lock(state->mutex);
    error = state->error;
    address = state->address;
    return !state->done || error != 0;
}
