/*
 * Turns five control points into a piecewise cubic and evaluates it one value at a time. The
 * constructor sorts the points, drops repeated x positions and derives a slope for each remaining
 * point from the secants beside it. Evaluation only reads these arrays, which share one index: it
 * finds the segment around x and blends the levels and slopes at its two ends.
 */
#include "BorderProcessor+Adjustments+ToneCurve.h"

#include <algorithm>
#include <cmath>

namespace BorderStages {

namespace {

bool sameSign(double a, double b)
{
    // Zero matches neither sign, so a flat secant never reaches the divisions by secants below.
    return (a > 0 && b > 0) || (a < 0 && b < 0);
}

// The one-sided slope at an end of the curve, limited so that the end segment keeps its direction.
double endSlope(double h0, double h1, double d0, double d1)
{
    double slope = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
    if (!sameSign(slope, d0))
        return 0;
    if (!sameSign(d0, d1) && std::abs(slope) > std::abs(3 * d0))
        return 3 * d0;
    return slope;
}

} // namespace

ToneCurve::ToneCurve(const std::array<ToneCurvePoint, 5>& points)
{
    std::array<ToneCurvePoint, 5> sorted = points;
    // A stable sort keeps equal x in input order, so the skip below retains the first and every
    // width is positive.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    for (const ToneCurvePoint& point : sorted) {
        if (!m_x.empty() && point.x <= m_x.back())
            continue;
        m_x.push_back(point.x);
        m_y.push_back(point.y);
    }

    const size_t count = m_x.size();
    m_slope.assign(count, 0.0);
    if (count < 2)
        return;
    std::vector<double> width(count - 1);
    std::vector<double> secant(count - 1);
    for (size_t k = 0; k + 1 < count; ++k) {
        width[k] = m_x[k + 1] - m_x[k];
        secant[k] = (m_y[k + 1] - m_y[k]) / width[k];
    }
    if (count == 2) {
        m_slope[0] = m_slope[1] = secant[0];
        return;
    }
    for (size_t k = 1; k + 1 < count; ++k) {
        if (!sameSign(secant[k - 1], secant[k]))
            continue; // a local extreme or a flat stretch: a level tangent keeps the curve in bounds
        const double w1 = 2 * width[k] + width[k - 1];
        const double w2 = width[k] + 2 * width[k - 1];
        // A weighted harmonic mean leans towards the shallower secant: with equal widths, secants
        // 1 and 3 give 1.5, not 2.
        m_slope[k] = (w1 + w2) / (w1 / secant[k - 1] + w2 / secant[k]);
    }
    m_slope[0] = endSlope(width[0], width[1], secant[0], secant[1]);
    // Mirrored arguments, outermost segment first, let the same formula serve the right end.
    m_slope[count - 1] = endSlope(width[count - 2], width[count - 3], secant[count - 2], secant[count - 3]);
}

double ToneCurve::operator()(double x) const
{
    if (m_x.empty())
        return x;
    if (x <= m_x.front())
        return m_y.front();
    if (x >= m_x.back())
        return m_y.back();
    // The two returns above keep x strictly inside, so point k + 1 exists.
    const size_t k = std::upper_bound(m_x.begin(), m_x.end(), x) - m_x.begin() - 1;
    const double h = m_x[k + 1] - m_x[k];
    const double t = (x - m_x[k]) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * m_y[k] + (t3 - 2 * t2 + t) * h * m_slope[k]
        + (-2 * t3 + 3 * t2) * m_y[k + 1] + (t3 - t2) * h * m_slope[k + 1];
}

} // namespace BorderStages
