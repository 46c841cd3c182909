#include "PopoverWindow.h"

#include "BorderWorkflowModel.h"

#include <QEvent>
#include <QVBoxLayout>

PopoverWindow::PopoverWindow(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The model's open panels and alerts attach to the first visible window marked like this.
    setProperty(BorderWorkflowModel::panelWindowProperty, true);
    setObjectName(QStringLiteral("tessalinePopover"));
    // Without a frame from the window manager the edge must be drawn, or the panel melts into
    // whatever lies behind it.
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
}

void PopoverWindow::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

bool PopoverWindow::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        Q_EMIT deactivated();
    return handled;
}

void PopoverWindow::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT didClose();
}
