/*
 * Provides a shared identity curve, a hash that agrees with the defaulted equality, and a length
 * check that turns a list into a fixed array.
 */
#include "ToneCurvePoint.h"

const QList<ToneCurvePoint>& ToneCurvePoint::neutralPoints()
{
    static const QList<ToneCurvePoint> points {{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}, {1, 1}};
    return points;
}

size_t qHash(const ToneCurvePoint& point, size_t seed) noexcept
{
    // -0.0 == 0.0, so both must give the same hash; adding 0.0 turns -0.0 into +0.0.
    return qHashMulti(seed, point.x + 0.0, point.y + 0.0);
}

std::optional<std::array<ToneCurvePoint, 5>> fivePointCurve(const QList<ToneCurvePoint>& points)
{
    // Four or six points also give nullopt; the indexing below needs exactly five.
    if (points.size() != 5)
        return std::nullopt;
    return std::array<ToneCurvePoint, 5> {points[0], points[1], points[2], points[3], points[4]};
}
