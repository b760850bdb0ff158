// CTweenQueue: advancing the first member, and ending all members at once.
#include "display/TweenQueue.h"

bool CTweenQueue::Update(uint32_t now)
{
    while (!members.empty()) {
        std::unique_ptr<ITween> first = std::move(members.front());
        members.pop_front();
        current = first.get();
        const bool done = first->Update(now);
        current = nullptr;
        if (!done) {
            members.push_front(std::move(first));
            return false;
        }
        // The next member shows its start value in this same frame.
    }
    return true;
}

void CTweenQueue::Stop()
{
    if (current) current->Stop();
    while (!members.empty()) {
        std::unique_ptr<ITween> first = std::move(members.front());
        members.pop_front();
        first->Stop();
    }
}

void CTweenQueue::Complete()
{
    if (current) current->Complete();
    while (!members.empty()) {
        std::unique_ptr<ITween> first = std::move(members.front());
        members.pop_front();
        first->Complete();
    }
}
