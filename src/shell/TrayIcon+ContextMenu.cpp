// The tray icon's menu: the most direct commands, the interface language, help and quit. Its first
// entry opens the panel, because some trays open this menu on every click, the left one too.

#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "Clock.h"
#include "HelpDocumentOpener.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "TrayIcon.h"

#include <QApplication>
#include <QIcon>
#include <QMenu>

namespace {
QAction* addCommand(QMenu* menu, L10nKey title, TrayIcon* target, void (TrayIcon::*action)())
{
    QAction* item = menu->addAction(L10n::t(title));
    QObject::connect(item, &QAction::triggered, target, action);
    return item;
}
} // namespace

void TrayIcon::rebuildStatusContextMenu()
{
    QMenu* menu = m_statusMenu.get();
    if (!menu)
        return;
    // The language submenu of the last build goes with its entries; later, as it may be the
    // sender of the choice that asked for this rebuild.
    const auto submenus = menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    menu->clear();
    for (QMenu* submenu : submenus)
        submenu->deleteLater();

    addCommand(menu, L10nKey::statusMenuOpen, this, &TrayIcon::openPopoverFromContextMenu);
    addCommand(menu, L10nKey::statusMenuQuickProcess, this, &TrayIcon::quickProcessFromContextMenu);
    addCommand(menu, L10nKey::prefsOpen, this, &TrayIcon::openPreferencesFromContextMenu);

    const std::optional<QString> chosen = m_model.settings().preferredLanguageCode();
    const QString languageTitle
        = chosen ? L10n::languageDisplayName(*chosen) : L10n::t(L10nKey::languageSystem);
    // A globe from the icon theme: an emoji needs a colour font that many desktops lack.
    auto* languages = new QMenu(languageTitle, menu);
    languages->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-locale")));
    menu->addMenu(languages);
    QAction* system = languages->addAction(L10n::t(L10nKey::languageSystem));
    system->setCheckable(true);
    system->setChecked(!chosen);
    connect(system, &QAction::triggered, this, &TrayIcon::selectSystemLanguageFromContextMenu);
    languages->addSeparator();
    for (const QString& code : L10n::supportedLanguageCodes()) {
        QAction* item = languages->addAction(L10n::languageDisplayName(code));
        item->setData(code);
        item->setCheckable(true);
        item->setChecked(chosen == code);
        connect(item, &QAction::triggered, this, [this, code] { selectLanguageFromContextMenu(code); });
    }

    addCommand(menu, L10nKey::about, this, &TrayIcon::showAboutFromContextMenu);
    addCommand(menu, L10nKey::helpButton, this, &TrayIcon::showHelpFromContextMenu);
    menu->addSeparator();
    addCommand(menu, L10nKey::statusMenuShortcutsTitle, this, &TrayIcon::showShortcutSheetFromContextMenu);
    menu->addSeparator();
    QAction* hint = menu->addAction(L10n::t(L10nKey::statusMenuDragDropHint));
    hint->setEnabled(false);
    menu->addSeparator();
    addCommand(menu, L10nKey::quitApp, this, &TrayIcon::quitFromContextMenu);
}

void TrayIcon::openPopoverFromContextMenu()
{
    Q_EMIT openPanelRequested();
}

void TrayIcon::quickProcessFromContextMenu()
{
    m_model.batchQueue().selectAndProcessImages(BatchQueue::InputProcessingTrigger::external);
}

namespace {
// The panel answers these once it is up: ask a moment after opening it.
void openPanelThenPost(TrayIcon* trayIcon, const char* name)
{
    trayIcon->openPopoverFromContextMenu();
    Clock::shared().schedule(
        seconds(0.04), trayIcon, [name] { NotificationHub::shared().post(QLatin1String(name)); });
}
} // namespace

void TrayIcon::openPreferencesFromContextMenu()
{
    openPanelThenPost(this, Notifications::requestOpenPreferences);
}

void TrayIcon::showAboutFromContextMenu()
{
    openPanelThenPost(this, Notifications::requestOpenAbout);
}

void TrayIcon::showShortcutSheetFromContextMenu()
{
    openPanelThenPost(this, Notifications::requestOpenShortcutCheatSheet);
}

void TrayIcon::selectSystemLanguageFromContextMenu()
{
    m_model.settings().setPreferredLanguageCode(std::nullopt);
}

void TrayIcon::selectLanguageFromContextMenu(const QString& code)
{
    if (code.isEmpty())
        return;
    m_model.settings().setPreferredLanguageCode(code);
}

void TrayIcon::showHelpFromContextMenu()
{
    HelpDocumentOpener::openReadmeInTextEdit();
}

void TrayIcon::quitFromContextMenu()
{
    QCoreApplication::quit();
}
