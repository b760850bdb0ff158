// CResolver: looks a host name up on a worker thread so that the caller never blocks. The
// worker touches nothing but the lookup's own shared state; a lookup whose owner is gone
// finishes on its own and is dropped.
#pragma once

#include <sys/socket.h>

#include <memory>
#include <string>

// One socket address of any family (IPv4 or IPv6), without a port of its own meaning: the
// connecting side sets the port.
struct CSocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    // A numeric IPv4 or IPv6 address text as an address; false when `text` is no such text.
    static bool FromNumeric(const std::string& text, CSocketAddress& address);
    void SetPort(uint16_t port);
};

class CResolver {
public:
    // Starts looking `host` up.
    explicit CResolver(const std::string& host);
    ~CResolver();
    CResolver(const CResolver&) = delete;
    CResolver& operator=(const CResolver&) = delete;

    // Whether the lookup has ended (found or failed).
    bool IsDone() const;
    // After IsDone: true when the name was not found (`error` holds the lookup's error number);
    // otherwise `address` is the first address the lookup gave.
    bool GetResult(CSocketAddress& address, int& error) const;

private:
    struct CState;
    static void Look(CState& state, const std::string& host);
    std::shared_ptr<CState> state;
};
