#pragma once
// The output aspect canvas: the bordered image placed on a canvas of the requested shape, or with
// polaroid margins, the added room filled with one colour or with the nimbus background.

#include "BorderConfiguration.h"
#include "EngineImage.h"

#include <QColor>
#include <QRect>

#include <optional>

namespace BorderStages {

struct AspectCanvas
{
    EngineImage canvas;
    QRect contentRect; // the bordered image on the canvas, top-left origin
};

// `fillColor` is sRGB (the outermost ring's colour, or white); `backgroundSource` is the photo after
// crop and adjustments, without rings, for the nimbus. No ratio and no polaroid returns the input
// with a content rectangle covering it. Throws renderFailed when a canvas cannot be made.
AspectCanvas applyOutputAspectRatioIfNeeded(const EngineImage& bordered,
    const std::optional<EngineImage>& backgroundSource, const BorderConfiguration& configuration,
    const QColor& fillColor);

} // namespace BorderStages
