/*
 * Builds the window that plays the panel for one control: show() adds the control's row below a
 * stretch, and click() sends the press to the window itself, so that Qt picks the widget under it.
 * A left press that no child accepts ends in the window's own handler and runs the close hook,
 * which changes the panel state the control shares.
 */
#include "LookControlHost.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The panel's window: a press that reaches it was taken by no control, and closes the dropdowns.
class PanelStandIn : public QWidget
{
public:
    explicit PanelStandIn(std::function<void()> closeDropdowns)
        : m_closeDropdowns(std::move(closeDropdowns))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_closeDropdowns();
        QWidget::mousePressEvent(event);
    }

private:
    std::function<void()> m_closeDropdowns;
};

} // namespace

// The hooks capture `this`, so the host must stay in place and outlive whatever calls them.
LookControlHost::LookControlHost(bool detached)
    : m_window(std::make_unique<PanelStandIn>([this] { hooks().closeCompactDropdowns(); }))
    , m_detached(detached)
{
    m_window->resize(620, 480);
    auto* column = new QVBoxLayout(m_window.get());
    column->addStretch(1);
}

LookPanelHooks LookControlHost::hooks()
{
    LookPanelHooks hooks;
    hooks.closeCompactDropdowns = [this] {
        m_panel.closeDropdown(PanelState::Dropdown::format);
        m_panel.closeDropdown(PanelState::Dropdown::blackAndWhite);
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
    // mapTo() needs the window to be an ancestor of `widget`, and windowHandle() is only certain
    // to exist after show().
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(m_window.get(), at));
    QCoreApplication::processEvents();
}
