#include "DiagonalSplitIcon.h"

#include "BeveledRectShape.h"
#include "LeftTriangleShape.h"
#include "PresetIconView.h"

#include <QPainter>

void DiagonalSplitIcon::paint(QPainter& painter, const QRectF& area, ColorScheme scheme) const
{
    const QPainterPath outline = beveledCorners ? BeveledRectShape {bevelCut}.path(area)
                                                : PresetIconView::roundedRectPath(area, cornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Filled as intersected paths rather than through a clip, which the raster engine does not
    // smooth: the corners stay as soft as the outline drawn over them.
    painter.fillPath(outline, colorRight);
    painter.fillPath(outline.intersected(LeftTriangleShape::path(area)), colorLeft);
    painter.restore();
    PresetIconView::strokeOutline(painter, outline, scheme);
}
