// The colour of a composited pixel is num / (ra / 255), truncated: here computed exactly in
// integers as num x 255 / ra, by one multiply and shift with a multiplier per ra.
#pragma once

#include <array>
#include <cstdint>

// ceil(255 x 65536 / ra) for ra 1 to 255 (0 for ra 0). For num <= 255 the product fits 32 bits
// and (num x multiplier) >> 16 equals num x 255 / ra exactly: the multiplier's excess adds less
// than 255/65536 < 1/255 <= 1/ra, less than the gap from num x 255 / ra to the next integer.
constexpr std::array<uint32_t, 256> MakeAlphaQuotientMultipliers()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t ra = 1; ra < 256; ra++) table[ra] = (255u * 65536u + ra - 1) / ra;
    return table;
}

inline constexpr std::array<uint32_t, 256> alphaQuotientMultipliers = MakeAlphaQuotientMultipliers();

inline int AlphaQuotient(int num, int ra)
{
    return int((uint32_t(num) * alphaQuotientMultipliers[ra]) >> 16);
}
