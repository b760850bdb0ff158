// What a layer tween leaves in the layer command record, so that a loaded game shows it again:
// an endless or deleting tween is kept as its own block and starts again on load; a finite one
// is kept as the lyprop of the value it ends at.
#pragma once

#include <cstdint>

#include "script/ScriptBlock.h"

struct CTweenRecord {
    // True: append the lytween block itself. False: merge this lyprop block's attributes into
    // the first lyprop block recorded for the layer (or append it when there is none).
    bool restart = false;
    CScriptBlock block;
};

CTweenRecord MakeTweenRecord(const CScriptBlock& lytween, int32_t loopCount, int32_t yoyoCount, bool deletes);
