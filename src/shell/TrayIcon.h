#pragma once
// The tray icon and its context menu. A click on the icon tells where the popover hangs from and
// asks for the panel; the menu holds the most direct commands, the interface language, help and
// quit. Nothing of it exists in a session without a tray. Main thread only.

#include "PopoverPlacement.h"

#include <QObject>

#include <memory>

class BorderWorkflowModel;
class QMenu;
class QString;
class QSystemTrayIcon;

class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // `available`: whether the session has a tray; without one there is neither icon nor menu.
    TrayIcon(BorderWorkflowModel& model, bool available, QObject* parent = nullptr);
    ~TrayIcon() override;

    QSystemTrayIcon* statusItem() const { return m_statusItem.get(); }
    // Puts the icon in the tray with its first picture, tooltip and menu, and keeps the menu in the
    // current language. The controller calls it once, where there is a tray.
    void show();

    // The tray icon's menu, rebuilt each time it opens so its texts and check marks are current.
    QMenu* statusContextMenu() const { return m_statusMenu.get(); }
    void rebuildStatusContextMenu();
    void openPopoverFromContextMenu();
    void quickProcessFromContextMenu();
    void openPreferencesFromContextMenu();
    void selectSystemLanguageFromContextMenu();
    void selectLanguageFromContextMenu(const QString& code);
    void showAboutFromContextMenu();
    void showHelpFromContextMenu();
    void showShortcutSheetFromContextMenu();
    void quitFromContextMenu();

Q_SIGNALS:
    // A press on the icon, the menu's button included: what the popover hangs from from now on.
    void anchorTaken(const PopoverPlacement::Anchor& anchor);
    // The icon's click: opens or closes the panel.
    void clicked();
    // The menu asks for the panel, in the popover or the detached window as the mode says.
    void openPanelRequested();

private:
    void handleTrayActivation(int reason);

    BorderWorkflowModel& m_model;
    // Before the tray icon, which shows it: destroyed after it.
    std::unique_ptr<QMenu> m_statusMenu;
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
};
