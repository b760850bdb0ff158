// Frame pacing. All schedule arithmetic is in 1/1024 ms so 60 frames per second divide evenly
// (period 17066); unsigned differences keep working when the clock value wraps.
#include "app/Fps.h"

#include "platform/IClock.h"

namespace {
const uint32_t stallLimit = 1023999;   // about one second behind: start the schedule afresh
}

CFps::CFps(IClock& clock, unsigned rate) : clock(clock), rate(rate ? rate : 60)
{
    Reset();
}

void CFps::Reset()
{
    period = static_cast<int32_t>(1024000 / rate);
    started = false;
    last = 0;
    carry = 0;
    late = false;
    fast = false;
}

void CFps::Restart()
{
    started = false;
    carry = 0;
    late = false;
}

uint32_t CFps::FramesIn(uint32_t milliseconds) const
{
    return static_cast<uint32_t>((static_cast<uint64_t>(milliseconds) << 10) / static_cast<uint32_t>(period));
}

uint32_t CFps::ReadFine()
{
    now = clock.GetMilliseconds();
    return now << 10;
}

void CFps::Tick()
{
    uint32_t fine = ReadFine();
    if (fast) {
        started = false;
        late = false;
        return;
    }
    if (!started) {
        started = true;
        last = fine;
        late = false;
        return;
    }
    if (fine - last > stallLimit) {
        Reset();
        started = true;
        last = fine;
        return;
    }
    int32_t ahead = carry + period;
    int32_t left = static_cast<int32_t>(last + static_cast<uint32_t>(ahead) - fine);
    if (left < 0) {
        // Behind: keep the phase and skip drawing this frame.
        carry = ahead;
        late = true;
    } else if (left < 1024) {
        last = fine;
        carry = left;
        late = false;
    } else {
        const uint32_t milliseconds = static_cast<uint32_t>(left) >> 10;
        if (sleeper) sleeper(milliseconds);
        else clock.Sleep(milliseconds);
        uint32_t woke = ReadFine();
        last = woke;
        carry = static_cast<int32_t>(static_cast<uint32_t>(left) + fine - woke);   // oversleep is owed
        late = false;
    }
}
