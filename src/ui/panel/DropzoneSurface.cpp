/*
 * Draws the shared look of a drop zone and lays out its hint. Both painting functions get their
 * outline from shape(), so fill, border and focus ring keep the same corner radius, and the two
 * hint functions subtract the same side padding. Nothing is stored between calls; the painter is
 * left with the pen, brush and antialiasing set here.
 */
#include "DropzoneSurface.h"

#include "PanelColors.h"

#include <QKeyEvent>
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
    // Dash lengths count in pen widths, so the 6s are pixels only while the pen is 1 wide.
    pen.setDashPattern({6, 6});
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
}

void paintFocusRing(QPainter& painter, const QRectF& bounds)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(PanelColors::accent(), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape(bounds.adjusted(2, 2, -2, -2)));
}

bool takePressKey(QKeyEvent& event)
{
    // The Enter key of the number pad arrives with KeypadModifier set; without masking it, that
    // key would fail the no-modifier test.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool press = !event.isAutoRepeat() && modifiers == Qt::NoModifier
        && (event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
    if (press)
        event.accept();
    return press;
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
    // Must match the width centreHint() gives: a zone 200 wide wraps its hint at 176.
    const int width = std::max(0, zoneWidth - 2 * hintSidePadding);
    return hint->hasHeightForWidth() ? hint->heightForWidth(width) : hint->sizeHint().height();
}

} // namespace DropzoneSurface
