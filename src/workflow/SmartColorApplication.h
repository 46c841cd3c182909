#pragma once
// Writing a colour taken from the photo into the frames of a render configuration. Pure; any thread.

#include "BorderConfiguration.h"
#include "ColorExtractor.h"
#include "SmartColorMode.h"
#include "SmartColorTarget.h"

#include <QColor>
#include <QString>

#include <optional>

// The configuration with the colour in the targeted rings (ring 1 for primary, ring 2 for secondary,
// both for both), each keeping its width and labelled with the colour's sRGB hex form "#RRGGBB". A
// targeted ring the configuration does not have is left out.
BorderConfiguration applySmartColor(
    const BorderConfiguration& configuration, const QColor& color, SmartColorTarget target);

// "#RRGGBB" of the colour in sRGB, each channel times 255 truncated toward zero.
QString smartColorLabel(const QColor& color);

// The extracted colour a mode names; none for SmartColorMode::none.
std::optional<QColor> extractedColor(const ColorExtractor::Result& colors, SmartColorMode mode);
