#include "DropzoneSurface.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace DropzoneSurface {

namespace {
constexpr double cornerRadius = 10;
constexpr int hintSidePadding = 12;
} // namespace

QPainterPath shape(const QRectF& bounds)
{
    QPainterPath path;
    path.addRoundedRect(bounds, cornerRadius, cornerRadius);
    return path;
}

void paint(QPainter& painter, const QRectF& bounds, const DropAndSaveContent::ZoneColors& colors)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape(bounds), colors.fill);
    QPen pen(colors.border, 1);
    pen.setDashPattern({6, 6});
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
}

void centreHint(QWidget* hint, const QRect& bounds)
{
    if (!hint)
        return;
    // The hint centres its own lines; given the whole zone it never squeezes them.
    const int width = std::max(0, bounds.width() - 2 * hintSidePadding);
    hint->setGeometry(QRect(bounds.x() + hintSidePadding, bounds.y(), width, bounds.height()));
}

int hintHeight(const QWidget* hint, int zoneWidth)
{
    if (!hint)
        return 0;
    const int width = std::max(0, zoneWidth - 2 * hintSidePadding);
    return hint->hasHeightForWidth() ? hint->heightForWidth(width) : hint->sizeHint().height();
}

} // namespace DropzoneSurface
