// The thirty easing curves and the straight line at chosen points of a change from 100 to 1100
// over 1000 ms, against values worked out from the curves' formulas with their single-precision
// constants (the tolerance is far below the difference a double constant would make).
#include <gtest/gtest.h>

#include "display/Easing.h"

namespace {

// Sample times within the 1000 ms duration; each row's values line up with these by index.
const double times[] = {100, 250, 500, 750, 900};

// number is what Ease takes, name is what GetEaseName must return and FindEase must map back to
// number, values are the expected results at times.
struct CCurve {
    int number;
    const char* name;
    double values[5];
};

// For example easein_quad at 250 ms: 100 + 1000 × 0.25² = 162.5, and the straight line at 100 ms:
// 100 + 1000 × 100 / 1000 = 200. Values outside 100 to 1100, as in the back and elastic rows, are
// overshoot the curves are meant to give.
const CCurve curves[] = {
    {0, "", {200.0, 350.0, 600.0, 850.0, 1000.0}},
    {1, "easein_quad", {110.0, 162.5, 350.0, 662.5, 910.0}},
    {2, "easeout_quad", {290.0, 537.5, 850.0, 1037.5, 1090.0}},
    {3, "easeinout_quad", {120.0, 225.0, 600.0, 975.0, 1080.0}},
    {4, "easein_cubic", {101.0, 115.625, 225.0, 521.875, 829.0}},
    {5, "easeout_cubic", {371.0, 678.125, 975.0, 1084.375, 1099.0}},
    {6, "easeinout_cubic", {104.0, 162.5, 600.0, 1037.5, 1096.0}},
    {7, "easein_quart", {100.1, 103.90625, 162.5, 416.40625, 756.1}},
    {8, "easeout_quart", {443.9, 783.59375, 1037.5, 1096.09375, 1099.9}},
    {9, "easeinout_quart", {100.8, 131.25, 600.0, 1068.75, 1099.2}},
    {10, "easein_quint", {100.01, 100.9765625, 131.25, 337.3046875, 690.49}},
    {11, "easeout_quint", {509.51, 862.6953125, 1068.75, 1099.0234375, 1099.99}},
    {12, "easeinout_quint", {100.16, 115.625, 600.0, 1084.375, 1099.84}},
    {13, "easein_expo", {101.953125, 105.5242717280199, 131.25, 276.7766952966369, 600.0}},
    {14, "easeout_expo", {600.0, 923.2233047033632, 1068.75, 1094.4757282719802, 1098.046875}},
    {15, "easeinout_expo", {101.953125, 115.625, 600.0, 1084.375, 1098.046875}},
    {16, "easein_circ", {105.01256289338004, 131.75416344814573, 233.9745962155614, 438.5621722338523, 664.1101056459328}},
    {17, "easeout_circ", {535.8898943540673, 761.4378277661477, 966.0254037844386, 1068.2458365518542, 1094.9874371066198}},
    {18, "easeinout_circ", {110.1020514433644, 166.9872981077807, 600.0, 1033.0127018922194, 1089.8979485566356}},
    {19, "easein_sine", {112.31166008865898, 176.1204716706195, 392.89323426776286, 717.3165979229543, 943.5655738156765}},
    {20, "easeout_sine", {256.4344693575539, 482.68344246110433, 807.1067966408575, 1023.8795450570049, 1087.688346749308}},
    {21, "easeinout_sine", {124.47174320317947, 246.4466171338814, 600.000021855695, 953.5534137747383, 1075.5282703043815}},
    {22, "easein_back", {85.6857795715332, 35.8634352684021, 12.302494049072266, 282.5903058052063, 691.172016143799}},
    {23, "easeout_back", {508.8279838562009, 917.4096941947937, 1187.6975059509277, 1164.136564731598, 1114.3142204284668}},
    {24, "easeinout_back", {62.48144748748018, 0.3181542479694599, 600.0, 1199.6818457520305, 1137.5185525125198}},
    {25, "easein_elastic", {101.95312499999997, 94.47572827198016, 84.37499780792038, 188.38834479413708, -150.0000081274146}},
    {26, "easeout_elastic", {1349.99997027224, 1011.6116685896885, 1115.6250045580277, 1105.5242717280198, 1098.046875}},
    {27, "easeinout_elastic", {100.33915784812456, 111.96944017605196, 600.0000000000005, 1088.030558945912, 1099.660842320029}},
    {28, "easein_bounce", {111.87499329447712, 127.34375558793522, 334.37498882412706, 627.34375, 1024.375}},
    {29, "easeout_bounce", {175.625, 572.65625, 865.6250111758729, 1072.6562444120648, 1088.125006705523}},
    {30, "easeinout_bounce", {130.00000074505795, 217.18749441206353, 600.0, 982.8125055879365, 1069.999999254942}},
};

// The back curves with their own overshoot, the elastic ones with their own amplitude and
// period; an amplitude below the change falls back to the change itself.
struct CShapedCurve {
    // shape is passed as Ease's extra argument in place of the curve's own defaults.
    int number;
    Easing::CShape shape;
    double values[5];
};

// With overshoot 3, easein_back at 500 ms is 1000 × 0.5² × (4 × 0.5 − 3) + 100 = −150, and at 100
// ms 1000 × 0.01 × (0.4 − 3) + 100 = 74. The last row's amplitude 500 is below the change of 1000,
// so it falls back and repeats the default easeout_elastic row value for value.
const CShapedCurve shapedCurves[] = {
    {22, {3.0, 0.0}, {74.0, -25.0, -150.0, 100.0, 586.0}},
    {24, {3.0, 0.0}, {30.80000114440918, -123.43749552965164, 600.0, 1323.4374955296516, 1169.1999988555906}},
    {25, {2000.0, 400.0}, {103.38291096516842, 97.14043003161797, 154.12658090662146, -241.50636094578215, 966.0253819287433}},
    {26, {2000.0, 400.0}, {1966.0254256401327, 1008.4936117345977, 1154.1265945664309, 1089.3279274704041, 1103.382912501897}},
    {27, {2000.0, 0.0}, {97.00764041753231, 129.36539845265224, 600.0, 1105.4265172225123, 1096.3293248894367}},
    {26, {500.0, 0.0}, {1349.99997027224, 1011.6116685896885, 1115.6250045580277, 1105.5242717280198, 1098.046875}},
};

// An absolute bound, on results that range from about −250 to 2000.
const double tolerance = 1e-9;

}

// Each curve is checked both for its values and for the number and name mapping both ways.
TEST(Easing, EveryCurveAtChosenPoints)
{
    for (const CCurve& curve : curves) {
        SCOPED_TRACE(curve.number);
        // The arguments are curve, time, start 100, change 1000 and duration 1000, so the line
        // ends at 1100.
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(Easing::Ease(curve.number, times[k], 100, 1000, 1000), curve.values[k], tolerance) << times[k];
        // Fails if two names map to one number or a name is not found exactly.
        EXPECT_EQ(Easing::FindEase(curve.name), curve.number);
        EXPECT_STREQ(Easing::GetEaseName(curve.number), curve.name);
    }
    for (const CShapedCurve& curve : shapedCurves) {
        SCOPED_TRACE(curve.number);
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(Easing::Ease(curve.number, times[k], 100, 1000, 1000, curve.shape), curve.values[k], tolerance)
                << times[k];
    }
}

// EXPECT_EQ rather than EXPECT_NEAR, so the ends must match bit for bit; easein_expo is checked
// only at its start and easeout_expo only at its end.
TEST(Easing, EndsOfTheExpoAndElasticCurvesAreExact)
{
    // These curves name their ends apart: the formula alone would miss them by a little.
    for (int number : {13, 15, 25, 26, 27}) EXPECT_EQ(Easing::Ease(number, 0, 100, 1000, 1000), 100.0) << number;
    for (int number : {14, 15, 25, 26, 27}) EXPECT_EQ(Easing::Ease(number, 1000, 100, 1000, 1000), 1100.0) << number;
}

// 31 is one past the last listed curve and −1 one below the first; both give 0 + 1000 × 250 / 1000
// = 250.
TEST(Easing, UnknownNumbersAndNamesAreTheStraightLine)
{
    EXPECT_EQ(Easing::Ease(31, 250, 0, 1000, 1000), 250.0);
    EXPECT_EQ(Easing::Ease(-1, 250, 0, 1000, 1000), 250.0);
    // Lookup is exact: a different case, a trailing space or a bare prefix is not found, and
    // "linear" is not one of the registered names; every miss returns 0.
    for (const char* name : {"", "linear", "EaseIn_Quad", "easein_quad ", "easein"}) EXPECT_EQ(Easing::FindEase(name), 0) << name;
}
