#pragma once
// Double-clicks sent to a widget, for the tests of controls that a double-click resets.

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

// A double-click as the platform delivers it: a press and a release, then the second press as a
// double-click and its release. (QTest's own sends the double-click alone.)
inline void doubleClick(QWidget* widget, const QPoint& position)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
    QMouseEvent second(QEvent::MouseButtonDblClick, position, widget->mapToGlobal(position), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &second);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

// The double-click's own event and nothing around it, for a widget whose press would write a value
// of its own first (a slider jumps to the pointer), so that only what the double-click writes shows.
inline void doubleClickEventAlone(QWidget* widget, const QPoint& position)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(position), widget->mapToGlobal(QPointF(position)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}
