#pragma once
// The photo inside its frame: crop and zoom, the rings, rounded or beveled corners, the drop shadow.

#include "BorderConfiguration.h"
#include "EngineImage.h"
#include "ResolvedLayer.h"

#include <QList>
#include <QPainterPath>
#include <QRect>

#include <optional>

namespace BorderStages {

// Same pixel size as the input; no transform (or zoom 1 with no offset) returns the input.
EngineImage applyContentTransformIfNeeded(
    const EngineImage& image, const std::optional<ImageContentTransform>& transform);

// Ring widths fixed in pixels for a photo of this size, innermost first.
QList<ResolvedLayer> resolveLayers(const QList<BorderLayer>& layers, int width, int height);

// The photo with its rings and corners.
EngineImage applyBordersAndCorners(const EngineImage& photo, const BorderConfiguration& configuration,
    const QList<ResolvedLayer>& resolvedLayers);

QPainterPath makeOctagonPath(const QRectF& rect, double inset, double cut);

// The drop shadow cast from the framed photo onto the outer ring and the canvas around it.
// `contentRect` is where the bordered image sits on the canvas (top-left origin).
EngineImage applyShadowIfNeeded(const EngineImage& canvas, const QRect& contentRect,
    const QList<ResolvedLayer>& resolvedLayers, const BorderConfiguration& configuration);

} // namespace BorderStages
