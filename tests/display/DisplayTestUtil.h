// Test doubles of the display tree: a display object that records its update and draw calls,
// and an image layer that stores what is set on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "display/DisplayObject.h"
#include "display/ILayer.h"

// One entry per hook call; draw tells the update pass from the draw pass, and world, alpha and
// flags are exactly what the base class handed to the hook, so tests can check the matrix, the
// combined opacity and the dirty bits that pass saw.
struct CVisit {
    std::string name;
    bool draw;
    CMatrix2D world;
    float alpha;
    int32_t flags;
};
using CVisitLog = std::vector<CVisit>;

// A CDisplayObject whose update and draw hooks append to a shared log, so every recorder in one
// tree writes into a single vector in visit order; width and height give it pixels for bounds
// tests.
class CRecorder : public CDisplayObject {
public:
    CRecorder(std::string name, std::shared_ptr<CVisitLog> log, int32_t width = 0, int32_t height = 0)
        : name(std::move(name)), log(std::move(log)), width(width), height(height) {}

    // With copyValues the copy constructor keeps the base object's state (position, scale, flags);
    // without it the new recorder has only the name, log and size. Both share the same log, so a
    // clone's visits land beside the original's.
    std::shared_ptr<IDisplayObject> Clone(bool copyValues) override
    {
        return copyValues ? std::make_shared<CRecorder>(*this) : std::make_shared<CRecorder>(name, log, width, height);
    }
    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }
    void OnUpdate(const CMatrix2D& world, float alpha, int32_t flags) override
    {
        log->push_back({name, false, world, alpha, flags});
    }
    void OnDraw(const CMatrix2D& world, float alpha, int32_t flags) override
    {
        log->push_back({name, true, world, alpha, flags});
    }
    using CDisplayObject::ClearDirtyFlags;

    std::string name;

protected:
    // Shared rather than owned so recorders, their clones and the test all read and write the same
    // log.
    std::shared_ptr<CVisitLog> log;
    int32_t width;
    int32_t height;
};

// A recorder that is also an image layer: each setter stores its value in a public field and each
// getter returns it, so a test can see what a holder forwarded to this content.
class CFakeLayer : public CRecorder, public ILayer {
public:
    using CRecorder::CRecorder;

    // Overridden so a clone stays a CFakeLayer; the inherited CRecorder::Clone would lose the
    // ILayer side and the test's dynamic_pointer_cast would return null.
    std::shared_ptr<IDisplayObject> Clone(bool copyValues) override
    {
        return copyValues ? std::make_shared<CFakeLayer>(*this) : std::make_shared<CFakeLayer>(name, log, width, height);
    }
    std::shared_ptr<ISurface> GetSurface() const override { return surface; }
    std::shared_ptr<ISurface> GetMask() const override { return mask; }
    int32_t GetColorKey() const override { return colorKey; }
    int32_t GetClickableThreshold() const override { return threshold; }
    bool IsDraggable() const override { return draggable; }
    CCallback GetEventHandler(EVENT_TYPE type) const override { return handlers[type]; }
    bool IsEventEnabled(EVENT_TYPE type) const override { return enabled[type]; }
    void SetSurface(std::shared_ptr<ISurface> v) override { surface = std::move(v); }
    void SetMask(std::shared_ptr<ISurface> v) override { mask = std::move(v); }
    void SetColorKey(int32_t v) override { colorKey = v; }
    void SetClickableThreshold(int32_t v) override { threshold = v; }
    void SetDraggable(bool v) override { draggable = v; }
    void SetEventHandler(EVENT_TYPE type, CCallback v) override { handlers[type] = std::move(v); }
    void SetEventEnabled(EVENT_TYPE type, bool v) override { enabled[type] = v; }
    // Counts calls, so a forward to both pages shows as exactly one call on each.
    void BeginDrag() override { ++dragsBegun; }

    std::shared_ptr<ISurface> surface, mask;
    int32_t colorKey = 0;
    int32_t threshold = 0;
    bool draggable = false;
    CCallback handlers[EVENT_COUNT];
    // Zero-initialised, so every event starts disabled.
    bool enabled[EVENT_COUNT] = {};
    int dragsBegun = 0;
};

// Names of the objects visited by one pass, in order.
inline std::vector<std::string> VisitedNames(const CVisitLog& log, bool draw)
{
    // Keeps the log's order and only the visits of the chosen pass.
    std::vector<std::string> names;
    for (const CVisit& visit : log)
        if (visit.draw == draw) names.push_back(visit.name);
    return names;
}
