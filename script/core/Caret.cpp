// Saving and restoring the script position. A caret saved in the middle of a wait comes back
// running: the status to resume with drops timed and effect waits and unwinds modal statuses.
#include "script/core/Caret.h"

#include <vector>

#include "save/Serializer.h"

namespace {
bool IsModal(int status) { return status == 2 || (status >= 5 && status <= 10); }
}

void CVelmora::CCaret::Serialize(CSerializer& s) const
{
    bool waiting = HasTimedOrEffectWait();
    int resume = waiting ? RUN : (IsModal(status) ? previousStatus : status);
    s.WriteInt(1, resume);
    s.WriteInt(2, waiting ? status : previousStatus);
    s.WriteString(3, file);
    s.WriteInt(4, index);
    s.Write(6, std::vector<CScriptBlock>(pending.begin(), pending.end()));
    s.WriteBool(7, clickEndsWait);
    s.WriteObject(8, block);
}

void CVelmora::CCaret::Deserialize(CSerializer& s)
{
    int32_t value = status;
    s.ReadInt(1, value);
    status = value;
    value = previousStatus;
    s.ReadInt(2, value);
    previousStatus = value;
    s.ReadString(3, file);
    value = index;
    s.ReadInt(4, value);
    index = value;
    s.ReadUnsigned(5, waitUntil);
    std::vector<CScriptBlock> queue;
    s.Read(6, queue);
    pending.assign(queue.begin(), queue.end());
    s.ReadBool(7, clickEndsWait);
    s.ReadObject(8, block);
}
