// The debug channel on POSIX shared memory and named semaphores: making or opening the three
// objects, the message layout in the block, and the one-message-at-a-time handshake.
#include "net/ProcessCommunication.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The opening side passes size 0 and learns the real size from the block in Open.
CProcessCommunication::CProcessCommunication(const std::string& name, uint32_t size) : creating(size > 0), size(size)
{
    names[0] = "/" + name + "_map";
    names[1] = "/" + name + "_server";
    names[2] = "/" + name + "_client";
    if (creating) Create(name);
    else Open(name);
    // Any partial failure leaves valid false; the destructor still releases whatever was made or
    // opened.
    valid = block && serverEvent != SEM_FAILED && clientEvent != SEM_FAILED;
}

CProcessCommunication::~CProcessCommunication()
{
    if (block) munmap(block, size);
    if (serverEvent != SEM_FAILED) sem_close(serverEvent);
    if (clientEvent != SEM_FAILED) sem_close(clientEvent);
    // Only the creating side removes the names, so the objects disappear when the debugger ends;
    // the opening side only closes its handles.
    if (creating) {
        shm_unlink(names[0].c_str());
        sem_unlink(names[1].c_str());
        sem_unlink(names[2].c_str());
    }
}

void CProcessCommunication::Create(const std::string&)
{
    // Fewer than 5 bytes leaves no room for the 4-byte length and a byte of message, so nothing is
    // made and valid stays false.
    if (size < 5) return;
    // Objects left by a debugger that did not end cleanly are replaced, never shared.
    shm_unlink(names[0].c_str());
    sem_unlink(names[1].c_str());
    sem_unlink(names[2].c_str());
    int fd = shm_open(names[0].c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return;
    if (ftruncate(fd, size) == 0) {
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED) block = static_cast<uint8_t*>(mapped);
    }
    close(fd);
    // Both semaphores start at 0, so each wait blocks until the other side posts.
    serverEvent = sem_open(names[1].c_str(), O_CREAT | O_EXCL, 0600, 0);
    clientEvent = sem_open(names[2].c_str(), O_CREAT | O_EXCL, 0600, 0);
}

void CProcessCommunication::Open(const std::string&)
{
    int fd = shm_open(names[0].c_str(), O_RDWR, 0);
    if (fd < 0) return;
    // The creator chose the block's size; it is read from the block itself.
    struct stat info;
    // The size must hold the length and at least one byte, and must fit the 32-bit size field.
    if (fstat(fd, &info) == 0 && info.st_size >= 5 && info.st_size <= 0x7fffffff) {
        size = static_cast<uint32_t>(info.st_size);
        void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED) block = static_cast<uint8_t*>(mapped);
    }
    close(fd);
    serverEvent = sem_open(names[1].c_str(), 0);
    clientEvent = sem_open(names[2].c_str(), 0);
}

void CProcessCommunication::Write(const std::string& message)
{
    // The caller makes sure the message fits GetCapacity. A length of 300 (0x12C) is stored as the
    // bytes 0x2C, 0x01, 0, 0.
    uint32_t length = static_cast<uint32_t>(message.size());
    for (int k = 0; k < 4; ++k) block[k] = static_cast<uint8_t>(length >> (8 * k));
    std::memcpy(block + 4, message.data(), message.size());
}

std::string CProcessCommunication::Read() const
{
    uint32_t length = 0;
    for (int k = 0; k < 4; ++k) length |= static_cast<uint32_t>(block[k]) << (8 * k);
    // The other process wrote the length: it never reaches past the block.
    if (length > GetCapacity()) length = static_cast<uint32_t>(GetCapacity());
    return std::string(reinterpret_cast<const char*>(block + 4), length);
}

bool CProcessCommunication::Take(sem_t* event, int milliseconds)
{
    // With no wait, the semaphore is tried once; the try is repeated only when a signal interrupts
    // it.
    if (milliseconds <= 0) {
        while (sem_trywait(event) != 0)
            if (errno != EINTR) return false;
        return true;
    }
    // sem_timedwait takes an absolute CLOCK_REALTIME deadline. For 1500 ms this adds 1 s and
    // 500000000 ns, carrying into seconds once the nanoseconds reach 1000000000.
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    until.tv_sec += milliseconds / 1000;
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000;
    if (until.tv_nsec >= 1000000000) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000;
    }
    while (sem_timedwait(event, &until) != 0)
        if (errno != EINTR) return false;
    return true;
}

void CProcessCommunication::Enqueue(std::string message)
{
    queuedBytes += message.size();
    queue.push_back(std::move(message));
    // The newest message is always kept, even when it alone exceeds the limit.
    while (queuedBytes > maxQueuedBytes && queue.size() > 1) {
        queuedBytes -= queue.front().size();
        queue.pop_front();
    }
}

bool CProcessCommunication::Send(const void* bytes, size_t length)
{
    if (creating || !valid) return true;
    const char* text = static_cast<const char*>(bytes);
    // Pieces keep their order: one goes out now only when nothing is ahead of it.
    for (size_t at = 0; at < length || length == 0;) {
        size_t piece = std::min(length - at, GetCapacity());
        std::string message(text + at, piece);
        at += piece;
        // Only the first piece can be written at once; that write sets awaitingReply, so the
        // remaining pieces are queued.
        if (!awaitingReply && queue.empty()) {
            Write(message);
            sem_post(serverEvent);
            awaitingReply = true;
        } else {
            Enqueue(std::move(message));
        }
        if (length == 0) break;
    }
    return false;
}

bool CProcessCommunication::Update(int waitMilliseconds)
{
    if (!valid) return true;
    if (creating) {
        // A wait that ends with no message is not a failure.
        if (!Take(serverEvent, waitMilliseconds)) return false;
        std::string message = Read();
        OnRequest(message);
        // OnRequest may lengthen the message, so the reply is cut down to the block's capacity.
        if (message.size() > GetCapacity()) message.resize(GetCapacity());
        Write(message);
        sem_post(clientEvent);
        return false;
    }
    // The reply is read before the next message is written, so the block is never overwritten
    // before its reply has been taken.
    if (awaitingReply && Take(clientEvent, waitMilliseconds)) {
        OnReply(Read());
        awaitingReply = false;
    }
    if (!awaitingReply && !queue.empty()) {
        Write(queue.front());
        queuedBytes -= queue.front().size();
        queue.pop_front();
        sem_post(serverEvent);
        awaitingReply = true;
    }
    return false;
}

bool CProcessCommunication::Finish(const void* bytes, size_t length, int milliseconds)
{
    if (Send(bytes, length)) return true;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Each Update writes the next queued message and sets awaitingReply again, so the loop runs
    // until the queue is empty or the time runs out.
    while (awaitingReply) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        Update(static_cast<int>(left.count()));
    }
    return false;
}

// By default the message is left as it came, so the reply echoes the request.
void CProcessCommunication::OnRequest(std::string&) {}

void CProcessCommunication::OnReply(const std::string&) {}
