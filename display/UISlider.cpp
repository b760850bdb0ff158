// CUISlider: configuration from the slider's parameters, the drag that moves the knob, and
// drawing the track and knob.
#include "display/UISlider.h"

#include <cmath>
#include <limits>

#include "display/ILayer.h"
#include "display/IPointer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"
#include "graphics/image/ImageLoaders.h"

namespace {
const std::any* Find(const CUISlider::CParameters& parameters, const char* name)
{
    auto found = parameters.find(name);
    return found == parameters.end() ? nullptr : &found->second;
}

int32_t IntOf(const std::any* value)
{
    const int32_t* n = value ? std::any_cast<int32_t>(value) : nullptr;
    return n ? *n : 0;
}

int32_t Clamp32(int64_t value)
{
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}
}

CUISlider::CUISlider(std::shared_ptr<IGraphicsRenderer> renderer, std::shared_ptr<CImageLoaders> loaders)
    : renderer(std::move(renderer)), imageLoaders(std::move(loaders))
{
    if (this->renderer) {
        background = this->renderer->CreateLayer();
        controller = this->renderer->CreateLayer();
    }
}

// Only the presence of width or height picks the axis, and their values are never read. With both
// present, width wins and the slider is horizontal.
bool CUISlider::Configure(const CParameters& parameters)
{
    if (Find(parameters, "width")) vertical = false;
    else if (Find(parameters, "height")) vertical = true;
    else return true;
    for (const char* name : {"x", "y", "background_path", "controller_path", "var_min", "var_max", "var_now", "onslide"})
        if (!Find(parameters, name)) return true;
    // The callback must be stored as exactly a CSlideCallback, or configuration fails.
    const auto* callback = std::any_cast<CSlideCallback>(Find(parameters, "onslide"));
    if (!callback || !background || !controller) return true;
    minimum = IntOf(Find(parameters, "var_min"));
    // Computed in 64 bits: var_min -2147483648 and var_max 2147483647 give 4294967295. A var_max
    // below var_min gives a negative range.
    range = static_cast<int64_t>(IntOf(Find(parameters, "var_max"))) - minimum;
    onSlide = *callback;
    const int32_t x = IntOf(Find(parameters, "x")), y = IntOf(Find(parameters, "y"));
    // The values and the callback are already stored when an image fails. The background is placed
    // only after its image loads.
    if (LoadImage(background, Find(parameters, "background_path"))) return true;
    background->SetLeft(x);
    background->SetTop(y);
    if (LoadImage(controller, Find(parameters, "controller_path"))) return true;
    const int32_t now = IntOf(Find(parameters, "var_now"));
    if (vertical) {
        // Track is set before PositionOf, which reads it. A background 200 high and a knob 20 high
        // give 180; with var_min 0, var_max 100 and var_now 50, the knob's top is y + 90.
        track = background->GetHeight() - controller->GetHeight();
        controller->SetLeft(x);
        controller->SetTop(Clamp32(int64_t(y) + PositionOf(now)));
    } else {
        track = background->GetWidth() - controller->GetWidth();
        controller->SetLeft(Clamp32(int64_t(x) + PositionOf(now)));
        controller->SetTop(y);
    }
    return false;
}

bool CUISlider::LoadImage(const std::shared_ptr<ILayer>& layer, const std::any* name)
{
    const auto* path = name ? std::any_cast<std::string>(name) : nullptr;
    std::shared_ptr<ISurface> surface = renderer->CreateSurface();
    // Fails when name holds no std::string, no surface comes back, there are no loaders, or
    // LoadNamed returns true. The layer then keeps its old surface.
    if (!path || !surface || !imageLoaders || imageLoaders->LoadNamed(surface, *path)) return true;
    layer->SetSurface(surface);
    return false;
}

// With a range of 0 every place on the track stands for var_min, so the knob starts at the
// start of the track.
int32_t CUISlider::PositionOf(int64_t value) const
{
    if (range == 0) return 0;
    // Integer division truncates. A value outside var_min..var_max puts the knob off the track,
    // since only the 32-bit bounds are applied.
    return Clamp32((value - minimum) * track / range);
}

void CUISlider::OnUpdate(const CMatrix2D& world, float, int32_t)
{
    IPointer* pointer = renderer ? renderer->GetPointer() : nullptr;
    if (!pointer || !pointer->IsButtonDown()) {
        dragging = false;
        return;
    }
    int wx = 0, wy = 0;
    pointer->GetWindowPosition(wx, wy);
    // World matrices include the view, so the window position maps straight into the slider.
    const CPointF local = CMatrix2D(world, true).TransformPoint(static_cast<float>(wx) + 0.5f, static_cast<float>(wy) + 0.5f);
    float lx = local.x, ly = local.y;
    // The knob's centre follows the pointer.
    if (vertical) ly -= static_cast<float>(controller->GetHeight() / 2);
    else lx -= static_cast<float>(controller->GetWidth() / 2);
    if (dragging) {
        // Once started, the drag follows the pointer every frame the button stays down, even away
        // from the knob.
        Slide(vertical ? ly : lx);
        return;
    }
    // A drag starts only on the frame the button goes down, with the shifted point inside the
    // knob's edges, ends included.
    if (pointer->IsButtonPressed() && lx >= controller->GetLeft() && ly >= controller->GetTop() &&
        lx <= controller->GetRight() && ly <= controller->GetBottom())
        dragging = true;
}

void CUISlider::Slide(float p)
{
    // An unmoved pointer reports nothing. lastPosition survives between drags and starts at 0.
    if (p == lastPosition) return;
    lastPosition = p;
    const int32_t b = vertical ? background->GetTop() : background->GetLeft();
    int32_t position = b;
    // With the background at 100 and a track of 180: 150.7 gives 150, 50 gives 100 and 300 gives
    // 280.
    if (p >= b && p < static_cast<float>(int64_t(b) + track)) position = static_cast<int32_t>(std::floor(p));
    else if (p >= b) position = Clamp32(int64_t(b) + track);
    if (vertical) controller->SetTop(position);
    else controller->SetLeft(position);
    // A knob as long as its track cannot move: it has no value to report.
    if (track <= 0) return;
    // Every changed position reports, even when the value stays the same. A knob at 190,
    // background at 100, var_min 0, range 100 and track 180 give 90 * 100 / 180 = 50.
    if (onSlide) onSlide(Clamp32(minimum + (int64_t(position) - b) * range / track));
}

void CUISlider::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    background->Draw(world, alpha);
    controller->Draw(world, alpha);
}
