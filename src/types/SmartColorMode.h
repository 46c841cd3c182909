#pragma once
// Which of the colours extracted from a photo feeds a frame. Stored as its integer raw value.

#include <array>
#include <optional>

enum class SmartColorMode {
    none = 0,
    dominant = 1,
    vibrant = 2,
    light = 3,
    dark = 4,
    edge = 5,
    average = 6,
    intense = 7
};

inline constexpr std::array<SmartColorMode, 8> allSmartColorModes {
    SmartColorMode::none,
    SmartColorMode::dominant,
    SmartColorMode::vibrant,
    SmartColorMode::light,
    SmartColorMode::dark,
    SmartColorMode::edge,
    SmartColorMode::average,
    SmartColorMode::intense,
};

// A raw value outside 0...7 is no mode; callers fall back to `none`.
constexpr std::optional<SmartColorMode> smartColorModeFromRawValue(long long raw)
{
    if (raw < 0 || raw > 7)
        return std::nullopt;
    return static_cast<SmartColorMode>(raw);
}

// The following and preceding case in declaration order, wrapping around.
constexpr SmartColorMode next(SmartColorMode mode)
{
    return static_cast<SmartColorMode>((static_cast<int>(mode) + 1) % 8);
}

constexpr SmartColorMode prev(SmartColorMode mode)
{
    return static_cast<SmartColorMode>((static_cast<int>(mode) + 7) % 8);
}
