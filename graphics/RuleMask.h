// Rule masks: the opacity mask of a rule-image transition. A rule picture's grey levels give
// the order in which pixels turn to the new picture; a position moving from -vague to
// 255 + vague sweeps through them with a soft edge 2 x vague grey levels wide.
#pragma once

#include <cstdint>

class ISurface;

// The mask of one position and vague width, made a row at a time where it is needed: the
// drawing reads it from a small buffer that stays in the cache instead of a whole mask surface.
class CRuleRows {
public:
    CRuleRows(int position, int vague);
    // The mask bytes of `count` rule levels into `out`.
    void Make(uint8_t* out, const uint8_t* in, int count) const;
    uint8_t Value(int level) const { return table[level]; }
    // The highest level whose mask byte is 255 (-1 when none): rule pixels at or below it show
    // the new picture whole.
    int FullLevel() const { return full; }

private:
    int position, vague;
    uint8_t table[256];
    int full = -1, none = 256;   // levels 0 to full give 255, none to 255 give 0
};

// The opacity (0 to 255) of the new picture at a pixel whose rule grey level is r: 255 at or
// below position - vague, 0 at or above position + vague, between them
// floor((position + vague - r) x 256 / (2 x vague)) in single precision. A vague of 0 (or
// below) is a hard edge at position - vague.
uint8_t RuleMaskValue(int r, int position, int vague);

// Writes the mask of every rule pixel: the byte of a BITS_8 mask, the alpha byte of a BITS_32
// one. The rule is BITS_8 and of the mask's size. True (nothing written) otherwise.
bool BuildRuleMask(ISurface& mask, ISurface& rule, int position, int vague);
