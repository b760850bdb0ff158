// CSurfaceManager: images by name. An image in use is decoded once and shared, with a count of
// its users; an image whose last user let go is kept in a least-recently-used cache while the
// bytes of everything held stay within the budget (ini.SurfaceCacheSize; 0 keeps nothing).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "display/ISurfaceManager.h"

class CImageLoaders;
class IGraphicsRenderer;

class CSurfaceManager : public ISurfaceManager {
public:
    using CSurfaces = std::map<std::string, std::shared_ptr<ISurface>>;

    // The renderer makes the surfaces (textures under OpenGL); budget is in bytes.
    CSurfaceManager(std::shared_ptr<IGraphicsRenderer> renderer, std::shared_ptr<CImageLoaders> loaders, int32_t budget);

    // In use: one user more. Cached: back in use without decoding. Otherwise the cache is
    // trimmed to the budget and the image decoded; empty when no decoder can load it.
    std::shared_ptr<ISurface> Get(const std::string& name) override;
    // At the last user the image is cached, or dropped when the budget is already exceeded.
    void Release(const std::shared_ptr<ISurface>& surface) override;
    // Forgets the cached copy of name (its file has changed). An image of that name in use
    // stays with its users but no longer answers to the name: the next Get decodes the file
    // again, and the old image goes when its last user releases it.
    virtual void Uncache(const std::string& name);
    // Forgets every cached image.
    virtual void FlushCache();
    // Users of a surface in use; 0 for any other.
    virtual int GetUserCount(const std::shared_ptr<ISurface>& surface) const;
    virtual const CSurfaces& GetActive() const { return active; }
    virtual const CSurfaces& GetCache() const { return cache; }
    // Drops cached images, oldest first, until the bytes held fit the budget.
    virtual void Trim();

    // Bytes of all surfaces held, in use and cached (64 bits: a game may hold over 2 GiB).
    int64_t GetTotal() const { return total; }
    int32_t GetBudget() const { return budget; }

private:
    void Forget(const std::string& name);
    void RemoveFromOrder(const std::string& name);

    std::shared_ptr<IGraphicsRenderer> renderer;
    std::shared_ptr<CImageLoaders> loaders;
    int32_t budget;
    int64_t total = 0;
    CSurfaces active;
    std::map<const ISurface*, std::string> names;
    std::map<const ISurface*, int32_t> users;
    std::map<const ISurface*, std::string> detached;   // in use, but uncached: names the old file
    CSurfaces cache;
    std::deque<std::string> order;   // cached names, oldest first
};
