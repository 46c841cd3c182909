#include "PreviewOverlayLayer.h"

#include <QCoreApplication>
#include <QEvent>

PreviewOverlayLayer::PreviewOverlayLayer(PanelState& panel, PanelState::Flag hoverFlag, QWidget* parent)
    : QWidget(parent)
    , m_panel(panel)
    , m_hoverFlag(hoverFlag)
    , m_content(new QWidget(this))
{
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PreviewOverlayLayer::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    m_content->setVisible(shown);
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    // A layer that goes away is no longer under the pointer.
    if (!shown)
        m_panel.setFlag(m_hoverFlag, false);
}

void PreviewOverlayLayer::enterEvent(QEnterEvent* event)
{
    if (m_shown)
        m_panel.setFlag(m_hoverFlag, true);
    QWidget::enterEvent(event);
}

void PreviewOverlayLayer::leaveEvent(QEvent* event)
{
    m_panel.setFlag(m_hoverFlag, false);
    QWidget::leaveEvent(event);
}

void PreviewOverlayLayer::resizeEvent(QResizeEvent* event)
{
    m_content->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void PreviewOverlayLayer::refreshPlacement()
{
    updateGeometry();
    // The preview lays its overlays out itself and has no layout to tell: it hears of a new size
    // through the request every widget sends its parent.
    if (parentWidget())
        QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::LayoutRequest));
}

int PreviewOverlayLayer::availableWidth() const
{
    return parentWidget() ? parentWidget()->width() : 10000;
}
