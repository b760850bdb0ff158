// CLayer: size, cloning, the image, mask and colour key setters, event handler bookkeeping and
// the inverse matrix that hit tests use.
#include "graphics/Layer.h"

#include "display/ChangeSignal.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/RuleMask.h"
#include "graphics/Surface.h"

namespace {

bool IsEventType(int type) { return type >= 0 && type < ILayer::EVENT_COUNT; }

bool IsColorFormat(int bits) { return bits == ISurface::BITS_24 || bits == ISurface::BITS_32; }

}

CLayer::CLayer(std::shared_ptr<IGraphicsRenderer> renderer) : renderer(std::move(renderer)) {}

bool CLayer::HasClip() const
{
    const CRect clip = GetClip();
    return clip.GetWidth() != 0 && clip.GetHeight() != 0;
}

int32_t CLayer::GetWidth() const
{
    if (!image) return 0;
    return HasClip() ? GetClip().GetWidth() : image->GetWidth();
}

int32_t CLayer::GetHeight() const
{
    if (!image) return 0;
    return HasClip() ? GetClip().GetHeight() : image->GetHeight();
}

std::shared_ptr<IDisplayObject> CLayer::Clone(bool copyValues)
{
    std::shared_ptr<CLayer> copy = NewLayer();
    if (copyValues) CopyFieldsTo(*copy);
    return copy;
}

std::shared_ptr<CLayer> CLayer::NewLayer() const { return std::make_shared<CLayer>(renderer); }

// Member-wise assignment of the CLayer part (display properties included): surfaces are shared,
// handlers copied, and the drag and hover state carried over.
void CLayer::CopyFieldsTo(CLayer& copy) const { copy.CLayer::operator=(*this); }

CLayer::CCallback CLayer::GetEventHandler(EVENT_TYPE type) const
{
    return IsEventType(type) ? handlers[type] : CCallback();
}

bool CLayer::IsEventEnabled(EVENT_TYPE type) const { return IsEventType(type) && enabled[type]; }

bool CLayer::HasHandler(EVENT_TYPE type) const
{
    return IsEventType(type) && handlers[type] && enabled[type];
}

void CLayer::Fire(EVENT_TYPE type)
{
    if (!HasHandler(type)) return;
    // A copy, so a handler that replaces itself is not destroyed while it runs.
    CCallback handler = handlers[type];
    handler();
}

void CLayer::SetSurface(std::shared_ptr<ISurface> surface)
{
    AddDirtyFlags(GetLayerMode() == MODE_COLOR_KEY ? DIRTY_SHAPE | DIRTY_COLOR_KEY : DIRTY_SHAPE);
    image = std::move(surface);
    // The mask belonged to the old image, and the cache showed it.
    mask.reset();
    ruleMask = false;
    rule.reset();
    ruleMaskStale = false;
    cachedImage.reset();
    ++contentVersion;
    CChangeSignal::Raise();
}

bool CLayer::AcceptsMaskFormat(int bits) const { return bits == ISurface::BITS_8; }

void CLayer::SetMask(std::shared_ptr<ISurface> surface)
{
    if (surface) {
        if (!image || !IsColorFormat(image->GetPixelBits()) || !AcceptsMaskFormat(surface->GetPixelBits()) ||
            surface->GetWidth() != image->GetWidth() || surface->GetHeight() != image->GetHeight())
            return;
    }
    mask = std::move(surface);
    ruleMask = false;
    rule.reset();
    ruleMaskStale = false;
    AddDirtyFlags(DIRTY_SHAPE);
    ++contentVersion;
    CChangeSignal::Raise();
}

void CLayer::SetRuleMask(const std::shared_ptr<ISurface>& ruleSurface, const std::shared_ptr<ISurface>& surface,
                         int position, int vague)
{
    // What BuildRuleMask accepts.
    if (!ruleSurface || !surface || ruleSurface->GetPixelBits() != ISurface::BITS_8 ||
        (surface->GetPixelBits() != ISurface::BITS_8 && surface->GetPixelBits() != ISurface::BITS_32) ||
        ruleSurface->GetWidth() != surface->GetWidth() || ruleSurface->GetHeight() != surface->GetHeight())
        return;
    // The same mask object again: setting it still tells the drawing that its pixels changed.
    SetMask(surface);
    ruleMask = mask == surface;
    if (!ruleMask) return;
    rule = ruleSurface;
    rulePosition = position;
    ruleVague = vague;
    ruleMaskStale = true;
}

void CLayer::MakeStaleRuleMask() const
{
    if (!ruleMaskStale) return;
    ruleMaskStale = false;
    if (ruleMask && rule && mask) BuildRuleMask(*mask, *rule, rulePosition, ruleVague);
}

std::shared_ptr<ISurface> CLayer::GetMask() const
{
    MakeStaleRuleMask();
    return mask;
}

bool CLayer::MaskFits() const
{
    return mask && image && IsColorFormat(image->GetPixelBits()) && AcceptsMaskFormat(mask->GetPixelBits()) &&
           mask->GetWidth() == image->GetWidth() && mask->GetHeight() == image->GetHeight();
}

std::shared_ptr<ISurface> CLayer::UsableMask() const
{
    if (!MaskFits()) return nullptr;
    MakeStaleRuleMask();
    return mask;
}

void CLayer::SetColorKey(int32_t key)
{
    if (key == colorKey) return;
    colorKey = key;
    AddDirtyFlags(DIRTY_COLOR_KEY);
    ++contentVersion;
    CChangeSignal::Raise();
}

void CLayer::SetEventHandler(EVENT_TYPE type, CCallback handler)
{
    if (!IsEventType(type)) return;
    if (type == EVENT_ROLLOUT && GetVisible() && !draggable) {
        bool any = false;
        for (const CCallback& h : handlers) any = any || static_cast<bool>(h);
        // The first handler of a layer starts its hover state from where the pointer is now:
        // no rollout for a pointer that was already outside, none missed for one inside.
        if (!any) wasOver = HitTest();
    }
    handlers[type] = std::move(handler);
}

void CLayer::SetRolloutHandler(CCallback handler) { SetEventHandler(EVENT_ROLLOUT, std::move(handler)); }

void CLayer::SetEventEnabled(EVENT_TYPE type, bool value)
{
    if (IsEventType(type)) enabled[type] = value;
}

void CLayer::RecomputeWorldMatrix()
{
    CDisplayObject::RecomputeWorldMatrix();
    inverse = CMatrix2D(GetWorldMatrix(), true);
    geometryChanged = true;
}
