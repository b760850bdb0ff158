// The record of a layer tween: the block itself, or the lyprop of its end value.
#include "script/core/TweenRecord.h"

CTweenRecord MakeTweenRecord(const CScriptBlock& lytween, int32_t loopCount, int32_t yoyoCount, bool deletes)
{
    CTweenRecord record;
    if (loopCount == -1 || yoyoCount == -1 || deletes) {
        record.restart = true;
        record.block = lytween;
        return record;
    }
    // An odd number of yoyo turns ends where the tween began.
    const bool endsAtFrom = loopCount == 0 && yoyoCount % 2 != 0;
    record.block = CScriptBlock("lyprop", lytween.GetLine());
    record.block.Set("id", lytween.Get("id"));
    record.block.Set(lytween.Get("param"), lytween.Get(endsAtFrom ? "from" : "to"));
    return record;
}
