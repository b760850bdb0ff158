// The easing curves of tweens: a straight line (0) and thirty named curves (1 to 30), each
// computing the value at time t of a change from b by c over d milliseconds.
#pragma once

#include <string>

namespace Easing {

constexpr int COUNT = 30;

// Parameters of the back and elastic curves; 0 selects each curve's default.
struct CShape {
    double amplitude = 0.0;   // overshoot of the back curves, amplitude of the elastic ones
    double period = 0.0;      // period of the elastic curves
};

// The value at t (0 < t < d) of curve `number`; numbers outside 1 to 30 are the straight line.
double Ease(int number, double t, double b, double c, double d, const CShape& shape = {});
// The number of a curve name ("easein_quad" is 1), 0 for any other text.
int FindEase(const std::string& name);
// The name of curve `number` (1 to 30), "" for others.
const char* GetEaseName(int number);

}
