// Conversions between the engine's volume scales, hundredths of a decibel and linear gain.
#include "sound/Decibel.h"

#include <cmath>

namespace Decibel {

int FromVolume(int volume)
{
    if (volume >= 1000) return 0;
    if (volume <= 0) return silence;
    // Example: 500 gives 2000 x log10(0.5) = -602.06, and floor(-601.56) is -602.
    return static_cast<int>(std::floor(2000.0 * std::log10(volume / 1000.0) + 0.5));
}

int FromPan(int pan)
{
    if (pan >= 1000) return -silence;
    if (pan < -999) return silence;
    // The sign is the opposite of FromVolume's: pan 500 gives +602 and pan -500 gives -602.
    if (pan >= 1) return static_cast<int>(std::floor(-2000.0 * std::log10((1000 - pan) / 1000.0) + 0.5));
    if (pan <= -1) return static_cast<int>(std::floor(2000.0 * std::log10((pan + 1000) / 1000.0) + 0.5));
    return 0;
}

double ToGain(int hundredths)
{
    if (hundredths <= silence) return 0.0;
    if (hundredths >= 0) return 1.0;
    // Example: -602 gives about 0.5.
    return std::pow(10.0, hundredths / 2000.0);
}

}
