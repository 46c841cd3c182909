#include "ChooseFolderButton.h"

#include "PanelColors.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>

namespace {
constexpr double tintRadius = 6;
constexpr float tintOpacity = 0.16f;
} // namespace

ChooseFolderButton::ChooseFolderButton(QWidget* parent)
    : QPushButton(parent)
{
    setAcceptDrops(true);
    setAutoDefault(false);
}

void ChooseFolderButton::paintEvent(QPaintEvent* event)
{
    if (m_dropTarget) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = PanelColors::accent();
        tint.setAlphaF(tintOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), tintRadius, tintRadius);
    }
    QPushButton::paintEvent(event);
}

void ChooseFolderButton::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag that carries URLs may hold a folder; what exactly it holds is judged on the drop.
    if (!event->mimeData() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setDropTarget(true);
}

void ChooseFolderButton::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(false);
    QPushButton::dragLeaveEvent(event);
}

void ChooseFolderButton::dropEvent(QDropEvent* event)
{
    setDropTarget(false);
    // The drag is told the truth: a refused drop lets the source keep what it offered.
    if (m_dropHandler && m_dropHandler(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ChooseFolderButton::setDropTarget(bool hovering)
{
    if (m_dropTarget == hovering)
        return;
    m_dropTarget = hovering;
    update();
    Q_EMIT dropTargetChanged(hovering);
}
