/*
 * Turns mouse and hover events into two signals, for a click and for the pointer coming or going.
 */
#include "NativeClickArea.h"

#include <QMouseEvent>

NativeClickArea::NativeClickArea(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
}

void NativeClickArea::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void NativeClickArea::mouseReleaseEvent(QMouseEvent* event)
{
    // The release arrives here even after the pointer was dragged off, so its position decides
    // whether the click counts.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT actionTriggered();
}

void NativeClickArea::enterEvent(QEnterEvent*)
{
    Q_EMIT hoverChanged(true);
}

void NativeClickArea::leaveEvent(QEvent*)
{
    Q_EMIT hoverChanged(false);
}
