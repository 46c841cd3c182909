#include "ShortcutCheatSheetWorkspace.h"

#include "AppSettings.h"
#include "PanelState.h"
#include "Retranslate.h"
#include "ShortcutCheatSheetData.h"
#include "ShortcutCheatSheetOverlayView.h"
#include "ShortcutCheatSheetPrinter.h"
#include "Theme.h"

#include <QEvent>
#include <QWidget>

namespace {

// The theme follows the settings before the sheet takes its first colours from it.
ShortcutCheatSheetOverlayView* makeOverlay(AppSettings& settings, QWidget* host)
{
    Theme::current().follow(settings);
    return new ShortcutCheatSheetOverlayView(
        shortcutCheatSheetGroups(), ShortcutCheatSheetWorkspace::keyColumnWidth, host);
}

} // namespace

ShortcutCheatSheetWorkspace::ShortcutCheatSheetWorkspace(
    AppSettings& settings, PanelState& panel, QWidget* host)
    : QObject(host)
    , m_panel(panel)
    , m_host(host)
    , m_overlay(makeOverlay(settings, host))
    , m_printer(new ShortcutCheatSheetPrinter(this))
{
    m_overlay->setGeometry(host->rect());
    host->installEventFilter(this);

    connect(m_overlay, &ShortcutCheatSheetOverlayView::closeRequested, this,
        &ShortcutCheatSheetWorkspace::closeRequested);
    connect(m_overlay, &ShortcutCheatSheetOverlayView::printRequested, m_printer,
        &ShortcutCheatSheetPrinter::printShortcutCheatSheet);
    connect(&m_panel, &PanelState::flagChanged, this, [this](PanelState::Flag which, bool on) {
        if (which == PanelState::Flag::isShortcutCheatSheetVisible)
            follow(on);
    });
    // The content is words in the current language: a new language builds it afresh.
    retranslateWith(this, [this] { m_overlay->setGroups(shortcutCheatSheetGroups()); });
    follow(m_panel.flag(PanelState::Flag::isShortcutCheatSheetVisible));
}

void ShortcutCheatSheetWorkspace::follow(bool visible)
{
    if (visible) {
        // Built anew each time it opens, as the content is built anew for each look at it.
        m_overlay->setGroups(shortcutCheatSheetGroups());
        m_overlay->setGeometry(m_host->rect());
        m_overlay->present();
    } else {
        // A panel that has gone takes the sheet with it at once, so it is not there when the panel
        // comes back.
        m_overlay->dismiss(m_host->isVisible());
    }
}

bool ShortcutCheatSheetWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        m_overlay->setGeometry(m_host->rect());
    return QObject::eventFilter(watched, event);
}
