// One connection: non-blocking receive into a fixed buffer, and a send queue flushed as the
// socket accepts bytes.
#include "net/Actor.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {
enum ERROR_CODE { RECEIVE_FAILED = 1, SEND_FAILED = 2 };

bool WouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}
}

CActor::CActor(int socket, std::string peerAddress) : peerAddress(std::move(peerAddress)), socket(socket) {}

CActor::~CActor()
{
    Close();
}

bool CActor::OnData(const char* bytes, size_t length)
{
    Send(std::string(bytes, length));
    return false;
}

void CActor::Receive()
{
    if (socket < 0) return;
    ssize_t got = recv(socket, receiveBuffer, receiveSize, 0);
    if (got == 0) {
        // The peer has finished sending: answers still queued go out first.
        peerDone = true;
        if (sendQueue.empty()) Close();
        return;
    }
    if (got < 0) {
        if (WouldBlock(errno)) return;
        RecordFailure(RECEIVE_FAILED, errno);
        return Close();
    }
    receiveBuffer[got] = '\0';
    if (OnData(receiveBuffer, static_cast<size_t>(got))) Close();
}

void CActor::Send(std::string bytes)
{
    if (bytes.empty()) return;
    pendingBytes += bytes.size();
    sendQueue.push_back(std::move(bytes));
}

void CActor::Flush()
{
    while (socket >= 0 && !sendQueue.empty()) {
        const std::string& front = sendQueue.front();
        // MSG_NOSIGNAL: a peer that went away must fail the send, not end the process.
        ssize_t sent = send(socket, front.data() + sendOffset, front.size() - sendOffset, MSG_NOSIGNAL);
        if (sent < 0) {
            if (WouldBlock(errno)) return;
            RecordFailure(SEND_FAILED, errno);
            return Close();
        }
        sendOffset += static_cast<size_t>(sent);
        pendingBytes -= static_cast<size_t>(sent);
        if (sendOffset < front.size()) return;
        sendQueue.pop_front();
        sendOffset = 0;
    }
    if (peerDone && sendQueue.empty()) Close();
}

void CActor::Close()
{
    if (socket < 0) return;
    shutdown(socket, SHUT_RDWR);
    close(socket);
    socket = -1;
}

void CActor::RecordFailure(int code, int error)
{
    errorCode = code;
    systemError = error;
}

std::unique_ptr<CActor> CActorFactory::Create(int socket, const std::string& peerAddress)
{
    return std::make_unique<CActor>(socket, peerAddress);
}
