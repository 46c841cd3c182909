/*
 * Turns mouse events on the handle into callbacks for hover and dragging, and moves nothing
 * itself. A left press records the start point, moves report their distance from it and the left
 * release clears it. Any of the callbacks may be left unset.
 */
#include "CompareHandleInteractionView.h"

#include "ImageEditText.h"
#include "Retranslate.h"

#include <QMouseEvent>

using namespace Qt::StringLiterals;

CompareHandleInteractionView::CompareHandleInteractionView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    retranslateWith(this, [this] {
        setAccessibleName(ImageEditText::value(u"Vorher/Nachher-Teiler"_s, u"Before/after divider"_s,
            {.fr = u"Séparateur avant/après"_s,
                .es = u"Divisor antes/después"_s,
                .it = u"Divisore prima/dopo"_s,
                .pt = u"Divisor antes/depois"_s,
                .nl = u"Scheiding voor/na"_s,
                .pl = u"Podział przed/po"_s,
                .ja = u"ビフォー/アフターの境界"_s,
                .zh = u"前后对比分隔线"_s,
                .sv = u"Avdelare före/efter"_s,
                .tr = u"Önce/sonra ayırıcı"_s}));
    });
}

void CompareHandleInteractionView::enterEvent(QEnterEvent*)
{
    if (onHover)
        onHover(true);
}

void CompareHandleInteractionView::leaveEvent(QEvent*)
{
    if (onHover)
        onHover(false);
}

void CompareHandleInteractionView::press(const QPointF& locationInWindow)
{
    // Kept in window coordinates, so the distance stays right even if the handle itself moves
    // under the pointer during the drag.
    m_dragStartLocationInWindow = locationInWindow;
    if (onDragStart)
        onDragStart();
}

void CompareHandleInteractionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        press(event->scenePosition());
}

void CompareHandleInteractionView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double-click here instead of to mousePressEvent; without
    // this the second drag would have no start point.
    if (event->button() == Qt::LeftButton)
        press(event->scenePosition());
}

void CompareHandleInteractionView::mouseMoveEvent(QMouseEvent* event)
{
    // The distance is the total since the press, not since the last move: pressed at 300, moves to
    // 340 and then 325 report 40 and 25.
    if (m_dragStartLocationInWindow && onDragChanged)
        onDragChanged(event->scenePosition().x() - m_dragStartLocationInWindow->x());
}

void CompareHandleInteractionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the callback, so the drag is already over when onDragEnd runs.
    m_dragStartLocationInWindow.reset();
    if (onDragEnd)
        onDragEnd();
}
