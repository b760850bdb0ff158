// Rule masks: each grey level is worked out once per call, then the rule is mapped through
// that table row by row.
#include "graphics/RuleMask.h"

#include <cmath>

#include "graphics/Surface.h"

uint8_t RuleMaskValue(int r, int position, int vague)
{
    const int64_t low = int64_t(position) - vague, high = int64_t(position) + vague;
    if (r <= low) return 255;
    if (r >= high) return 0;
    // Only reached with vague > 0 (otherwise low >= high): the ramp between the two edges.
    const float step = 256.0f / (2.0f * static_cast<float>(vague));
    const float m = std::floor(static_cast<float>(high - r) * step);
    return static_cast<uint8_t>(m < 0.0f ? 0.0f : m > 255.0f ? 255.0f : m);
}

bool BuildRuleMask(ISurface& mask, ISurface& rule, int position, int vague)
{
    const ISurface::PIXEL_BITS bits = mask.GetPixelBits();
    if (rule.GetPixelBits() != ISurface::BITS_8 || (bits != ISurface::BITS_8 && bits != ISurface::BITS_32) ||
        rule.GetWidth() != mask.GetWidth() || rule.GetHeight() != mask.GetHeight())
        return true;
    uint8_t table[256];
    for (int r = 0; r < 256; r++) table[r] = RuleMaskValue(r, position, vague);
    CSurfaceLock maskLock(mask);
    CSurfaceLock ruleLock(rule);
    const int width = mask.GetWidth();
    for (int y = 0; y < mask.GetHeight(); y++) {
        uint8_t* out = mask.GetLine(y);
        const uint8_t* in = rule.GetLine(y);
        if (!out || !in) return true;
        if (bits == ISurface::BITS_8) {
            for (int x = 0; x < width; x++) out[x] = table[in[x]];
        } else {
            for (int x = 0; x < width; x++) out[x * 4 + 3] = table[in[x]];
        }
    }
    return false;
}
