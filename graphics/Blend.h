// Blend: composites part of a source surface onto a destination with a layer mode and an
// opacity, by one routine of the blend family chosen once per call (never per pixel).
#pragma once

#include <cstdint>
#include <vector>

class ISurface;

// Layer modes as the display objects store them.
struct CLayerMode {
    enum MODE { NORMAL = 0, ADD = 1, MULTIPLY = 2, COLOR_KEY = 3, SCREEN = 4 };
};

// The part of a source drawn onto a destination: source and destination offsets and a size.
struct CBlitRect {
    int32_t sourceX = 0, sourceY = 0;
    int32_t destX = 0, destY = 0;
    int32_t width = 0, height = 0;
};

// The blit rectangle of a source of sourceWidth x sourceHeight placed at (x, y) on a destination
// of destWidth x destHeight: the part inside the destination, with the source offsets moved as
// far as the destination side was cut. Returns true when nothing is visible.
bool MakeBlitRect(int x, int y, int sourceWidth, int sourceHeight, int destWidth, int destHeight, CBlitRect& out);

// Composites `rect` of `source` onto `destination`. Both must be BITS_24 or BITS_32; `opacity`
// is 0 to 255 (clamped), `colorKey` the 24-bit red, green, blue key of CLayerMode::COLOR_KEY.
// The rectangle is cut to both surfaces first. True when nothing could be drawn (unsupported
// format or mode, or unaddressable memory).
bool Blend(ISurface& destination, ISurface& source, const CBlitRect& rect, int layerMode, int opacity,
    uint32_t colorKey);

// Composites `rect` of `source` (BITS_24 or BITS_32) onto a BITS_24 destination in normal mode
// at full opacity through `mask`, a BITS_8 surface of the source's size whose byte scales each
// source pixel's alpha (alpha x (mask + 1) / 256). Gives the colours Blend gives for a copy of
// the source with that alpha; the destination's ignored fourth byte is kept, except where an
// opaque source is copied whole (as Blend's plain copy does). True when nothing could be drawn
// (formats, sizes or unaddressable memory).
bool BlendMasked(ISurface& destination, ISurface& source, ISurface& mask, const CBlitRect& rect);

// BlendMasked through the mask that BuildRuleMask makes of `rule` (BITS_8, the source's size)
// at `position` and `vague`, the mask worked out a row at a time as it draws: the same pixels,
// without a mask surface written and read back.
bool BlendRule(ISurface& destination, ISurface& source, ISurface& rule, int position, int vague, const CBlitRect& rect);

// BlendRule of an opaque (BITS_24) source over a BITS_24 picture `under` that a plain copy has
// just put under `rect` (its pixel for destination (x, y) at (x + underX, y + underY)): the
// destination comes out as after that copy and BlendRule, in one pass that reads `under` only
// where the source does not show whole. Every pixel of `rect` must lie inside all three
// surfaces; true (nothing drawn) otherwise.
bool BlendRuleOver(ISurface& destination, ISurface& under, int underX, int underY, ISurface& source, ISurface& rule,
                   int position, int vague, const CBlitRect& rect);

// Moves a picture that BlendRuleOver drew at position `from` to position `to`: only the pixels
// whose rule level gives a different mask byte at the two positions are drawn again, in the
// same groups BlendRuleOver works in, so the destination comes out as BlendRuleOver at `to`
// would leave it. `changed` receives the boxes of what was drawn, at most one for each band of
// RULE_STEP_BAND rows from the rectangle's top (none: nothing changed). The same requirements
// as BlendRuleOver; true (nothing drawn) when they do not hold. `redraw` (destination
// coordinates, width 0 for none) is a part whose source pixels changed: it is drawn again
// whole, whatever its levels, and counted in `changed`.
const int RULE_STEP_BAND = 16;
bool BlendRuleStep(ISurface& destination, ISurface& under, int underX, int underY, ISurface& source, ISurface& rule,
                   int from, int to, int vague, const CBlitRect& rect, std::vector<CBlitRect>& changed,
                   const CBlitRect& redraw = {});
