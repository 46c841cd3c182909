#pragma once
// A double-click as the platform delivers it to a widget: a press and a release, then the second
// press as a double-click and its release. (QTest's own sends the double-click alone.)

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

inline void doubleClick(QWidget* widget, const QPoint& position)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
    QMouseEvent second(QEvent::MouseButtonDblClick, position, widget->mapToGlobal(position), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &second);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}
