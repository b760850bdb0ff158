// CFps: paces frames at a fixed rate in 1/1024 ms units, sleeping between frames, and marks a
// frame late (updated but not drawn) when the schedule has fallen behind.
#pragma once

#include <cstdint>
#include <functional>

class IClock;

class CFps {
public:
    explicit CFps(IClock& clock, unsigned rate = 60);

    // Waits for the next frame start (or not, when fast) and decides whether it is late.
    void Tick();
    // The frame time in milliseconds, as read by the last Tick.
    uint32_t Now() const { return now; }
    bool IsLate() const { return late; }
    // While skipping, frames run unpaced and are always drawn.
    void SetFast(bool value) { fast = value; }
    bool IsFast() const { return fast; }
    // How the time until the next frame is spent (by default a sleep on the clock); it must
    // come back when the time is up, as read from the same clock.
    void SetSleeper(std::function<void(uint32_t milliseconds)> value) { sleeper = std::move(value); }
    // Drops the schedule after a pause in which no frame ran: the next Tick starts a new one
    // at once instead of counting the pause as lateness.
    void Restart();
    // Whole frames in `milliseconds`.
    uint32_t FramesIn(uint32_t milliseconds) const;

private:
    uint32_t ReadFine();   // the clock in 1/1024 ms; also updates `now`
    void Reset();

    IClock& clock;
    unsigned rate;
    int32_t period = 0;
    uint32_t now = 0;
    uint32_t last = 0;
    bool started = false;   // a clock may read 0, so "no frame yet" is a flag of its own
    int32_t carry = 0;
    bool late = false;
    bool fast = false;
    std::function<void(uint32_t)> sleeper;
};
