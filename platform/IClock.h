// IClock: the millisecond clock and sleep that pace frames. The desktop clock is monotonic;
// the headless clock is virtual and advances only when the engine sleeps.
#pragma once

#include <cstdint>

class IClock {
public:
    virtual ~IClock() = default;
    virtual uint32_t GetMilliseconds() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};
