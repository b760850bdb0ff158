// Rule masks: the opacity mask of a rule-image transition. A rule picture's grey levels give
// the order in which pixels turn to the new picture; a position moving from -vague to
// 255 + vague sweeps through them with a soft edge 2 x vague grey levels wide.
#pragma once

#include <cstdint>

class ISurface;

// The opacity (0 to 255) of the new picture at a pixel whose rule grey level is r: 255 at or
// below position - vague, 0 at or above position + vague, between them
// floor((position + vague - r) x 256 / (2 x vague)) in single precision. A vague of 0 (or
// below) is a hard edge at position - vague.
uint8_t RuleMaskValue(int r, int position, int vague);

// Writes the mask of every rule pixel: the byte of a BITS_8 mask, the alpha byte of a BITS_32
// one. The rule is BITS_8 and of the mask's size. True (nothing written) otherwise.
bool BuildRuleMask(ISurface& mask, ISurface& rule, int position, int vague);
