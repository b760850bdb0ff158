// CSurfaceManager: user counts, the cache and its trimming.
#include "graphics/image/SurfaceManager.h"

#include <algorithm>

#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"
#include "graphics/image/ImageLoaders.h"

// total starts at 0 and grows only when Get decodes a surface.
CSurfaceManager::CSurfaceManager(std::shared_ptr<IGraphicsRenderer> renderer, std::shared_ptr<CImageLoaders> loaders,
                                 int32_t budget)
    : renderer(std::move(renderer)), loaders(std::move(loaders)), budget(budget)
{
}

std::shared_ptr<ISurface> CSurfaceManager::Get(const std::string& name)
{
    // An image in use is shared: the same surface is returned and its user count raised.
    auto inUse = active.find(name);
    if (inUse != active.end()) {
        ++users[inUse->second.get()];
        return inUse->second;
    }
    auto cached = cache.find(name);
    // Moving from cache to active leaves total alone, because the cached bytes were already
    // counted.
    if (cached != cache.end()) {
        std::shared_ptr<ISurface> surface = cached->second;
        cache.erase(cached);
        RemoveFromOrder(name);
        active[name] = surface;
        names[surface.get()] = name;
        users[surface.get()] = 1;
        return surface;
    }
    // Evicting only before a decode lets a burst of releases stay cached until space is needed.
    Trim();
    // On a failed decode the new surface is dropped unnamed and total is not touched.
    std::shared_ptr<ISurface> surface = renderer->CreateSurface();
    if (!surface || loaders->LoadNamed(surface, name)) return nullptr;
    active[name] = surface;
    names[surface.get()] = name;
    users[surface.get()] = 1;
    // Each surface's bytes are added once, here; Release and Forget take them off.
    total += surface->GetMemorySize();
    return surface;
}

void CSurfaceManager::Release(const std::shared_ptr<ISurface>& surface)
{
    // Detached surfaces are checked first, because names no longer holds them.
    auto old = detached.find(surface.get());
    if (old != detached.end()) {
        // The file has changed since: the picture is of no use to anyone else.
        if (--users[surface.get()] > 0) return;
        total -= surface->GetMemorySize();
        users.erase(surface.get());
        detached.erase(old);
        return;
    }
    auto named = names.find(surface.get());
    // A surface that Get did not hand out is ignored.
    if (named == names.end()) return;
    if (--users[surface.get()] > 0) return;
    const std::string name = named->second;
    // total still counts this surface. With a budget of 100 and a total of 150, it is dropped and
    // total falls by its size. With a budget of 0, any image of nonzero size is dropped.
    if (budget < total) {
        total -= surface->GetMemorySize();
    } else {
        cache[name] = surface;
        // The newest cached name goes to the back, so Trim evicts from the front.
        order.push_back(name);
    }
    active.erase(name);
    names.erase(named);
    users.erase(surface.get());
}

// Stops once the cache is empty even if total is still over budget, since images in use cannot be
// dropped.
void CSurfaceManager::Trim()
{
    while (budget < total && !cache.empty() && !order.empty()) Forget(order.front());
}

void CSurfaceManager::Uncache(const std::string& name)
{
    if (cache.count(name)) Forget(name);
    auto inUse = active.find(name);
    if (inUse == active.end()) return;
    const ISurface* surface = inUse->second.get();
    // The surface keeps its user count and stays in total until Release finds it here at its last
    // user.
    detached[surface] = name;
    names.erase(surface);
    active.erase(inUse);
}

void CSurfaceManager::FlushCache()
{
    while (!cache.empty()) Forget(cache.begin()->first);
    order.clear();
}

int CSurfaceManager::GetUserCount(const std::shared_ptr<ISurface>& surface) const
{
    auto found = users.find(surface.get());
    return found == users.end() ? 0 : found->second;
}

// Bytes are subtracted only when the name was actually cached.
void CSurfaceManager::Forget(const std::string& name)
{
    auto cached = cache.find(name);
    if (cached != cache.end()) {
        total -= cached->second->GetMemorySize();
        cache.erase(cached);
    }
    RemoveFromOrder(name);
}

void CSurfaceManager::RemoveFromOrder(const std::string& name)
{
    auto found = std::find(order.begin(), order.end(), name);
    if (found != order.end()) order.erase(found);
}
