/*
 * Extrapolates the average time per finished file to the files left and words the result in its
 * two largest units.
 */
#include "ProcessingEstimate.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace ProcessingEstimate {

QString formatEtaDuration(double seconds)
{
    // Far beyond any real run; keeps the conversion to an integer defined.
    constexpr double longest = 1.0e9;
    // Rounding comes before the split into units, so 3599.6 seconds reads "1h 00m" and not "59m
    // 60s".
    const long long t = std::llround(std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, longest));
    if (t >= 3600)
        return QString::asprintf("%lldh %02lldm", t / 3600, (t % 3600) / 60);
    // From an hour on the seconds are dropped, not rounded: 7379 seconds reads "2h 02m".
    if (t < 60)
        return QString::asprintf("%llds", t);
    return QString::asprintf("%lldm %02llds", t / 60, t % 60);
}

std::optional<QString> estimatedRemainingText(
    int done, int total, std::optional<Clock::TimePoint> startedAt, Clock::TimePoint now)
{
    const int left = total - done;
    if (!(done > 0 && done < total && left >= 2))
        return std::nullopt;
    if (!startedAt)
        return std::nullopt;
    const double elapsed = std::chrono::duration<double>(now - *startedAt).count();
    if (elapsed <= 0.25)
        return std::nullopt;
    // With 4 of 10 files done in 8 seconds, 6 files at 2 seconds each leave "12s".
    double remaining = left * (elapsed / done);
    if (!std::isfinite(remaining) || remaining < 0)
        remaining = 0;
    return formatEtaDuration(remaining);
}

} // namespace ProcessingEstimate
