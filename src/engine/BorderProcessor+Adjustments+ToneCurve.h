#pragma once
// A smooth curve through five control points, the shape of every tone step of the adjustments.

#include "ToneCurvePoint.h"

#include <array>
#include <vector>

namespace BorderStages {

// Monotone cubic (Fritsch-Carlson) interpolation: it passes through every point and never overshoots
// between two of them, so a curve whose points stay within 0...1 never leaves that range and a rising
// set of points never gives a dip. Points are taken in order of x; of several points at the same x
// the first counts. Left of the first point and right of the last the curve holds their levels.
class ToneCurve
{
public:
    explicit ToneCurve(const std::array<ToneCurvePoint, 5>& points);

    double operator()(double x) const;

private:
    std::vector<double> m_x;
    std::vector<double> m_y;
    std::vector<double> m_slope;
};

} // namespace BorderStages
