// The vector builds of the blend family against the per-pixel forms, routine by routine, on rows
// of pseudo-random pixels mixed with the values the formulas treat specially.
#include <gtest/gtest.h>

#include <cstring>
#include <immintrin.h>
#include <random>
#include <vector>

#include "graphics/Blend.h"
#include "graphics/BlendRows.h"

// The vector helpers themselves, at the baseline width.
namespace vector16 {
const int VECTOR_BYTES = 16;
#include "graphics/BlendVector.inc"
} // namespace vector16

namespace {

const uint32_t KEY = 0xFF00FF;

std::vector<uint8_t> Row(std::mt19937& random, int count)
{
    // Every fourth pixel takes a special value: alpha 0 or 255, the key colour, black or white.
    const uint32_t special[] = {0x00FFFFFF, 0xFF000000, 0xFFFFFFFF, 0x00000000, 0x7FFF00FF, 0x01FEFE01};
    std::vector<uint8_t> row(size_t(count) * 4);
    for (int i = 0; i < count; i++) {
        uint32_t v = random();
        if (i % 4 == 0) v = special[random() % 6];
        for (int c = 0; c < 4; c++) row[i * 4 + c] = uint8_t(v >> (8 * c));
    }
    return row;
}

} // namespace

TEST(BlendBuildsTest, VectorBuildsGiveTheBytesOfThePerPixelForms)
{
    std::vector<BLEND_CODE> codes;
    for (BLEND_CODE code : {CODE_BASELINE, CODE_AVX2, CODE_AVX512})
        if (CanRunBlendCode(code)) codes.push_back(code);
    std::mt19937 random(7);
    // Rows shorter than one register, one AVX-512 block and a pixel, and whole blocks of every
    // width with a remainder: the padded last block at each of its fill levels somewhere.
    for (int count : {1, 3, 6, 17, 103})
        for (BLEND_CODE code : codes)
            for (bool dest32 : {false, true})
                for (int mode = 0; mode <= 4; mode++)
                    for (bool source32 : {false, true})
                        for (int opacity : {255, 254, 128, 1, 0}) {
                            BlendRow reference = FindBlendRow(CODE_SCALAR, dest32, mode, source32, opacity == 255);
                            BlendRow vector = FindBlendRow(code, dest32, mode, source32, opacity == 255);
                            ASSERT_TRUE(reference && vector);
                            for (int round = 0; round < 20; round++) {
                                std::vector<uint8_t> source = Row(random, count), expected = Row(random, count);
                                std::vector<uint8_t> actual = expected;
                                CBlendParams params{opacity, KEY};
                                reference(expected.data(), source.data(), count, params);
                                vector(actual.data(), source.data(), count, params);
                                ASSERT_EQ(actual, expected) << "build " << code << " count " << count << " dest32 "
                                                            << dest32 << " mode " << mode << " source32 " << source32
                                                            << " opacity " << opacity;
                            }
                        }
}

TEST(BlendBuildsTest, VectorQuotientIsExactForEveryNumeratorAndAlpha)
{
    using namespace vector16;
    for (uint32_t ra = 1; ra < 256; ra++) {
        F32 scale = 255.0f / (F32{} + float(ra));
        for (uint32_t num = 0; num <= ra; num++) {
            U32 q = Quotient(U32{} + num, scale);
            ASSERT_EQ(q[0], num * 255 / ra) << num << "/" << ra;
        }
    }
}
