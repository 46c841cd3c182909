#include "CompareHandleInteractionView.h"

#include "EditorTextChoice.h"
#include "Retranslate.h"

#include <QMouseEvent>

CompareHandleInteractionView::CompareHandleInteractionView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    retranslateWith(this,
        [this] { setAccessibleName(editorTextChoice("Vorher/Nachher-Teiler", "Before/after divider")); });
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
    if (event->button() == Qt::LeftButton)
        press(event->scenePosition());
}

void CompareHandleInteractionView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragStartLocationInWindow && onDragChanged)
        onDragChanged(event->scenePosition().x() - m_dragStartLocationInWindow->x());
}

void CompareHandleInteractionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragStartLocationInWindow.reset();
    if (onDragEnd)
        onDragEnd();
}
