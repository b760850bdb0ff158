// The tween registry: the active map advanced by UpdateTweens and the pending map that takes
// tweens registered while it runs (completion actions may register, stop and complete tweens).
#include "display/TweenRegistry.h"

#include <map>
#include <vector>

#include "display/Tween.h"

namespace {

using CTweenMap = std::map<int32_t, std::unique_ptr<ITween>>;

struct CRegistry {
    CTweenMap active;
    CTweenMap pending;
    int32_t nextId = 1;
    bool updating = false;
    std::vector<int32_t> finished;   // kept between frames to spare the allocation
};

CRegistry& Registry()
{
    static CRegistry registry;
    return registry;
}

ITween* Find(int32_t id)
{
    CRegistry& registry = Registry();
    auto found = registry.active.find(id);
    if (found != registry.active.end()) return found->second.get();
    found = registry.pending.find(id);
    return found != registry.pending.end() ? found->second.get() : nullptr;
}

}

int32_t RegisterTween(std::unique_ptr<ITween> tween)
{
    CRegistry& registry = Registry();
    const int32_t id = registry.nextId++;
    (registry.updating ? registry.pending : registry.active)[id] = std::move(tween);
    return id;
}

void UpdateTweens(uint32_t now)
{
    CRegistry& registry = Registry();
    registry.updating = true;
    registry.finished.clear();
    for (auto& [id, tween] : registry.active) {
        // An entry stays (empty) until the pass is over: completions may still look ids up.
        if (tween && tween->Update(now)) {
            tween.reset();
            registry.finished.push_back(id);
        }
    }
    registry.updating = false;
    for (int32_t id : registry.finished) registry.active.erase(id);
    registry.active.merge(registry.pending);
    registry.pending.clear();
}

bool IsTweenActive(int32_t id)
{
    return Find(id) != nullptr;
}

void StopTween(int32_t id)
{
    if (ITween* tween = Find(id)) tween->Stop();
}

void CompleteTween(int32_t id)
{
    if (ITween* tween = Find(id)) tween->Complete();
}

void DeleteAllTweens()
{
    CRegistry& registry = Registry();
    // Taken out first: a tween's destructor may release a layer that asks about its tweens.
    CTweenMap active = std::move(registry.active);
    CTweenMap pending = std::move(registry.pending);
    registry.active.clear();
    registry.pending.clear();
}

size_t CountTweens()
{
    return Registry().active.size() + Registry().pending.size();
}
