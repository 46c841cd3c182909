#pragma once
// The look of a border as one value: both frames, corners, shadow, black and white, output aspect,
// background and smart colours. Everything that lists the look (the settings and their file, a
// preset and its JSON, the preview's signature, the render configuration, the random looks, the
// preset bar's watch, the preset tooltip) walks the one field table below instead of naming the
// fields itself, so a new setting of the look is one new row.

#include "ImageEditSettings.h"
#include "OutputAspectRatioPreset.h"
#include "SettingEnums.h"
#include "SmartColorMode.h"

#include <algorithm>
#include <optional>
#include <type_traits>

// What a row's flags say about a field beyond its value.
enum LookFieldFlag : unsigned {
    // A preset without this key (or with a value of the wrong kind) is unreadable as a whole; every
    // other key falls back to its preset default on its own.
    presetRequired = 1U << 0,
    // The preset bar compares it to tell whether the look moved. The outer-straight corner flag, the
    // background and the nimbus values are left to the panel's watch of the whole look.
    presetWatched = 1U << 1,
    // It changes the picture by itself, so the preview's signature keys on it. The smart-colour mode
    // and pair only choose colours, which the frames' own colours already carry.
    rendered = 1U << 2,
};

// The one field table. Each row: the member, whose name is also its stored key in the settings file
// and in a preset; its type, which gives its kind (a flag, a whole number, a real, or a choice stored
// as its case name; the smart-colour mode is the one choice stored as its number); its default; the
// range a whole number or a real is clamped to (a choice and a flag ignore it); its flags; and its
// default in a preset where that differs from the settings' own; and its place: `engine` for a value
// the render takes as it is (it lives in `EngineLook`, which the render configuration shares, so a new
// such setting reaches the engine stage without another list), `look` for one the configuration
// builder turns into something else (the frames become rings, the aspect preset a ratio).
//
// The one such difference: a preset written without the corner radius or the bevel depth gets 10 %,
// where the settings start from 15 %. Stored presets rely on it, so it stays.
//
// The corner radius and the bevel depth are percent of the photo's shorter side, the shadow's offset
// and blur of the bordered picture's shorter side; the shadow's angle 0 points right, 90 down.
// clang-format off
#define TESSALINE_BORDER_LOOK_FIELDS(X)                                                                                    \
    X(primaryWidthUnit, WidthUnit, WidthUnit::percent, 0, 0, presetRequired | presetWatched | rendered, {}, look)          \
    X(primaryWidthPixel, int, 40, 1, 1500, presetRequired | presetWatched | rendered, {}, look)                            \
    X(primaryWidthPercent, double, 3, 0, 1000, presetRequired | presetWatched | rendered, {}, look)                        \
    X(primaryRed, int, 255, 0, 255, presetRequired | presetWatched | rendered, {}, look)                                   \
    X(primaryGreen, int, 255, 0, 255, presetRequired | presetWatched | rendered, {}, look)                                 \
    X(primaryBlue, int, 255, 0, 255, presetRequired | presetWatched | rendered, {}, look)                                  \
    X(doubleBorderEnabled, bool, false, 0, 0, presetRequired | presetWatched | rendered, {}, look)                         \
    X(secondaryWidthUnit, WidthUnit, WidthUnit::percent, 0, 0, presetRequired | presetWatched | rendered, {}, look)        \
    X(secondaryWidthPixel, int, 20, 1, 1500, presetRequired | presetWatched | rendered, {}, look)                          \
    X(secondaryWidthPercent, double, 2, 0, 1000, presetRequired | presetWatched | rendered, {}, look)                      \
    X(secondaryRed, int, 0, 0, 255, presetRequired | presetWatched | rendered, {}, look)                                   \
    X(secondaryGreen, int, 0, 0, 255, presetRequired | presetWatched | rendered, {}, look)                                 \
    X(secondaryBlue, int, 0, 0, 255, presetRequired | presetWatched | rendered, {}, look)                                  \
    X(roundedCornersEnabled, bool, false, 0, 0, presetRequired | presetWatched | rendered, {}, engine)                     \
    X(cornerRadiusPercent, double, 15, 0, 100, presetWatched | rendered, 10.0, engine)                                     \
    X(roundedCornersOuterBorderStraight, bool, false, 0, 0, rendered, {}, engine)                                          \
    X(beveledCornersEnabled, bool, false, 0, 0, presetWatched | rendered, {}, engine)                                      \
    X(bevelDepthPercent, double, 15, 0, 100, presetWatched | rendered, 10.0, engine)                                       \
    X(shadowEnabled, bool, false, 0, 0, presetWatched | rendered, {}, engine)                                              \
    X(shadowOffsetPercent, double, 1.8, 0, 20, presetWatched | rendered, {}, engine)                                       \
    X(shadowBlurPercent, double, 2.2, 0, 20, presetWatched | rendered, {}, engine)                                         \
    X(shadowOpacityPercent, double, 28, 0, 100, presetWatched | rendered, {}, engine)                                      \
    X(shadowAngleDegrees, double, 45, 0, 360, presetWatched | rendered, {}, engine)                                        \
    X(blackAndWhiteEnabled, bool, false, 0, 0, presetWatched | rendered, {}, engine)                                       \
    X(blackAndWhiteLook, BlackAndWhiteLook, BlackAndWhiteLook::neutral, 0, 0, presetWatched | rendered, {}, engine)        \
    X(blackAndWhiteIntensity, double, 100, 0, 100, presetWatched | rendered, {}, engine)                                   \
    X(blackAndWhiteColorFilter, BlackAndWhiteColorFilter, BlackAndWhiteColorFilter::none, 0, 0,                            \
        presetWatched | rendered, {}, engine)                                                                              \
    X(outputAspectRatioPreset, OutputAspectRatioPreset, OutputAspectRatioPreset::original, 0, 0,                           \
        presetWatched | rendered, {}, look)                                                                                \
    X(outputAspectMode, OutputAspectMode, OutputAspectMode::fit, 0, 0, presetWatched | rendered, {}, engine)               \
    X(outputBackgroundStyle, OutputBackgroundStyle, OutputBackgroundStyle::solid, 0, 0, rendered, {}, look)                \
    X(nimbusTone, NimbusTone, NimbusTone::cinematic, 0, 0, rendered, {}, engine)                                           \
    X(nimbusIntensityPercent, double, 42, 0, 100, rendered, {}, engine)                                                    \
    X(nimbusSpreadPercent, double, 10, 0, 30, rendered, {}, engine)                                                        \
    X(nimbusFocusPercent, double, 50, 0, 100, rendered, {}, engine)                                                        \
    X(smartColorMode, SmartColorMode, SmartColorMode::none, 0, 0, presetWatched, {}, look)                                 \
    X(smartColorPairIndex, int, 0, -2147483648.0, 2147483647.0, presetWatched, {}, look)
// clang-format on

// A row's member, declared only in the struct of its place.
#define TESSALINE_LOOK_MEMBER_engine_engine(name, type, initial) type name = initial;
#define TESSALINE_LOOK_MEMBER_engine_look(name, type, initial)
#define TESSALINE_LOOK_MEMBER_look_engine(name, type, initial)
#define TESSALINE_LOOK_MEMBER_look_look(name, type, initial) type name = initial;

// The values of the look that the render takes as they are.
struct EngineLook
{
#define TESSALINE_LOOK_MEMBER(name, type, initial, lower, upper, flags, presetInitial, place)                \
    TESSALINE_LOOK_MEMBER_engine_##place(name, type, initial)
    TESSALINE_BORDER_LOOK_FIELDS(TESSALINE_LOOK_MEMBER)
#undef TESSALINE_LOOK_MEMBER

    friend bool operator==(const EngineLook&, const EngineLook&) = default;
};

struct BorderLook : EngineLook
{
#define TESSALINE_LOOK_MEMBER(name, type, initial, lower, upper, flags, presetInitial, place)                \
    TESSALINE_LOOK_MEMBER_look_##place(name, type, initial)
    TESSALINE_BORDER_LOOK_FIELDS(TESSALINE_LOOK_MEMBER)
#undef TESSALINE_LOOK_MEMBER

    friend bool operator==(const BorderLook&, const BorderLook&) = default;
};

// How a field is stored, read and clamped, told by its type.
enum class LookFieldKind { flag, integer, real, choice, numberedChoice };

template <typename T>
constexpr LookFieldKind lookFieldKind()
{
    if constexpr (std::is_same_v<T, bool>)
        return LookFieldKind::flag;
    else if constexpr (std::is_same_v<T, int>)
        return LookFieldKind::integer;
    else if constexpr (std::is_same_v<T, double>)
        return LookFieldKind::real;
    else if constexpr (std::is_same_v<T, SmartColorMode>)
        return LookFieldKind::numberedChoice;
    else
        return LookFieldKind::choice;
}

// One row of the table, typed by its field.
template <typename T>
struct LookField
{
    static constexpr LookFieldKind kind = lookFieldKind<T>();

    const char* key;
    T BorderLook::*member;
    T defaultValue;
    double lower;
    double upper;
    unsigned flags;
    std::optional<T> presetDefaultOverride;

    constexpr bool is(LookFieldFlag flag) const { return (flags & flag) != 0; }
    constexpr T presetDefault() const { return presetDefaultOverride.value_or(defaultValue); }
    // Within the row's range: a whole number clamped, a real clamped with NaN to the lower bound.
    T clamped(T value) const
    {
        if constexpr (kind == LookFieldKind::integer)
            return std::clamp(value, int(lower), int(upper));
        else if constexpr (kind == LookFieldKind::real)
            return clampedReal(value, lower, upper);
        else
            return value;
    }
};

// The kind of a row given as `const auto& field`; read from its type, as a reference parameter is no
// constant expression.
template <typename Field>
inline constexpr LookFieldKind kindOf = std::remove_cvref_t<Field>::kind;

// One row of the table as its descriptor.
#define TESSALINE_LOOK_FIELD_ROW(name, type, initial, lower, upper, flags, presetInitial)                    \
    LookField<type>                                                                                          \
    {                                                                                                        \
#name, &BorderLook::name, initial, lower, upper, flags, presetInitial                                \
    }

// Calls `visit(LookField<T>)` for each row, in the table's order (also the order of a preset's keys).
template <typename Visitor>
constexpr void forEachLookField(Visitor&& visit)
{
#define TESSALINE_LOOK_VISIT(name, type, initial, lower, upper, flags, presetInitial, place)                 \
    visit(TESSALINE_LOOK_FIELD_ROW(name, type, initial, lower, upper, flags, presetInitial));
    TESSALINE_BORDER_LOOK_FIELDS(TESSALINE_LOOK_VISIT)
#undef TESSALINE_LOOK_VISIT
}

inline constexpr int lookFieldCount = [] {
    int count = 0;
    forEachLookField([&count](const auto&) { ++count; });
    return count;
}();
