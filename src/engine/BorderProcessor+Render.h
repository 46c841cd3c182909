#pragma once
// What the batch, the preview and the exports share: the stages from the adjustments to the shadow.

#include "BorderConfiguration.h"
#include "EngineImage.h"
#include "ResolvedLayer.h"
#include "SourceInfo.h"

#include <QList>
#include <QRect>

namespace BorderStages {

struct RenderedPicture
{
    EngineImage adjusted; // after the adjustments and the black-and-white look, before the crop
    EngineImage finished; // the canvas with the bordered photo and its shadow
    QRect contentRect; // the bordered image on the canvas
    QList<ResolvedLayer> resolvedLayers;
};

// Starts libvips and turns off its operation cache, once per process.
void prepareEngine();

// Whether the load may keep more than 8 bits: not for a JPEG target.
bool preservesHighBitDepth(const SourceInfo& source, const BorderConfiguration& configuration);

// Adjustments, black and white, crop, rings and corners, aspect canvas and shadow, with `layers` in
// place of the configuration's own (the reduced renders scale pixel widths).
RenderedPicture renderCore(
    const EngineImage& loaded, const BorderConfiguration& configuration, const QList<BorderLayer>& layers);

// Whether the whole source decodes without error.
bool sourceDecodes(const SourceInfo& source);

} // namespace BorderStages
