// CChangeSignal: how the stage learns that its picture may look different. Whatever changes
// what would be drawn raises it; the stage draws and presents a frame only after a raise.
#pragma once

#include <cstdint>

// One signal for the process (the engine draws on one thread, to one stage). Raising is cheap
// and may be done too often: a frame drawn for nothing shows the same picture, and the software
// renderer then presents nothing. Raising too rarely leaves a stale picture on the screen.
//
// Who raises:
// - display object setters, image content setters, layer set commits (automatically);
// - anything that moves or fades a display object through its setters (tweens, dragging);
// - the stage itself on flips, transitions, view and window changes;
// - a display object that draws something new without a setter (a text layer typing a
//   character, a video frame, a transition step): Raise() once per changed frame;
// - code that edits the pixels of a shown surface in place, where nothing else can tell the
//   picture changed: RaiseWhole(), so the next frame is composed whole.
class CChangeSignal {
public:
    static void Raise() { ++generation; }
    static void RaiseWhole()
    {
        ++generation;
        whole = generation;
    }
    // Increases with every raise.
    static uint64_t GetGeneration() { return generation; }
    // The generation of the last RaiseWhole (0: none yet).
    static uint64_t GetWholeGeneration() { return whole; }

private:
    static inline uint64_t generation = 1;
    static inline uint64_t whole = 0;
};
