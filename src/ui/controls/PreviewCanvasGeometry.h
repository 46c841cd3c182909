#pragma once
// The arithmetic of the preview canvas: where the bordered preview fits, where the photo lies on
// screen, how a drag, a pinch or a double-click changes the crop being edited, which cursor shows,
// and how a drawing rectangle lands on whole device pixels.

#include "ImageContentTransform.h"

#include <QRectF>
#include <Qt>

#include <optional>

namespace PreviewCanvasGeometry {

// The largest rectangle of `imageSize`'s proportions that fits `box`, centred in it; the empty
// rectangle when either has no area.
QRectF fittedRect(QSizeF imageSize, QSizeF box);

// Where the photo, at `contentRect` of an image of `imageSize` (both in the image's units, top-left
// origin), lies once the image is drawn into `drawn`; none when image or photo has no area.
std::optional<QRectF> mappedContentRect(QRectF drawn, QSizeF imageSize, QRectF contentRect);

// Where the zoomed, shifted photo is drawn for a photo area `area`: scaled by the zoom about the
// area's centre and moved by the offsets' share of the room the zoom creates.
QRectF zoomedPhotoRect(QRectF area, const ImageContentTransform& transform);

// A drag by `translation` from the transform it started with: one span of room moves the photo from
// the centre to an edge; without room (zoom 1) the offsets stay.
ImageContentTransform dragged(const ImageContentTransform& from, QPointF translation, QSizeF contentSize);
// A pinch by `scale` since it began: the zoom within 1...4, the offsets kept.
ImageContentTransform pinched(const ImageContentTransform& from, double scale);
// A double-click centres the photo and keeps the zoom.
ImageContentTransform centred(const ImageContentTransform& from);

// The open hand over a zoomed photo that can be moved, the closed hand while it is, else the arrow.
Qt::CursorShape cursorFor(bool interactive, bool hovering, bool dragging, double zoom);

// `rect` with its edges on whole device pixels at `scale` device pixels per unit; a scale of 0 or
// less cannot place pixels, so the rectangle is widened to whole units instead.
QRectF alignToBackingPixels(QRectF rect, double scale);

} // namespace PreviewCanvasGeometry
