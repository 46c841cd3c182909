#include "LookControlHost.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

LookControlHost::LookControlHost(bool detached)
    : m_window(std::make_unique<QWidget>())
    , m_detached(detached)
{
    m_window->resize(620, 480);
    auto* column = new QVBoxLayout(m_window.get());
    column->addStretch(1);
    m_cover = new QWidget(m_window.get());
    m_cover->setObjectName(QStringLiteral("cover"));
    m_cover->hide();
    // Connected before any control exists, as the panel's layer is: it hears of an opening first.
    QObject::connect(&m_panel, &PanelState::flagChanged, m_cover, [this] {
        const bool open = m_panel.isAnyCompactPopoverOpen();
        if (open && m_cover->isHidden()) {
            m_cover->setGeometry(m_window->rect());
            m_cover->raise();
        }
        m_cover->setVisible(open);
    });
}

LookPanelHooks LookControlHost::hooks()
{
    LookPanelHooks hooks;
    hooks.closeCompactDropdowns = [this] {
        m_panel.setFlag(PanelState::Flag::showFormatPopover, false);
        m_panel.setFlag(PanelState::Flag::showBlackAndWhitePopover, false);
    };
    hooks.isDetachedWindowContent = [this] { return m_detached; };
    hooks.clearTextFocusAcrossWindows = [this] { ++textFocusClears; };
    return hooks;
}

void LookControlHost::show(QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(control);
    static_cast<QVBoxLayout*>(m_window->layout())->addLayout(row);
    m_window->show();
}
