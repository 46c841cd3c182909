/*
 * Translates Qt's pointer events into callbacks, skipping those that are unset. A left press
 * stores a starting point, and moves are measured from it until the release or a double-click
 * clears it. While there is no starting point, a move reports its position only.
 */
#include "MouseTrackingView.h"

#include <QMouseEvent>
#include <QWheelEvent>

MouseTrackingView::MouseTrackingView(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held, and onMove would stay silent
    // on plain hovering.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

QPointF MouseTrackingView::reportedLocation(const QPointF& qtPosition) const
{
    return QPointF(qtPosition.x(), height() - qtPosition.y());
}

QSizeF MouseTrackingView::scrollDelta(const QWheelEvent& event)
{
    // Pixel deltas win when present; otherwise an angle delta of 60, half a line, gives 5 points.
    if (!event.pixelDelta().isNull())
        return QSizeF(event.pixelDelta().x(), event.pixelDelta().y());
    // 120 units are one line of the wheel.
    constexpr double pointsPerLine = 10;
    return QSizeF(
        event.angleDelta().x() / 120.0 * pointsPerLine, event.angleDelta().y() / 120.0 * pointsPerLine);
}

void MouseTrackingView::enterEvent(QEnterEvent* event)
{
    if (onHover)
        onHover(true);
    if (onMove)
        onMove(reportedLocation(event->position()));
}

void MouseTrackingView::leaveEvent(QEvent*)
{
    if (onHover)
        onHover(false);
}

void MouseTrackingView::mouseMoveEvent(QMouseEvent* event)
{
    if (onMove)
        onMove(reportedLocation(event->position()));
    if (!m_dragStartLocationInWindow)
        return;
    // Taken relative to the window, so the translation does not shift if the view itself moves
    // during the drag.
    const QPointF location = event->scenePosition();
    if (onDragChanged) {
        onDragChanged(QSizeF(location.x() - m_dragStartLocationInWindow->x(),
            -(location.y() - m_dragStartLocationInWindow->y())));
    }
}

void MouseTrackingView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragStartLocationInWindow = event->scenePosition();
    if (onDragStart)
        onDragStart();
}

void MouseTrackingView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double-click only toggles the zoom; moving after it pans nothing.
    if (event->button() != Qt::LeftButton)
        return;
    m_dragStartLocationInWindow.reset();
    if (onDoubleClick)
        onDoubleClick();
}

void MouseTrackingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The second release of a double-click gets here too, so onDragEnd can come without a new
    // onDragStart.
    m_dragStartLocationInWindow.reset();
    if (onDragEnd)
        onDragEnd();
}

void MouseTrackingView::wheelEvent(QWheelEvent* event)
{
    if (onScroll)
        onScroll(scrollDelta(*event));
    event->accept();
}
