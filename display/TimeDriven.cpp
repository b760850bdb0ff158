// The registry of objects whose pictures move with the clock.
#include "display/TimeDriven.h"

#include <algorithm>

std::vector<const CTimeDriven*>& CTimeDriven::Live()
{
    // Never destroyed: objects may still go away while the process ends.
    static auto* live = new std::vector<const CTimeDriven*>();
    return *live;
}

CTimeDriven::CTimeDriven()
{
    Live().push_back(this);
}

CTimeDriven::CTimeDriven(const CTimeDriven&) : CTimeDriven() {}

CTimeDriven::~CTimeDriven()
{
    std::vector<const CTimeDriven*>& live = Live();
    const auto found = std::find(live.begin(), live.end(), this);
    if (found == live.end()) return;
    *found = live.back();
    live.pop_back();
}

uint32_t CTimeDriven::GetTimeToNextChange()
{
    uint32_t least = NEVER;
    for (const CTimeDriven* object : Live()) least = std::min(least, object->GetTimeToChange());
    return least;
}
