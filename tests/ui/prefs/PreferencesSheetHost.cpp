#include "PreferencesSheetHost.h"

#include <QCoreApplication>
#include <QTest>

PreferencesSheetHost::PreferencesSheetHost(BorderWorkflowModel& model)
    : m_window(std::make_unique<QWidget>())
{
    // Taller than any state of the card, so every control lies on screen.
    m_window->resize(PreferencesOverlayView::cardWidth, 1100);
    m_panel.setFlag(PanelState::Flag::showPreferences, true);
    m_sheet = new PreferencesOverlayView(model, m_panel, m_window.get());
    m_sheet->setGeometry(m_window->rect());
    // In the panel the presenter answers the sheet's request to close.
    QObject::connect(m_sheet, &PreferencesOverlayView::dismissRequested, m_sheet,
        [this] { m_panel.setFlag(PanelState::Flag::showPreferences, false); });
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("the sheet's window was not exposed");
    QCoreApplication::processEvents();
}

bool PreferencesSheetHost::isShown(const QWidget* widget)
{
    return widget && widget->isVisible();
}
