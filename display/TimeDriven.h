// CTimeDriven: a mark held by every object whose picture moves on with the clock alone, with no
// setter, tween or input behind the change (frame animations, timed image sequences). While one
// is alive the frame loop keeps running every frame; with none, a still stage can be left alone
// until something happens.
#pragma once

#include <atomic>

class CTimeDriven {
public:
    CTimeDriven() { live.fetch_add(1, std::memory_order_relaxed); }
    CTimeDriven(const CTimeDriven&) : CTimeDriven() {}
    CTimeDriven& operator=(const CTimeDriven&) { return *this; }
    ~CTimeDriven() { live.fetch_sub(1, std::memory_order_relaxed); }

    // How many marks are alive in the process.
    static int CountLive() { return live.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<int> live{0};
};
