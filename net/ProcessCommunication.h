// CProcessCommunication: a message channel between the engine and a debugger process, made of a
// named shared memory block and two named semaphores ("NAME_map", "NAME_server", "NAME_client";
// POSIX names get a leading "/"). The block holds one message at a time: a 32-bit little-endian
// length, then the bytes. The creating side (the debugger, size > 0) makes all three; the
// opening side (the engine, size 0) opens them, writes a message and posts "_server"; the
// debugger reads it, writes its reply and posts "_client". Nothing waits unless asked to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <semaphore.h>
#include <string>

class CProcessCommunication {
public:
    // Bytes the opening side keeps queued at most while no reply comes; the oldest go first.
    static constexpr size_t maxQueuedBytes = 8 << 20;

    CProcessCommunication(const std::string& name, uint32_t size);
    virtual ~CProcessCommunication();
    CProcessCommunication(const CProcessCommunication&) = delete;
    CProcessCommunication& operator=(const CProcessCommunication&) = delete;

    // Opening side: writes the message now when nothing waits for a reply or in the queue, else
    // queues it. A message longer than the block goes in several pieces. True on failure (the
    // creating side, or a channel that could not be made or opened).
    bool Send(const void* bytes, size_t length);
    // Opening side: takes a reply if one came, then writes the oldest queued message. Creating
    // side: answers a message that came, waiting up to `waitMilliseconds` for one. True on failure.
    bool Update(int waitMilliseconds = 0);
    // Opening side, when the engine ends: delivers what is queued and then `bytes`, waiting for
    // each reply, within `milliseconds` in all. True when not everything got through.
    bool Finish(const void* bytes, size_t length, int milliseconds);

    bool IsValid() const { return valid; }
    bool IsAwaitingReply() const { return awaitingReply; }
    size_t GetQueuedCount() const { return queue.size(); }
    // Bytes a message may have to fit the block in one piece.
    size_t GetCapacity() const { return size > 4 ? size - 4 : 0; }

protected:
    // Creating side: a message came; `message` may be rewritten into the reply.
    virtual void OnRequest(std::string& message);
    // Opening side: the reply to the last message written.
    virtual void OnReply(const std::string& message);

private:
    void Open(const std::string& name);
    void Create(const std::string& name);
    void Write(const std::string& message);
    std::string Read() const;
    // Waits up to `milliseconds` (0: not at all) for `event`; true when it was posted.
    static bool Take(sem_t* event, int milliseconds);
    void Enqueue(std::string message);

    std::string names[3];   // block, server semaphore, client semaphore
    bool creating;
    uint32_t size;
    uint8_t* block = nullptr;
    sem_t* serverEvent = SEM_FAILED;
    sem_t* clientEvent = SEM_FAILED;
    bool valid = false;
    bool awaitingReply = false;
    std::deque<std::string> queue;
    size_t queuedBytes = 0;
};
