// CVelmora::CCaret: the script position (file and next block), the interpreter status with the
// one before it, the wait conditions and the blocks queued to run before the next one.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "save/ISerializable.h"
#include "script/ScriptBlock.h"
#include "script/core/Velmora.h"

class CVelmora::CCaret : public ISerializable {
public:
    int status = RUN;
    int previousStatus = RUN;
    std::string file;
    int index = 0;
    uint32_t waitUntil = 0;          // timer value that ends a timed wait; 0 for none
    bool waitInEffects = false;
    bool waitOutEffects = false;
    bool waitSound = false;
    int soundHandle = 0;
    bool waitVideo = false;
    std::string videoLayer;
    std::deque<CScriptBlock> pending;
    bool clickEndsWait = false;
    CScriptBlock block;              // the block at the position, filled for snapshots

    bool HasTimedOrEffectWait() const { return waitUntil != 0 || waitInEffects || waitOutEffects; }

    void Serialize(CSerializer& serializer) const override;
    void Deserialize(CSerializer& serializer) override;
};
