// TTween: the run of a tween from its first update (which fixes the start after the delay)
// through the eased values to its end, then a loop, a yoyo turn or the completion.
#include "display/Tween.h"

#include <cmath>
#include <limits>
#include <utility>

template <class T>
TTween<T>::TTween(CSetter setter, T from, T to, int32_t duration, int32_t delay)
    : from(from), to(to), duration(duration), delay(delay), setter(std::move(setter))
{
}

template <class T> T TTween<T>::ToValue(double v)
{
    // The back and elastic curves overshoot: near the ends of T's range that must not wrap.
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    if (!(v >= low)) return std::numeric_limits<T>::min();   // also NaN
    if (v > high) return std::numeric_limits<T>::max();
    return static_cast<T>(std::trunc(v));
}

template <class T> bool TTween<T>::Update(uint32_t now)
{
    if (finished) return true;
    if (!started) {
        started = true;
        startTime = now + static_cast<uint32_t>(delay);
        endTime = startTime + static_cast<uint32_t>(duration);
    }
    double v = to;
    if (static_cast<int32_t>(now - startTime) <= 0) {
        v = from;
    } else if (static_cast<int32_t>(now - endTime) < 0) {
        v = Easing::Ease(ease, now - startTime, from, to - from, endTime - startTime, shape);
    }
    if (setter) setter(ToValue(v));
    // The end test compares the exact double, so a curve that touches the end early ends there.
    if (v != to) return false;
    const uint32_t length = endTime - startTime;
    if (loopCount != 0) {
        startTime = now;
        endTime = now + length;
        if (loopCount > 0) --loopCount;   // any negative count is endless
        return false;
    }
    if (yoyoCount != 0) {
        std::swap(from, to);
        startTime = now;
        endTime = now + length;
        reversed = !reversed;
        if (yoyoCount > 0) --yoyoCount;
        return false;
    }
    Finish();
    return true;
}

template <class T> void TTween<T>::Complete()
{
    if (finished) return;
    // An odd number of yoyo turns left would end at the start value.
    const double v = yoyoCount > 0 && yoyoCount % 2 ? from : to;
    if (setter) setter(ToValue(v));
    Finish();
}

template <class T> void TTween<T>::Finish()
{
    finished = true;
    // The action may delete what this tween drives, or end this very tween: nothing after it.
    if (completion) {
        CCompletion action = completion;
        action();
    }
}

template class TTween<int32_t>;
