// CTweenQueue: tweens that run one after another, itself one tween to the registry. Each
// member starts when the one before it has finished, in the same frame.
#pragma once

#include <deque>
#include <memory>

#include "display/Tween.h"

class CTweenQueue : public ITween {
public:
    // Appends a member; the queue owns it from here on.
    void Push(std::unique_ptr<ITween> tween) { members.push_back(std::move(tween)); }
    bool IsEmpty() const { return members.empty() && !current; }

    bool Update(uint32_t now) override;
    // Stops every member that has not finished, from the first.
    void Stop() override;
    // Completes every member in order: each sets its end value and runs its completion.
    void Complete() override;

private:
    // The member being advanced is held out of the queue, so that a completion action that
    // stops or completes this queue cannot delete it under its own feet.
    std::deque<std::unique_ptr<ITween>> members;
    ITween* current = nullptr;
};
