#pragma once
// The output canvas shapes, with their ratio (width / height), button label and quarter-turned twin.

#include "TextEnum.h"

#include <optional>

enum class OutputAspectRatioPreset {
    original,
    square1x1,
    portrait4x5,
    landscape5x4,
    story9x16,
    landscape16x9,
    classic3x2,
    portrait2x3,
    classic4x3,
    portrait3x4,
    landscape7x5,
    portrait5x7,
    instagramLandscape191x1,
    instagramPortrait1x191,
};

template <> struct TextEnum<OutputAspectRatioPreset>
{
    static constexpr std::array names {"original", "square1x1", "portrait4x5", "landscape5x4", "story9x16",
        "landscape16x9", "classic3x2", "portrait2x3", "classic4x3", "portrait3x4", "landscape7x5",
        "portrait5x7", "instagramLandscape191x1", "instagramPortrait1x191"};
};

// Absent only for `original`, which keeps the photo's own proportions.
std::optional<double> aspectRatio(OutputAspectRatioPreset preset);
// Not localized: shown as is on the format button and in preset tooltips.
QString shortLabel(OutputAspectRatioPreset preset);
OutputAspectRatioPreset swappedOrientation(OutputAspectRatioPreset preset);
