#include "WindowDragHandleView.h"

#include <QMouseEvent>
#include <QWindow>

WindowDragHandleView::WindowDragHandleView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void WindowDragHandleView::setDragEnabled(bool enabled)
{
    m_dragEnabled = enabled;
    m_movingByHand = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void WindowDragHandleView::mousePressEvent(QMouseEvent* event)
{
    if (!m_dragEnabled || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // The window manager moves the window best (snapping, screen edges); where it cannot, as on
    // Wayland without the request or on the offscreen platform, the window follows the pointer.
    QWidget* top = window();
    if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove())
        return;
    m_movingByHand = true;
    m_pressOffset = event->globalPosition().toPoint() - top->frameGeometry().topLeft();
}

void WindowDragHandleView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_movingByHand || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    window()->move(event->globalPosition().toPoint() - m_pressOffset);
    event->accept();
}

void WindowDragHandleView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_movingByHand) {
        event->ignore();
        return;
    }
    m_movingByHand = false;
    event->accept();
}
