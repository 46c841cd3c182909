#pragma once
// The remaining-time estimate of a running batch, from the model's counters alone, so the progress
// card and its tests agree on when an estimate exists and how it reads.

#include "Clock.h"

#include <QString>

#include <optional>

namespace ProcessingEstimate {

// "12s", "1m 05s", "2h 02m": whole seconds, halves rounded away from zero; the same in every
// language. Takes a finite, non-negative number of seconds.
QString formatEtaDuration(double seconds);

// The time left at the pace of the files finished so far, or nothing while there is no pace yet
// (no file finished, the run only just began, no start time) or only one file is left, when an
// estimate would be a guess about a single file.
std::optional<QString> estimatedRemainingText(
    int done, int total, std::optional<Clock::TimePoint> startedAt, Clock::TimePoint now);

} // namespace ProcessingEstimate
