// The outgoing connection's steps, each taken as far as it goes without waiting: lookup (numeric
// address, cache, or worker thread), non-blocking connect, TLS handshake, sending the queue and
// reading what has arrived.
#include "net/ClientSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include "net/Resolver.h"
#include "net/TlsModule.h"

namespace {
// Host name to the first address its lookup gave, for the whole process.
std::mutex cacheMutex;
// Shared by every socket in the process and guarded by cacheMutex. FinishLookup writes entries,
// StartLookup reads them, and only ClearHostCache removes them. A later lookup of the same name
// overwrites the entry.
std::map<std::string, CSocketAddress> hostCache;

// Bytes read in one ReadAvailable at most, so one call never holds the frame for long.
constexpr size_t readLimitPerCall = 4u << 20;

// Whether a zero-time poll finds `events` ready on `socket`; -1 when poll fails.
int Ready(int socket, short events)
{
    pollfd fd{socket, events, 0};
    int result;
    // Retried on EINTR so that an interrupted zero-time poll is not taken as a failure.
    do result = poll(&fd, 1, 0);
    while (result < 0 && errno == EINTR);
    if (result < 0) return -1;
    // POLLERR or POLLHUP count as ready, so the caller goes on to getsockopt or send and learns
    // the error there instead of waiting forever.
    return result > 0 && (fd.revents & (events | POLLERR | POLLHUP)) ? 1 : 0;
}
}

CClientSocket::CClientSocket(const std::string& host, uint16_t port, bool secure)
    : host(host), port(port), secure(secure)
{
}

CClientSocket::~CClientSocket()
{
    Close();
}

void CClientSocket::ClearHostCache()
{
    std::lock_guard lock(cacheMutex);
    hostCache.clear();
}

void CClientSocket::Close()
{
    // The TLS session is released before its descriptor is closed. errorCode and sendQueue are
    // left alone, so queued bytes survive a Close.
    tls.reset();
    resolver.reset();
    if (socket >= 0) close(socket);
    socket = -1;
    connectState = CLOSED;
    handshaking = false;
}

void CClientSocket::Fail(int code, int error, const std::string& text)
{
    // Later failures keep their own codes out, but they still close the socket.
    if (errorCode == NONE) {
        errorCode = code;
        systemError = error;
        errorText = text;
    }
    Close();
}

void CClientSocket::Retarget(const std::string& newHost, uint16_t newPort, bool newSecure)
{
    Close();
    host = newHost;
    port = newPort;
    secure = newSecure;
    // A partly sent entry belongs to the old server, so the queue and its offset go together.
    sendQueue.clear();
    sendOffset = 0;
}

void CClientSocket::Queue(std::string bytes)
{
    // An empty string is not queued, so it cannot set off a lookup and connection on its own.
    if (!bytes.empty()) sendQueue.push_back(std::move(bytes));
}

bool CClientSocket::IsSending() const
{
    if (errorCode != NONE) return false;
    // True while a lookup runs, a connect or TLS handshake is unfinished, or bytes remain. It is
    // false once a failure is recorded.
    return !sendQueue.empty() || (connectState != CLOSED && !IsConnected()) || resolver != nullptr;
}

bool CClientSocket::Pump()
{
    if (errorCode != NONE) return true;
    if (connectState == CLOSED && !resolver) {
        // A closed socket with nothing to send stays idle; a lookup starts only once bytes are
        // queued.
        if (sendQueue.empty()) return false;
        if (StartLookup()) return true;
    }
    if (resolver && FinishLookup()) return true;
    if (resolver) return false;   // still looking up
    if (connectState == CONNECTING && CheckConnected()) return true;
    if (connectState != CONNECTED) return false;
    // Application bytes wait until the handshake is done.
    if (handshaking && Handshake()) return true;
    if (handshaking) return false;
    return SendQueued();
}

// A numeric address or a cached one connects at once; any other name goes to the worker.
bool CClientSocket::StartLookup()
{
    if (host.empty()) {
        // An empty name fails the way a failed lookup does, with EAI_NONAME as systemError.
        Fail(HOST_NOT_RESOLVED, EAI_NONAME);
        return true;
    }
    CSocketAddress address;
    if (CSocketAddress::FromNumeric(host, address)) return Connect(address);
    {
        std::lock_guard lock(cacheMutex);
        auto found = hostCache.find(host);
        // The address is copied under the lock, and the lock is dropped before connecting.
        if (found != hostCache.end()) address = found->second;
    }
    if (address.length) return Connect(address);
    resolver = std::make_unique<CResolver>(host);
    return false;
}

bool CClientSocket::FinishLookup()
{
    if (!resolver->IsDone()) return false;
    CSocketAddress address;
    int error = 0;
    // GetResult returns true on failure.
    bool failed = resolver->GetResult(address, error);
    // The resolver is dropped first, so neither Fail nor Connect sees a lookup still pending.
    resolver.reset();
    if (failed) {
        Fail(HOST_NOT_RESOLVED, error, gai_strerror(error));
        return true;
    }
    {
        std::lock_guard lock(cacheMutex);
        // The key is the name without the port, since Connect sets the port per socket.
        hostCache[host] = address;
    }
    return Connect(address);
}

// The address's own port field is set here; would-block means the connection is on its way.
bool CClientSocket::Connect(CSocketAddress address)
{
    // The address arrives by value, so setting the port leaves the cached entry untouched.
    address.SetPort(port);
    socket = ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        Fail(SOCKET_FAILED, errno);
        return true;
    }
    linger off{0, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    int on = 1;
    // Small writes go out at once rather than being held back by Nagle's algorithm.
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) {
        connectState = CONNECTED;
        return StartTls();
    }
    // An interrupted non-blocking connect goes on in the background, so it is treated like
    // EINPROGRESS.
    if (errno == EINPROGRESS || errno == EINTR) {
        connectState = CONNECTING;
        return false;
    }
    // A refusal reported at once on the loopback interface is still a refusal.
    Fail(errno == ECONNREFUSED ? CONNECTION_REFUSED : CONNECT_FAILED, errno);
    return true;
}

bool CClientSocket::CheckConnected()
{
    int ready = Ready(socket, POLLOUT);
    if (ready < 0) {
        Fail(WRITE_WAIT_FAILED, errno);
        return true;
    }
    if (ready == 0) return false;
    int error = 0;
    socklen_t length = sizeof error;
    // If getsockopt itself fails, its errno stands in for the connection error.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) {
        // Every pending socket error is reported as CONNECTION_REFUSED, not only ECONNREFUSED.
        Fail(CONNECTION_REFUSED, error);
        return true;
    }
    connectState = CONNECTED;
    return StartTls();
}

bool CClientSocket::StartTls()
{
    // For a plain connection handshaking stays false, so IsConnected becomes true at once.
    if (!secure) return false;
    std::string loadError;
    tls = CreateTlsSession(loadError);
    if (!tls) {
        Fail(TLS_SETUP_FAILED, 0, loadError);
        return true;
    }
    if (tls->Start(socket, host) == ITlsSession::FAILED) {
        Fail(tls->GetErrorCode(), tls->GetSystemError(), tls->GetErrorText());
        return true;
    }
    handshaking = true;
    return false;
}

bool CClientSocket::Handshake()
{
    ITlsSession::STEP step = tls->Handshake();
    if (step == ITlsSession::FAILED) {
        Fail(tls->GetErrorCode(), tls->GetSystemError(), tls->GetErrorText());
        return true;
    }
    // Only DONE clears handshaking; WAIT keeps Pump coming back here.
    handshaking = step != ITlsSession::DONE;
    return false;
}

bool CClientSocket::SendQueued()
{
    while (!sendQueue.empty()) {
        const std::string& first = sendQueue.front();
        size_t sent = 0;
        if (tls) {
            ITlsSession::STEP step = tls->Write(first.data() + sendOffset, first.size() - sendOffset, sent);
            if (step == ITlsSession::FAILED) {
                Fail(tls->GetErrorCode(), tls->GetSystemError(), tls->GetErrorText());
                return true;
            }
            if (step == ITlsSession::WAIT) return false;
        } else {
            // The plain path sends only once poll reports the socket writable.
            int ready = Ready(socket, POLLOUT);
            if (ready < 0) {
                Fail(WRITE_WAIT_FAILED, errno);
                return true;
            }
            if (ready == 0) return false;
            ssize_t n = send(socket, first.data() + sendOffset, first.size() - sendOffset, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return false;
                Fail(SEND_FAILED, errno);
                return true;
            }
            sent = static_cast<size_t>(n);
        }
        // Partial writes advance the offset, and an entry leaves the queue only when it is fully
        // sent. Example: 10 bytes with 4 sent leaves offset 4, and the next send starts at byte 4
        // with 6 left.
        sendOffset += sent;
        if (sendOffset == first.size()) {
            sendQueue.pop_front();
            sendOffset = 0;
        }
    }
    return false;
}

bool CClientSocket::ReadAvailable(std::string& into, bool& closed)
{
    closed = false;
    if (errorCode != NONE) return true;
    if (!IsConnected()) {
        // Reading before the connection and handshake are done counts as a failure and closes the
        // socket.
        Fail(NOT_CONNECTED, 0);
        return true;
    }
    std::string buffer;
    // The loop ends on WAIT, on the peer's close, or at the limit. The last read may pass the
    // limit by less than one buffer.
    for (size_t total = 0; total < readLimitPerCall;) {
        // The buffer is resized on every pass because receiveSize can grow between reads.
        buffer.resize(receiveSize);
        size_t got = 0;
        if (tls) {
            ITlsSession::STEP step = tls->Read(buffer.data(), buffer.size(), got);
            if (step == ITlsSession::FAILED) {
                Fail(tls->GetErrorCode(), tls->GetSystemError(), tls->GetErrorText());
                return true;
            }
            if (step == ITlsSession::WAIT) return false;
        } else {
            ssize_t n = recv(socket, buffer.data(), buffer.size(), 0);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return false;
                Fail(RECEIVE_FAILED, errno);
                return true;
            }
            got = static_cast<size_t>(n);
        }
        if (got == 0) {
            // Bytes read earlier in this call have already been appended to `into`.
            closed = true;
            return false;
        }
        into.append(buffer.data(), got);
        total += got;
        // A full buffer suggests more is waiting, so the size doubles: 4095, 8190, and so on up to
        // 1048320, whose next doubling is capped at 1048576.
        if (got == buffer.size() && receiveSize < maxReceiveSize) receiveSize = std::min(receiveSize * 2, maxReceiveSize);
    }
    // The limit was reached: more may be waiting, and the next call goes on reading.
    return false;
}
