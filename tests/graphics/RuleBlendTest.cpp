// Rule transitions in software: the mask a rule picture gives at a position (values worked out
// by hand from the ramp), and the masked blend, which must give the bytes of the blend family
// drawing a copy of the source with the mask in its alpha.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "graphics/Blend.h"
#include "graphics/MemorySurface.h"
#include "graphics/RuleMask.h"

namespace {

struct MaskCase {
    int r, position, vague;
    int expected;
};

// With vague 64 at 127 the ramp runs from 63 (255) to 191 (0) with a factor of 2; with vague 3
// at 10 from 7 to 13 with 256 / 6.
const MaskCase maskCases[] = {
    {0, 0, 0, 255}, {1, 0, 0, 0}, {100, 100, 0, 255}, {101, 100, 0, 0},     // hard edge at the position
    {63, 127, 64, 255}, {64, 127, 64, 254}, {85, 127, 64, 212}, {170, 127, 64, 42}, {190, 127, 64, 2},
    {191, 127, 64, 0}, {8, 10, 3, 213}, {12, 10, 3, 42},
    {0, -64, 64, 0}, {255, 319, 64, 255},                                   // the sweep's two ends
    {13, 10, -3, 255}, {14, 10, -3, 0},                                     // a negative vague is a hard edge
};

TEST(RuleMaskTest, ValueFollowsTheRamp)
{
    for (const MaskCase& c : maskCases)
        EXPECT_EQ(RuleMaskValue(c.r, c.position, c.vague), c.expected)
            << "r " << c.r << " position " << c.position << " vague " << c.vague;
}

TEST(RuleMaskTest, BuildsEightBitMasksAndAlphaBytes)
{
    CSurface rule, grey, colour;
    ASSERT_FALSE(rule.Create(3, 2, ISurface::BITS_8, 0));
    const uint8_t levels[6] = {0, 85, 170, 255, 100, 64};
    for (int i = 0; i < 6; i++) rule.GetLine(i / 3)[i % 3] = levels[i];
    ASSERT_FALSE(grey.Create(3, 2, ISurface::BITS_8, 0));
    ASSERT_FALSE(colour.Create(3, 2, ISurface::BITS_32, 0));
    colour.Fill(0x11223344u);
    ASSERT_FALSE(BuildRuleMask(grey, rule, 127, 64));
    ASSERT_FALSE(BuildRuleMask(colour, rule, 127, 64));
    for (int i = 0; i < 6; i++) {
        const int x = i % 3, y = i / 3;
        const int expected = RuleMaskValue(levels[i], 127, 64);
        EXPECT_EQ(grey.GetLine(y)[x], expected);
        EXPECT_EQ(static_cast<uint32_t>(colour.GetPixel(CPoint(x, y))), (uint32_t(expected) << 24) | 0x223344u);
    }
    // A rule of another size or format writes nothing.
    CSurface wide, notGrey;
    ASSERT_FALSE(wide.Create(4, 2, ISurface::BITS_8, 0));
    ASSERT_FALSE(notGrey.Create(3, 2, ISurface::BITS_24, 0));
    EXPECT_TRUE(BuildRuleMask(grey, wide, 0, 0));
    EXPECT_TRUE(BuildRuleMask(grey, notGrey, 0, 0));
}

// Rows long enough for the sixteen-at-a-time path: every level in order, then runs of one
// level at the low and the high end (where whole blocks are 255 or 0), against the ramp
// value of each pixel, for hard and soft edges, wide ramps (where levels above the low edge
// still reach 255) and both ends of a sweep.
TEST(RuleMaskTest, WideMasksMatchTheRampAtEveryPixel)
{
    const int width = 261;
    CSurface rule, mask;
    ASSERT_FALSE(rule.Create(width, 3, ISurface::BITS_8, 0));
    ASSERT_FALSE(mask.Create(width, 3, ISurface::BITS_8, 0));
    for (int x = 0; x < width; x++) {
        rule.GetLine(0)[x] = static_cast<uint8_t>(x);
        rule.GetLine(1)[x] = static_cast<uint8_t>(x < 130 ? 3 : 250);
        rule.GetLine(2)[x] = static_cast<uint8_t>(x < 40 ? 0 : x < 80 ? 255 : x % 7 * 37);
    }
    const struct { int position, vague; } cases[] = {
        {-32, 32}, {0, 32}, {40, 32}, {127, 64}, {200, 32}, {287, 32}, {128, 200}, {100, 130}, {50, 1},
        {0, 0}, {3, 0}, {254, 0}, {255, 0}, {20, -5}, {-1000, 0}, {1000, 400},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(BuildRuleMask(mask, rule, c.position, c.vague));
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < width; x++)
                ASSERT_EQ(mask.GetLine(y)[x], RuleMaskValue(rule.GetLine(y)[x], c.position, c.vague))
                    << "position " << c.position << " vague " << c.vague << " at " << x << "," << y;
    }
}

void FillRandom(ISurface& surface, std::mt19937& random)
{
    for (int y = 0; y < surface.GetHeight(); y++) {
        uint8_t* p = surface.GetLine(y);
        for (int i = 0; i < surface.GetPitch(); i++) p[i] = static_cast<uint8_t>(random());
    }
}

// Every width from 1 to 19 (vector blocks and remainders) and two wider ones, both source
// formats, a mask with the extremes 0 and 255 among random values, and an offset rectangle.
TEST(BlendMaskedTest, MatchesTheBlendOfAMaskedCopy)
{
    std::mt19937 random(7);
    std::vector<int> widths;
    for (int width = 1; width < 20; width++) widths.push_back(width);
    widths.insert(widths.end(), {33, 50});
    for (bool source32 : {false, true}) {
        for (int width : widths) {
            CSurface source, mask, copy, dest, expected;
            ASSERT_FALSE(source.Create(width + 2, 3, source32 ? ISurface::BITS_32 : ISurface::BITS_24, 0));
            ASSERT_FALSE(mask.Create(width + 2, 3, ISurface::BITS_8, 0));
            ASSERT_FALSE(copy.Create(width + 2, 3, ISurface::BITS_32, 0));
            ASSERT_FALSE(dest.Create(width + 5, 4, ISurface::BITS_24, 0));
            ASSERT_FALSE(expected.Create(width + 5, 4, ISurface::BITS_24, 0));
            FillRandom(source, random);
            FillRandom(mask, random);
            FillRandom(dest, random);
            mask.GetLine(1)[1] = 0;
            mask.GetLine(1)[width] = 255;
            // Four in a row left alone and four shown whole, where the width allows.
            if (width >= 9) {
                std::fill_n(mask.GetLine(2) + 1, 4, uint8_t(0));
                std::fill_n(mask.GetLine(2) + 5, 4, uint8_t(255));
            }
            // Sixteen in a row of each, and sixteen whole after a partial block.
            if (width >= 33) {
                std::fill_n(mask.GetLine(1) + 1, 16, uint8_t(0));
                std::fill_n(mask.GetLine(1) + 17, 16, uint8_t(255));
                std::fill_n(mask.GetLine(2) + 17, 16, uint8_t(255));
            }
            for (int y = 0; y < 4; y++)
                std::copy_n(dest.GetLine(y), dest.GetPitch(), expected.GetLine(y));
            for (int y = 0; y < 3; y++) {
                for (int x = 0; x < width + 2; x++) {
                    const uint8_t* s = source.GetLine(y) + x * 4;
                    uint8_t* c = copy.GetLine(y) + x * 4;
                    std::copy_n(s, 3, c);
                    c[3] = static_cast<uint8_t>((source32 ? s[3] : 255) * (mask.GetLine(y)[x] + 1) >> 8);
                }
            }
            const CBlitRect rect{1, 1, 3, 2, width, 2};
            ASSERT_FALSE(Blend(expected, copy, rect, CLayerMode::NORMAL, 255, 0));
            ASSERT_FALSE(BlendMasked(dest, source, mask, rect));
            // Blue, green and red: a BITS_24 destination's fourth byte is no part of the picture.
            for (int y = 0; y < 4; y++)
                for (int x = 0; x < width + 5; x++)
                    ASSERT_EQ(dest.GetPixel(CPoint(x, y)) & 0xFFFFFF, expected.GetPixel(CPoint(x, y)) & 0xFFFFFF)
                        << "source32 " << source32 << " width " << width << " at " << x << "," << y;
        }
    }
}

// A copy of a surface, every byte.
void CopyInto(CSurface& copy, ISurface& from)
{
    ASSERT_FALSE(copy.Create(from.GetWidth(), from.GetHeight(), from.GetPixelBits(), 0));
    for (int y = 0; y < from.GetHeight(); y++) std::copy_n(from.GetLine(y), from.GetPitch(), copy.GetLine(y));
}

void ExpectSameBytes(ISurface& actual, ISurface& expected, const std::string& what)
{
    for (int y = 0; y < expected.GetHeight(); y++)
        for (int i = 0; i < expected.GetPitch(); i++)
            ASSERT_EQ(actual.GetLine(y)[i], expected.GetLine(y)[i]) << what << " at byte " << i << " of row " << y;
}

// The pictures of a rule blend over `width` + 3 by `height` source pixels, filled at random:
// the under picture and the destination larger, so that rectangles can sit off their corners.
void MakeRuleSurfaces(CSurface& source, CSurface& rule, CSurface& under, CSurface& dest, int width, int height,
                      ISurface::PIXEL_BITS sourceBits, std::mt19937& random)
{
    ASSERT_FALSE(source.Create(width + 3, height, sourceBits, 0));
    ASSERT_FALSE(rule.Create(width + 3, height, ISurface::BITS_8, 0));
    ASSERT_FALSE(under.Create(width + 9, height + 2, ISurface::BITS_24, 0));
    ASSERT_FALSE(dest.Create(width + 6, height + 1, ISurface::BITS_24, 0));
    FillRandom(source, random);
    FillRandom(rule, random);
    FillRandom(under, random);
    FillRandom(dest, random);
}

// The rule blends work the mask out a row at a time as they draw. Every byte must be that of
// BlendMasked through the mask BuildRuleMask writes: over the destination as it is (BlendRule),
// or over a plain copy of another picture put there first (BlendRuleOver, one pass). Widths
// cover the sixteen- and four-pixel groups and their remainders; rows of one level on each side
// of the ramp make blocks shown whole and left alone; the sweep runs from end to end.
TEST(RuleBlendTest, MatchesBlendingThroughTheBuiltMask)
{
    std::mt19937 random(5);
    const struct { int position, vague; } sweeps[] = {{-40, 32}, {60, 32}, {127, 64}, {300, 32}, {100, 0}, {128, 200}};
    for (bool source32 : {false, true}) {
        for (int width : {1, 3, 4, 15, 16, 17, 33, 50, 70}) {
            CSurface source, rule, mask, under, dest;
            MakeRuleSurfaces(source, rule, under, dest, width, 3, source32 ? ISurface::BITS_32 : ISurface::BITS_24,
                             random);
            ASSERT_FALSE(mask.Create(width + 3, 3, ISurface::BITS_8, 0));
            for (int x = 0; x < width + 3; x++) {
                rule.GetLine(1)[x] = static_cast<uint8_t>(x < (width + 3) / 2 ? 10 : 240);
                rule.GetLine(2)[x] = static_cast<uint8_t>(x * 5);
            }
            const CBlitRect rect{2, 0, 3, 1, width, 3};
            const CBlitRect underRect{rect.destX + 2, rect.destY + 1, rect.destX, rect.destY, width, 3};
            for (const auto& sweep : sweeps) {
                const std::string what = "source32 " + std::to_string(source32) + " width " + std::to_string(width) +
                                         " position " + std::to_string(sweep.position);
                ASSERT_FALSE(BuildRuleMask(mask, rule, sweep.position, sweep.vague));
                CSurface expected, actual;
                CopyInto(expected, dest);
                CopyInto(actual, dest);
                ASSERT_FALSE(BlendMasked(expected, source, mask, rect));
                ASSERT_FALSE(BlendRule(actual, source, rule, sweep.position, sweep.vague, rect));
                ExpectSameBytes(actual, expected, "BlendRule " + what);
                if (source32) continue;
                CopyInto(expected, dest);
                CopyInto(actual, dest);
                ASSERT_FALSE(Blend(expected, under, underRect, CLayerMode::NORMAL, 255, 0));
                ASSERT_FALSE(BlendMasked(expected, source, mask, rect));
                ASSERT_FALSE(BlendRuleOver(actual, under, 2, 1, source, rule, sweep.position, sweep.vague, rect));
                ExpectSameBytes(actual, expected, "BlendRuleOver " + what);
            }
        }
    }
}

// A step of the sweep redraws only the pixels whose mask byte changes: the destination must end
// as BlendRuleOver at the new position leaves it (the groups of four and sixteen included, whose
// fourth bytes depend on their neighbours), and every pixel that changed lies in a box it
// reports. Steps go forwards, backwards, far, nowhere, along a hard edge and a wide ramp.
TEST(RuleBlendTest, StepGivesTheBytesOfTheNewPosition)
{
    std::mt19937 random(7);
    const struct { int from, to, vague; } steps[] = {{60, 61, 32}, {61, 60, 32}, {100, 101, 0}, {10, 200, 32},
        {128, 129, 200}, {-40, -39, 32}, {50, 50, 32}, {287, 286, 32}};
    for (int width : {15, 16, 17, 33, 50}) {
        CSurface source, rule, under, dest;
        MakeRuleSurfaces(source, rule, under, dest, width, 20, ISurface::BITS_24, random);
        for (int x = 0; x < width + 3; x++) rule.GetLine(1)[x] = static_cast<uint8_t>(55 + x % 12);   // around the ramp
        const CBlitRect rect{2, 0, 3, 1, width, 20};   // two bands of rows
        for (const auto& step : steps) {
            const std::string what = "width " + std::to_string(width) + " from " + std::to_string(step.from) + " to " +
                                     std::to_string(step.to) + " vague " + std::to_string(step.vague);
            CSurface before, expected;
            CopyInto(before, dest);
            ASSERT_FALSE(BlendRuleOver(before, under, 2, 1, source, rule, step.from, step.vague, rect));
            CopyInto(expected, dest);
            ASSERT_FALSE(BlendRuleOver(expected, under, 2, 1, source, rule, step.to, step.vague, rect));
            CSurface actual;
            CopyInto(actual, before);
            std::vector<CBlitRect> changed;
            ASSERT_FALSE(BlendRuleStep(actual, under, 2, 1, source, rule, step.from, step.to, step.vague, rect, changed));
            ExpectSameBytes(actual, expected, what);
            for (int y = 0; y < dest.GetHeight(); y++) {
                for (int x = 0; x < dest.GetWidth(); x++) {
                    if (std::equal(before.GetLine(y) + x * 4, before.GetLine(y) + x * 4 + 4, expected.GetLine(y) + x * 4))
                        continue;
                    const auto inside = [&](const CBlitRect& box) {
                        return x >= box.destX && x < box.destX + box.width && y >= box.destY && y < box.destY + box.height;
                    };
                    EXPECT_TRUE(std::any_of(changed.begin(), changed.end(), inside)) << what << " pixel " << x << ", " << y;
                }
            }
            if (step.from == step.to) {
                EXPECT_TRUE(changed.empty()) << what;
            }
        }
    }
}

// A step over a picture that changed in part since it was drawn (a back page redrawn where
// something moved) draws that part again whole, even where no level turns: the destination
// must end as BlendRuleOver of the changed picture at the new position leaves it, and every
// pixel of the part must lie in a reported box.
TEST(RuleBlendTest, StepRedrawsThePartWhosePictureChanged)
{
    std::mt19937 random(11);
    const int width = 50;
    CSurface source, rule, under, dest;
    MakeRuleSurfaces(source, rule, under, dest, width, 20, ISurface::BITS_24, random);
    const CBlitRect rect{2, 0, 3, 1, width, 20};   // source pixel (x, y) at (x + 1, y + 1)
    const struct { int from, to; CBlitRect redraw; } cases[] = {
        {60, 60, {0, 0, 10, 4, 7, 5}},      // standing still: the part alone
        {60, 61, {0, 0, 20, 2, 13, 18}},    // a step, the part across blocks of sixteen
        {60, 61, {0, 0, 0, 0, 60, 30}},     // a part larger than the rectangle
        {60, 90, {0, 0, 40, 18, 30, 9}},    // a part cut by the rectangle's corner
        {60, 61, {}},                       // no part
    };
    for (const auto& c : cases) {
        const std::string what = "from " + std::to_string(c.from) + " to " + std::to_string(c.to) + " part at " +
                                 std::to_string(c.redraw.destX) + ", " + std::to_string(c.redraw.destY);
        CSurface before, changedSource, expected, actual;
        CopyInto(before, dest);
        ASSERT_FALSE(BlendRuleOver(before, under, 2, 1, source, rule, c.from, 32, rect));
        CopyInto(changedSource, source);
        const auto inPart = [&](int x, int y) {
            return x >= c.redraw.destX && x < c.redraw.destX + c.redraw.width && y >= c.redraw.destY &&
                   y < c.redraw.destY + c.redraw.height;
        };
        for (int y = 0; y < source.GetHeight(); y++)
            for (int x = 0; x < source.GetWidth(); x++)
                if (inPart(x + 1, y + 1)) changedSource.GetLine(y)[x * 4 + static_cast<int>(random() % 3)] ^= 0x5A;
        CopyInto(expected, dest);
        ASSERT_FALSE(BlendRuleOver(expected, under, 2, 1, changedSource, rule, c.to, 32, rect));
        CopyInto(actual, before);
        std::vector<CBlitRect> changed;
        ASSERT_FALSE(
            BlendRuleStep(actual, under, 2, 1, changedSource, rule, c.from, c.to, 32, rect, changed, c.redraw));
        ExpectSameBytes(actual, expected, what);
        for (int y = rect.destY; y < rect.destY + rect.height; y++) {
            for (int x = rect.destX; x < rect.destX + rect.width; x++) {
                if (!inPart(x, y)) continue;
                const auto inside = [&](const CBlitRect& box) {
                    return x >= box.destX && x < box.destX + box.width && y >= box.destY && y < box.destY + box.height;
                };
                ASSERT_TRUE(std::any_of(changed.begin(), changed.end(), inside)) << what << " pixel " << x << ", " << y;
            }
        }
    }
}

// BlendRuleOver sets every pixel of its rectangle, so it draws nothing unless all of it lies in
// every surface (the caller then draws the two pictures one after the other).
TEST(RuleBlendTest, OverRefusesRectanglesNotInsideEverySurface)
{
    CSurface source, rule, under, dest, source32;
    ASSERT_FALSE(source.Create(8, 4, ISurface::BITS_24, 0));
    ASSERT_FALSE(source32.Create(8, 4, ISurface::BITS_32, 0));
    ASSERT_FALSE(rule.Create(8, 4, ISurface::BITS_8, 0));
    ASSERT_FALSE(under.Create(8, 4, ISurface::BITS_24, 0));
    ASSERT_FALSE(dest.Create(8, 4, ISurface::BITS_24, 0));
    source.Fill(0xFF000000u);
    rule.Fill(0);
    dest.Fill(0xFF123456u);
    under.Fill(0xFF654321u);
    const CBlitRect whole{0, 0, 0, 0, 8, 4};
    EXPECT_TRUE(BlendRuleOver(dest, under, 1, 0, source, rule, 300, 0, whole));                   // under too small
    EXPECT_TRUE(BlendRuleOver(dest, under, 0, 0, source, rule, 300, 0, {1, 0, 0, 0, 8, 4}));      // source too small
    EXPECT_TRUE(BlendRuleOver(dest, under, 0, 0, source, rule, 300, 0, {0, 0, 0, -1, 8, 4}));     // off the destination
    EXPECT_TRUE(BlendRuleOver(dest, under, 0, 0, source32, rule, 300, 0, whole));                 // a source with alpha
    EXPECT_EQ(static_cast<uint32_t>(dest.GetPixel(CPoint(0, 0))), 0xFF123456u);
    EXPECT_FALSE(BlendRuleOver(dest, under, 0, 0, source, rule, -300, 0, whole));
    EXPECT_EQ(static_cast<uint32_t>(dest.GetPixel(CPoint(7, 3))), 0xFF654321u);
}

TEST(BlendMaskedTest, RefusesFormatsItDoesNotDraw)
{
    CSurface source, mask, dest32, wrongMask;
    ASSERT_FALSE(source.Create(4, 4, ISurface::BITS_24, 0));
    ASSERT_FALSE(mask.Create(4, 4, ISurface::BITS_8, 0));
    ASSERT_FALSE(dest32.Create(4, 4, ISurface::BITS_32, 0));
    ASSERT_FALSE(wrongMask.Create(3, 4, ISurface::BITS_8, 0));
    const CBlitRect rect{0, 0, 0, 0, 4, 4};
    EXPECT_TRUE(BlendMasked(dest32, source, mask, rect));
    EXPECT_TRUE(BlendMasked(source, source, wrongMask, rect));
}

}
