/*
 * Computes where a photo lies in an area as it is fitted, zoomed and dragged, without keeping any
 * state. Offsets are not pixels but fractions, from -1 to 1, of the room the zoomed photo has to
 * move. dragged(), pinched() and centred() make a new transform from a given one, with its zoom
 * held between 1 and 4, and zoomedPhotoRect() turns a transform into a rectangle.
 */
#include "PreviewCanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace PreviewCanvasGeometry {

namespace {

constexpr double minZoom = 1;
constexpr double maxZoom = 4;

double clampedOffset(double offset)
{
    return std::clamp(offset, -1.0, 1.0);
}

// How far the photo may move on one axis from the centre before its edge meets the area's.
double room(double zoom, double length)
{
    // At zoom 2 a length of 400 leaves 200 either way; at zoom 1 there is none.
    return std::max(0.0, (zoom - 1) * length * 0.5);
}

double draggedOffset(double offset, double translation, double span)
{
    // Without room the offset is kept, which avoids dividing by zero. With a room of 200, a drag
    // of 50 adds 0.25.
    return clampedOffset(span > 0.0001 ? offset + translation / span : offset);
}

} // namespace

QRectF fittedRect(QSizeF imageSize, QSizeF box)
{
    // Put as a negation so that NaN sizes are turned away too.
    if (!(imageSize.width() > 0 && imageSize.height() > 0 && box.width() > 0 && box.height() > 0))
        return {};
    // The smaller ratio wins: 400 by 200 in a box of 300 by 300 gives 0.75, so 300 by 150 placed
    // at (0, 75). Small images are enlarged.
    const double s = std::min(box.width() / imageSize.width(), box.height() / imageSize.height());
    const QSizeF size = imageSize * s;
    return {QPointF((box.width() - size.width()) * 0.5, (box.height() - size.height()) * 0.5), size};
}

std::optional<QRectF> mappedContentRect(QRectF drawn, QSizeF imageSize, QRectF contentRect)
{
    if (!(imageSize.width() > 0 && imageSize.height() > 0 && contentRect.width() > 0
            && contentRect.height() > 0))
        return std::nullopt;
    // Recovers the scale the image was drawn at, to carry a rectangle in image pixels over to the
    // drawing.
    const double k = std::min(drawn.width() / imageSize.width(), drawn.height() / imageSize.height());
    return QRectF(drawn.x() + contentRect.x() * k, drawn.y() + contentRect.y() * k, contentRect.width() * k,
        contentRect.height() * k);
}

QRectF zoomedPhotoRect(QRectF area, const ImageContentTransform& transform)
{
    QRectF photo(QPointF(), area.size() * transform.zoom);
    photo.moveCenter(area.center()
        + QPointF(room(transform.zoom, area.width()) * transform.offsetX,
            room(transform.zoom, area.height()) * transform.offsetY));
    return photo;
}

ImageContentTransform dragged(const ImageContentTransform& from, QPointF translation, QSizeF contentSize)
{
    return {std::clamp(from.zoom, minZoom, maxZoom),
        draggedOffset(from.offsetX, translation.x(), room(from.zoom, contentSize.width())),
        draggedOffset(from.offsetY, translation.y(), room(from.zoom, contentSize.height()))};
}

ImageContentTransform pinched(const ImageContentTransform& from, double scale)
{
    // Offsets stay as fractions, so a photo halfway to its edge remains halfway in the larger
    // room.
    return {std::clamp(from.zoom * scale, minZoom, maxZoom), clampedOffset(from.offsetX),
        clampedOffset(from.offsetY)};
}

ImageContentTransform centred(const ImageContentTransform& from)
{
    return {std::clamp(from.zoom, minZoom, maxZoom), 0, 0};
}

Qt::CursorShape cursorFor(bool interactive, bool hovering, bool dragging, double zoom)
{
    // The small margin keeps a zoom that is 1 but for rounding from showing a hand.
    if (interactive && hovering && zoom > 1.001)
        return dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    return Qt::ArrowCursor;
}

QRectF alignToBackingPixels(QRectF rect, double scale)
{
    // Without a usable scale the rectangle grows outwards to whole units, so nothing of it is
    // lost.
    if (!(scale > 0)) {
        const double left = std::floor(rect.left());
        const double top = std::floor(rect.top());
        return {left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top};
    }
    // Edges are snapped and the size follows from them, so rectangles that share an edge still
    // meet. At scale 2, 10.3 becomes 21 / 2 = 10.5.
    const auto snap = [scale](double v) { return std::round(v * scale) / scale; };
    const double left = snap(rect.left());
    const double top = snap(rect.top());
    return {left, top, std::max(0.0, snap(rect.right()) - left), std::max(0.0, snap(rect.bottom()) - top)};
}

} // namespace PreviewCanvasGeometry
