// Volume and pan in hundredths of a decibel, as the sound output applies them: the engine's
// 0..1000 volume and -1000..1000 pan scales are converted with these, and the mixer turns the
// attenuation back into a linear gain.
#pragma once

namespace Decibel {
constexpr int silence = -10000;
// 1000 and above: 0; 0 and below: silence; between: 2000 x log10(v / 1000), rounded.
int FromVolume(int volume);
// Positive pans attenuate the left channel, negative ones the right; +-1000 silence one side.
int FromPan(int pan);
// The linear gain of an attenuation, 10^(hundredths / 2000); silence gives exactly 0.
double ToGain(int hundredths);
}
