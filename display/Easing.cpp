// The easing curves. Every constant that the curves were first tuned with in single precision
// (the overshoot, the elastic periods, pi, the bounce break points) is kept as that float
// widened to double, so integer results match the original curves step for step.
#include "display/Easing.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Widening the float literal keeps the float's rounding in the constant, rather than the exact
// decimal it was written as.
constexpr double SINGLE(float v) { return static_cast<double>(v); }

const double OVERSHOOT = SINGLE(1.70158f);
const double INOUT_OVERSHOOT = SINGLE(1.525f);
const double ELASTIC_PERIOD = SINGLE(0.3f);
const double INOUT_ELASTIC_PERIOD = SINGLE(0.45f);
const double PI = SINGLE(3.14159265358979f);
const double HALF_PI = SINGLE(1.57079632679490f);
const double TWO_PI = SINGLE(6.28318530717959f);

// Indexed by curve number, so entry 0 (the straight line) has no name and every lookup skips it.
const char* const names[Easing::COUNT + 1] = {
    "",
    "easein_quad", "easeout_quad", "easeinout_quad",
    "easein_cubic", "easeout_cubic", "easeinout_cubic",
    "easein_quart", "easeout_quart", "easeinout_quart",
    "easein_quint", "easeout_quint", "easeinout_quint",
    "easein_expo", "easeout_expo", "easeinout_expo",
    "easein_circ", "easeout_circ", "easeinout_circ",
    "easein_sine", "easeout_sine", "easeinout_sine",
    "easein_back", "easeout_back", "easeinout_back",
    "easein_elastic", "easeout_elastic", "easeinout_elastic",
    "easein_bounce", "easeout_bounce", "easeinout_bounce",
};

// Two to the power x, the envelope of the expo and elastic curves.
double Pow2(double x) { return std::pow(2.0, x); }

// The piecewise parabola of the bounce curves: c at x = 1, touching 0 between the bounces.
double Bounce(double t, double c, double d)
{
    const double x = t / d;
    // 7.5625 is 2.75 squared, so the first parabola reaches exactly c at x = 1/2.75; each later
    // parabola is shifted to its break point and lifted to 0.75, 0.9375 and 0.984375.
    if (x < SINGLE(1.0f / 2.75f)) return c * (7.5625 * x * x);
    if (x < SINGLE(2.0f / 2.75f)) {
        const double y = x - SINGLE(1.5f / 2.75f);
        return c * (7.5625 * y * y + 0.75);
    }
    if (x < SINGLE(2.5f / 2.75f)) {
        const double y = x - SINGLE(2.25f / 2.75f);
        return c * (7.5625 * y * y + 0.9375);
    }
    // Example at x = 1: y = 0.125/2.75, about 0.04545, so 7.5625 * y * y = 0.015625 and the sum is
    // 1, giving c.
    const double y = x - SINGLE(2.625f / 2.75f);
    return c * (7.5625 * y * y + 0.984375);
}

// Amplitude a and phase shift sigma of the elastic curves for period P.
void ElasticShape(double c, double P, const Easing::CShape& shape, double& a, double& sigma)
{
    // A zero amplitude, or one below the change c (c is truncated to an integer first), becomes c
    // itself with a quarter-period shift. Otherwise sigma shifts the sine so that it starts where
    // its value is c / a.
    a = shape.amplitude;
    if (a == 0.0 || a < std::abs(static_cast<long long>(c))) {
        a = c;
        sigma = P / 4.0;
    } else {
        sigma = P / TWO_PI * std::asin(c / a);
    }
}

double Polynomial(int power, double x)
{
    // x multiplied by itself power - 1 times; a power of 1 or less returns x unchanged.
    double result = x;
    for (int k = 1; k < power; ++k) result *= x;
    return result;
}

// Curves 1 to 12: in, out and in-out of the powers 2 to 5.
double EasePower(int number, double t, double b, double c, double d)
{
    // Example: number 7 gives power 6 / 3 + 2 = 4 and form 0, which is easein_quart in the names
    // table.
    const int power = (number - 1) / 3 + 2;
    const int form = (number - 1) % 3;
    const double p = t / d;
    // The odd powers reach the end from below, the even ones from above.
    const double sign = power % 2 ? 1.0 : -1.0;
    if (form == 0) return b + c * Polynomial(power, p);
    if (form == 1) {
        // The quadratic out curve has its own form. At p = 1, -(1)(1 - 2) = 1, so the result is b
        // + c.
        if (power == 2) return b - c * p * (p - 2);
        // Example, quartic (sign -1): b - c * ((p - 1)^4 - 1) is b at p = 0 and b + c at p = 1;
        // the cubic uses + both times.
        return b + sign * c * (Polynomial(power, p - 1) + sign);
    }
    // q is time in half durations: below 1 is the first half, and 1 to 2 is the second.
    const double q = t / (d / 2);
    if (q < 1) return b + c / 2 * Polynomial(power, q);
    if (power == 2) {
        const double r = q - 1;
        return b - c / 2 * (r * (r - 2) - 1);
    }
    // At q = 2 this gives b + sign * c / 2 * 2 * sign = b + c. At q = 1 the cubic gives b + c / 2,
    // meeting the first half.
    return b + sign * c / 2 * (Polynomial(power, q - 2) + 2 * sign);
}

double EaseExpo(int number, double t, double b, double c, double d)
{
    const double p = t / d, q = t / (d / 2);
    switch (number) {
    // The endpoints are tested exactly because 2^(10(p - 1)) is 1/1024 at p = 0, not 0. Without
    // the test, t = 0 would return b + c / 1024.
    case 13: return t == 0 ? b : b + c * Pow2(10 * (p - 1));
    case 14: return t == d ? b + c : b + c * (1 - Pow2(-10 * p));
    default:
        if (t == 0) return b;
        if (t == d) return b + c;
        if (q < 1) return b + c / 2 * Pow2(10 * (q - 1));
        return b + c / 2 * (2 - Pow2(-10 * (q - 1)));
    }
}

double EaseCircSine(int number, double t, double b, double c, double d)
{
    const double p = t / d, q = t / (d / 2);
    switch (number) {
    // Circ curves are quarter circles; sqrt(1 - p * p) falls from 1 to 0 as p runs from 0 to 1.
    case 16: return b - c * (std::sqrt(1 - p * p) - 1);
    case 17: return b + c * std::sqrt(1 - (p - 1) * (p - 1));
    case 18:
        if (q < 1) return b - c / 2 * (std::sqrt(1 - q * q) - 1);
        return b + c / 2 * (std::sqrt(1 - (q - 2) * (q - 2)) + 1);
    // The sine curves use the widened float pi constants, so their results follow single-precision
    // pi.
    case 19: return b + c - c * std::cos(p * HALF_PI);
    case 20: return b + c * std::sin(p * HALF_PI);
    default: return b - c / 2 * (std::cos(PI * p) - 1);
    }
}

double EaseBack(int number, double t, double b, double c, double d, const Easing::CShape& shape)
{
    // An amplitude of 0 selects the standard overshoot.
    const double s = shape.amplitude == 0.0 ? OVERSHOOT : shape.amplitude;
    const double p = t / d;
    if (number == 22) return b + c * p * p * ((s + 1) * p - s);
    if (number == 23) {
        const double r = p - 1;
        return b + c * (r * r * ((s + 1) * r + s) + 1);
    }
    // The in-out curve splits the time in halves and overshoots by s * 1.525 in each.
    const double u = s * INOUT_OVERSHOOT;
    const double q = t / (d / 2);
    if (q < 1) return b + c / 2 * q * q * ((u + 1) * q - u);
    const double r = q - 2;
    return b + c / 2 * (r * r * ((u + 1) * r + u) + 2);
}

double EaseElastic(int number, double t, double b, double c, double d, const Easing::CShape& shape)
{
    // t = 0 returns b before the period and amplitude are worked out.
    if (t == 0) return b;
    const double p = t / d, q = t / (d / 2);
    double P = shape.period;
    // The default period is a fraction of the duration: with d = 1000 it is 450 for in-out and 300
    // for the other two.
    if (P == 0.0) P = d * (number == 27 ? INOUT_ELASTIC_PERIOD : ELASTIC_PERIOD);
    double a = 0.0, sigma = 0.0;
    ElasticShape(c, P, shape, a, sigma);
    if (number == 25) {
        if (p == 1) return b + c;
        const double r = p - 1;
        // The sine decays backwards from the end under 2^(10r), r running from -1 to 0, so the
        // swing grows towards t = d.
        return b - a * Pow2(10 * r) * std::sin((d * r - sigma) * TWO_PI / P);
    }
    if (number == 26) {
        if (p == 1) return b + c;
        return b + c + a * Pow2(-10 * p) * std::sin((d * p - sigma) * TWO_PI / P);
    }
    // The exact end of the in-out curve lands on b + c, which the sine term would only approach.
    if (q == 2) return b + c;
    const double r = q - 1;
    if (q < 1) return b - 0.5 * a * Pow2(10 * r) * std::sin((d * r - sigma) * TWO_PI / P);
    return b + c + 0.5 * a * Pow2(-10 * r) * std::sin((d * r - sigma) * TWO_PI / P);
}

double EaseBounce(int number, double t, double b, double c, double d)
{
    // Ease-in is the out bounce reversed in time and in value.
    if (number == 28) return b + c - Bounce(d - t, c, d);
    if (number == 29) return b + Bounce(t, c, d);
    // In the first half, ease-in is compressed into d / 2 at half height. The second half is
    // ease-out from c / 2.
    if (t < d / 2) return b + 0.5 * (c - Bounce(d - 2 * t, c, d));
    return b + 0.5 * Bounce(2 * t - d, c, d) + c / 2;
}

}

double Easing::Ease(int number, double t, double b, double c, double d, const CShape& shape)
{
    if (number >= 1 && number <= 12) return EasePower(number, t, b, c, d);
    if (number >= 13 && number <= 15) return EaseExpo(number, t, b, c, d);
    if (number >= 16 && number <= 21) return EaseCircSine(number, t, b, c, d);
    if (number >= 22 && number <= 24) return EaseBack(number, t, b, c, d, shape);
    if (number >= 25 && number <= 27) return EaseElastic(number, t, b, c, d, shape);
    if (number >= 28 && number <= 30) return EaseBounce(number, t, b, c, d);
    // Example for the straight line: t = 250, c = 100 and d = 1000 give b + 25.
    return b + t * (c / d);
}

int Easing::FindEase(const std::string& name)
{
    // Linear search over 1 to 30, so an empty or unknown name returns 0.
    for (int number = 1; number <= COUNT; ++number)
        if (name == names[number]) return number;
    return 0;
}

const char* Easing::GetEaseName(int number)
{
    return number >= 1 && number <= COUNT ? names[number] : "";
}
