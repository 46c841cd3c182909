/*
 * Draws a tone curve through a list of points and lets the mouse move them up and down. Points
 * hold x and y as fractions of the widget, with y upward; curveSpace flips mouse positions to
 * match and viewPoint scales points to the widget's size, so hit testing and painting share one
 * space. A left press stores the index of the nearest point in m_draggingIndex, moves change that
 * point and the release clears it. An edit is made in m_points first and then sent as
 * pointsChanged.
 */
#include "ToneCurveEditorView.h"

#include "ImageEditText.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QColor grey(double white, double alpha)
{
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
}

// Where a point goes back to on a double-click, and the x an inner point keeps while dragged: the
// neutral curve's point of the same place. A curve of another length has no such point beyond the
// fifth, so there a point goes back to the diagonal below or above its own x.
ToneCurvePoint resetPoint(const QList<ToneCurvePoint>& points, int index)
{
    if (points.size() == ToneCurvePoint::neutralPoints().size())
        return ToneCurvePoint::neutralPoints().at(index);
    return {points.at(index).x, points.at(index).x};
}

// The mouse's x plays no part in a drag: the end points keep their own x, and an inner point takes
// the neutral x of its place, or keeps its own when the curve has another length.
double draggedX(const QList<ToneCurvePoint>& points, int index)
{
    if (index == 0 || index == points.size() - 1)
        return points.at(index).x;
    if (points.size() == ToneCurvePoint::neutralPoints().size())
        return ToneCurvePoint::neutralPoints().at(index).x;
    return points.at(index).x;
}

} // namespace

ToneCurveEditorView::ToneCurveEditorView(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    retranslateWith(this, [this] {
        setAccessibleName(ImageEditText::value(QStringLiteral("Kurve"), QStringLiteral("Curve")));
    });
    themeWith(this, [this](const Theme& theme) {
        m_isDark = theme.isDark();
        update();
    });
}

void ToneCurveEditorView::setPoints(const QList<ToneCurvePoint>& points)
{
    // An owner that hands back the list it got from pointsChanged ends here, without a repaint.
    if (points == m_points)
        return;
    m_points = points;
    // A drag of a point the new list no longer has ends here.
    if (m_draggingIndex && *m_draggingIndex >= m_points.size())
        m_draggingIndex.reset();
    update();
}

// Joins the points with cubic curves whose handles are a sixth of the way between a point's two
// neighbours. For (0,0), (6,6), (12,0) the first piece has the handles (1,1) and (4,6). Fewer than
// two points give an empty path.
QPainterPath ToneCurveEditorView::catmullRom(const QList<QPointF>& points)
{
    QPainterPath path;
    const qsizetype n = points.size();
    if (n < 2)
        return path;
    // Indices past either end repeat the end point, so the first and last pieces need no case of
    // their own.
    const auto at = [&points, n](qsizetype i) { return points.at(std::clamp<qsizetype>(i, 0, n - 1)); };
    path.moveTo(points.first());
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF control1 = at(i) + (at(i + 1) - at(i - 1)) / 6;
        const QPointF control2 = at(i + 1) - (at(i + 2) - at(i)) / 6;
        path.cubicTo(control1, control2, at(i + 1));
    }
    return path;
}

// With a height of 100, a mouse y of 20 becomes 80.
QPointF ToneCurveEditorView::curveSpace(const QPointF& widgetPosition) const
{
    return {widgetPosition.x(), height() - widgetPosition.y()};
}

QPointF ToneCurveEditorView::viewPoint(const ToneCurvePoint& point) const
{
    return {point.x * width(), point.y * height()};
}

std::optional<int> ToneCurveEditorView::hitIndex(const QPointF& location) const
{
    std::optional<int> hit;
    double best = snapRadius;
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF offset = viewPoint(m_points.at(i)) - location;
        const double distance = std::hypot(offset.x(), offset.y());
        // Strictly less: a point exactly snapRadius away is not hit, and of two equally near
        // points the earlier one wins.
        if (distance < best) {
            best = distance;
            hit = i;
        }
    }
    return hit;
}

void ToneCurveEditorView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // A press alone changes nothing; it only picks the point a drag will move.
    m_draggingIndex = hitIndex(curveSpace(event->position()));
}

void ToneCurveEditorView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // Ended first, so moves made before the button comes up do not drag the point just put back,
    // and the release sends nothing more.
    m_draggingIndex.reset();
    const std::optional<int> hit = hitIndex(curveSpace(event->position()));
    if (!hit)
        return;
    m_points[*hit] = resetPoint(m_points, *hit);
    update();
    Q_EMIT pointsChanged(m_points);
}

void ToneCurveEditorView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_draggingIndex)
        return;
    const int index = *m_draggingIndex;
    // At a height of 200, a mouse y of 50 gives 150 / 200 = 0.75. The 1.0 keeps a widget without
    // height from dividing by zero.
    const double y = curveSpace(event->position()).y() / std::max(double(height()), 1.0);
    const double level = std::isnan(y) ? 0.0 : std::clamp(y, 0.0, 1.0);
    m_points[index] = {draggedX(m_points, index), level};
    update();
    Q_EMIT pointsChanged(m_points);
}

void ToneCurveEditorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Sends the list once more as the final one, even if the point was pressed and never moved.
    if (m_draggingIndex)
        Q_EMIT pointsChanged(m_points);
    m_draggingIndex.reset();
}

void ToneCurveEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on y runs upward, as the curve's levels do.
    painter.translate(0, height());
    // Together with the translation this maps y to height - y. The translation must come first,
    // and text drawn from here on would be upside down.
    painter.scale(1, -1);
    const double w = width();
    const double h = height();
    const QRectF bounds(0, 0, w, h);

    painter.setPen(Qt::NoPen);
    painter.setBrush(m_isDark ? grey(0.09, 0.94) : grey(0.92, 0.96));
    painter.drawRoundedRect(bounds, 8, 8);
    // drawPath fills as well as strokes, so a brush left set would fill the area under the curve.
    painter.setBrush(Qt::NoBrush);

    painter.setPen(QPen(m_isDark ? grey(1, 0.07) : grey(0, 0.05), 0.5));
    for (const double f : {0.25, 0.5, 0.75}) {
        painter.drawLine(QPointF(w * f, 0), QPointF(w * f, h));
        painter.drawLine(QPointF(0, h * f), QPointF(w, h * f));
    }

    QPen diagonal(m_isDark ? grey(1, 0.13) : grey(0, 0.09), 0.75);
    // Dashes are counted in line widths: 4 points on, 4 off.
    diagonal.setDashPattern({4 / 0.75, 4 / 0.75});
    diagonal.setDashOffset(0);
    painter.setPen(diagonal);
    painter.drawLine(QPointF(0, 0), QPointF(w, h));

    QList<QPointF> places;
    for (const ToneCurvePoint& point : m_points)
        places.append(viewPoint(point));
    painter.setPen(QPen(m_isDark ? grey(0.93, 1) : grey(0.12, 1), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(catmullRom(places));

    for (int i = 0; i < places.size(); ++i) {
        const bool end = i == 0 || i == places.size() - 1;
        painter.setBrush(grey(1, end ? 0.65 : 1));
        painter.setPen(QPen(grey(0, 0.35), 1));
        painter.drawEllipse(places.at(i), dotRadius, dotRadius);
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_isDark ? grey(1, 0.1) : grey(0, 0.1), 1));
    // Inset by half the pen's width, so the border's outer half is not cut off at the widget's
    // edge.
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
