// ILayer: the interface of an image layer: its surface and mask, colour key, pointer events
// and dragging. The renderer makes image layers; layer sets hold and forward to them.
#pragma once

#include <functional>

#include "display/IDisplayObject.h"

class ISurface;

class ILayer : public virtual IDisplayObject {
public:
    // Pointer events.
    enum EVENT_TYPE {
        EVENT_CLICK = 0,
        EVENT_ROLLOVER = 1,
        EVENT_ROLLOUT = 2,
        EVENT_DRAGIN = 3,
        EVENT_DRAG = 4,
        EVENT_DRAGOUT = 5,
    };
    static constexpr int EVENT_COUNT = 6;
    // An event handler; an empty one is never called.
    using CCallback = std::function<void()>;

    virtual std::shared_ptr<ISurface> GetSurface() const = 0;
    // The 8-bit mask surface.
    virtual std::shared_ptr<ISurface> GetMask() const = 0;
    // The 24-bit colour key of layer mode 3.
    virtual int32_t GetColorKey() const = 0;
    virtual int32_t GetClickableThreshold() const = 0;
    virtual bool IsDraggable() const = 0;
    virtual CCallback GetEventHandler(EVENT_TYPE type) const = 0;
    virtual bool IsEventEnabled(EVENT_TYPE type) const = 0;

    virtual void SetSurface(std::shared_ptr<ISurface> surface) = 0;
    virtual void SetMask(std::shared_ptr<ISurface> surface) = 0;
    virtual void SetColorKey(int32_t key) = 0;
    virtual void SetClickableThreshold(int32_t threshold) = 0;
    virtual void SetDraggable(bool draggable) = 0;
    virtual void SetEventHandler(EVENT_TYPE type, CCallback handler) = 0;
    virtual void SetEventEnabled(EVENT_TYPE type, bool enabled) = 0;
    virtual void BeginDrag() = 0;
};
