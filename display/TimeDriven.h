// CTimeDriven: the base of every object whose picture moves on with the clock alone, with no
// setter, tween or input behind the change (frame animations, timed image sequences). Each one
// tells how long its picture stays as it is, so a still stage whose only movement is on the
// clock needs frames only when a change is due.
#pragma once

#include <cstdint>
#include <vector>

class CTimeDriven {
public:
    // No change comes from the clock alone.
    static constexpr uint32_t NEVER = UINT32_MAX;

    // Milliseconds from the engine clock's present time until the picture may change
    // (0: it may change now; NEVER: not without something else happening first).
    virtual uint32_t GetTimeToChange() const = 0;

    // The least time to change of all such objects alive in the process (NEVER with none).
    static uint32_t GetTimeToNextChange();

protected:
    CTimeDriven();
    CTimeDriven(const CTimeDriven&);
    CTimeDriven& operator=(const CTimeDriven&) { return *this; }
    virtual ~CTimeDriven();

private:
    // Every live object (the display tree lives on one thread).
    static std::vector<const CTimeDriven*>& Live();
};
