#pragma once
// One point of the image editor's tone curve: input level x, output level y, both meant to lie in 0...1.

#include <QHashFunctions>
#include <QList>

#include <array>
#include <optional>

struct ToneCurvePoint
{
    double x = 0;
    double y = 0;

    friend bool operator==(const ToneCurvePoint&, const ToneCurvePoint&) = default;

    // The identity curve of the neutral settings: five points at x = 0, 0.25, 0.5, 0.75, 1.
    static const QList<ToneCurvePoint>& neutralPoints();
};

// Equal points hash alike: negative zero hashes as zero.
size_t qHash(const ToneCurvePoint& point, size_t seed = 0) noexcept;

// Every reader that addresses the curve by position goes through this, so a stored list of another
// length is treated as "no curve" instead of being read past its end.
std::optional<std::array<ToneCurvePoint, 5>> fivePointCurve(const QList<ToneCurvePoint>& points);
