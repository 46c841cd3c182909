#pragma once
// Which frame a single smart colour goes to. Stored as its integer raw value.

#include <optional>

enum class SmartColorTarget { primary = 0, secondary = 1, both = 2 };

constexpr std::optional<SmartColorTarget> smartColorTargetFromRawValue(long long raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<SmartColorTarget>(raw);
}
