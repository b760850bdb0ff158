// ITween, the interface of everything the tween registry advances, and TTween, a tween of one
// integer property: it eases a value from a start to an end value over a duration and hands
// every frame's value to a setter, with a delay, loops, yoyo turns and a completion action.
#pragma once

#include <cstdint>
#include <functional>

#include "display/Easing.h"

class ITween {
public:
    virtual ~ITween() = default;
    // Advances to the frame time now (milliseconds); true when finished (the owner deletes it).
    virtual bool Update(uint32_t now) = 0;
    // Finishes at once: no further value, no completion action.
    virtual void Stop() = 0;
    // Finishes at once: sets the end value and runs the completion action.
    virtual void Complete() = 0;
};

template <class T> class TTween : public ITween {
public:
    using CSetter = std::function<void(T)>;
    using CCompletion = std::function<void()>;

    TTween(CSetter setter, T from, T to, int32_t duration, int32_t delay);

    bool Update(uint32_t now) override;
    void Stop() override { finished = true; }
    void Complete() override;

    // Curve number (0 straight, 1 to 30 the named curves).
    void SetEase(int32_t n) { ease = n; }
    void SetShape(const Easing::CShape& value) { shape = value; }
    // Further runs from the start (-1 endless).
    void SetLoopCount(int32_t n) { loopCount = n; }
    // Further runs back the other way (-1 endless).
    void SetYoyoCount(int32_t n) { yoyoCount = n; }
    void SetCompletion(CCompletion f) { completion = std::move(f); }

    bool IsReversed() const { return reversed; }
    bool IsFinished() const { return finished; }

private:
    // The value handed to the setter: truncated towards zero, and held inside T's range.
    static T ToValue(double v);
    void Finish();

    int32_t ease = 0;
    Easing::CShape shape;
    double from;
    double to;
    int32_t duration;
    int32_t delay;
    // A frame time may be 0, so "not started" is a flag of its own, not a start time of 0.
    bool started = false;
    uint32_t startTime = 0;
    uint32_t endTime = 0;
    int32_t loopCount = 0;
    int32_t yoyoCount = 0;
    bool reversed = false;
    CSetter setter;
    CCompletion completion;
    bool finished = false;
};

extern template class TTween<int32_t>;
