#include "LookControlHost.h"

#include "CompactDropdownDismissHitArea.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

LookControlHost::LookControlHost(bool detached)
    : m_window(std::make_unique<QWidget>())
    , m_detached(detached)
{
    m_window->resize(620, 480);
    auto* column = new QVBoxLayout(m_window.get());
    column->addStretch(1);
    // Made before any control exists, as the panel's layer is: it hears of an opening first.
    m_cover = new CompactDropdownDismissHitArea(
        m_window.get(), m_panel, [this] { hooks().closeCompactDropdowns(); });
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

void LookControlHost::click(QWidget* widget)
{
    click(widget, widget->rect().center());
}

void LookControlHost::click(QWidget* widget, QPoint at)
{
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(m_window.get(), at));
    QCoreApplication::processEvents();
}
