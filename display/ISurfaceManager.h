// ISurfaceManager: where layers get their images by name and hand them back. The display tree
// only hands images back (a layer releases its pictures when it is destroyed); the graphics
// side implements the manager with its decoders and cache.
#pragma once

#include <memory>
#include <string>

class ISurface;

class ISurfaceManager {
public:
    virtual ~ISurfaceManager() = default;
    // The image called name, shared with its other users, or empty when it cannot be loaded.
    // Each image obtained must be handed back once with Release.
    virtual std::shared_ptr<ISurface> Get(const std::string& name) = 0;
    // One user less; a surface the manager does not know is ignored.
    virtual void Release(const std::shared_ptr<ISurface>& surface) = 0;
};
