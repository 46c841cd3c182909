/*
 * Works the tray menu through its QAction list, triggering entries by position instead of
 * clicking. The fixture builds defaults, clock, model and controller anew for each slot and data
 * row, so a language or window mode set in one does not reach the next. The positions used
 * throughout count separators too, and entriesInOrder() pins them down; moving an entry means
 * changing the other slots as well. Setting changes reach the menu and windows through the event
 * loop, so the slots rebuild, poll or process events before they look. Delayed notifications run
 * on the virtual clock.
 */
#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "DetachedWindow.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PanelHostWindow.h"
#include "PanelWindows.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "TrayControllerFixture.h"
#include "TrayIcon.h"
#include "VirtualClock.h"

#include <QMenu>
#include <QTest>

// The tray icon's menu: its entries in order, the language submenu's marks, and the entries that
// open the panel before they ask it for a sheet.
class TestContextMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void entriesInOrder();
    void languageMarks_data();
    void languageMarks();
    void choosingALanguageAndTheSystemAgain();
    void sheetEntriesOpenThePanelFirst_data();
    void sheetEntriesOpenThePanelFirst();
    void noTrayMeansWindowModeAndOneNotice();

private:
    QMenu* languageMenu() const;

    // Members are destroyed in reverse order, so the controller goes before the model it was given
    // by reference.
    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<BorderWorkflowModel> m_model;
    std::unique_ptr<StatusBarController> m_controller;
};

void TestContextMenu::init()
{
    TrayControllerFixture::start(m_defaults, m_clock, m_model, m_controller);
}

void TestContextMenu::cleanup()
{
    TrayControllerFixture::stop(m_defaults, m_clock, m_model, m_controller);
}

// Looks the submenu up on each call instead of caching it, because the menu may have been rebuilt
// since. Gives null when the menu has three entries or fewer, or when the fourth one carries no
// submenu.
QMenu* TestContextMenu::languageMenu() const
{
    const auto actions = m_controller->trayIcon().statusContextMenu()->actions();
    return actions.size() > 3 ? actions.at(3)->menu() : nullptr;
}

void TestContextMenu::entriesInOrder()
{
    QMenu* menu = m_controller->trayIcon().statusContextMenu();
    QVERIFY(menu);
    // Separators get a visible mark, so that their places are compared along with the titles.
    const QString separator = QStringLiteral("---");
    QStringList titles;
    for (const QAction* action : menu->actions())
        titles.append(action->isSeparator() ? separator : action->text());
    // Twelve places, separators included. The fourth shows the system-language title because the
    // fresh settings hold no chosen language.
    const QStringList expected {L10n::t(L10nKey::statusMenuOpen), L10n::t(L10nKey::statusMenuQuickProcess),
        L10n::t(L10nKey::prefsOpen), L10n::t(L10nKey::languageSystem), L10n::t(L10nKey::about),
        L10n::t(L10nKey::helpButton), separator, L10n::t(L10nKey::statusMenuShortcutsTitle), separator,
        L10n::t(L10nKey::statusMenuDragDropHint), separator, L10n::t(L10nKey::quitApp)};
    QCOMPARE(titles, expected);

    // Position 9 is the drag-and-drop hint, counted with the separators at 6 and 8; position 3 is
    // the language entry.
    const auto actions = menu->actions();
    // The hint can never be chosen.
    QVERIFY(!actions.at(9)->isEnabled());
    QVERIFY(actions.at(3)->menu());

    // The first entry opens the panel, for trays that show this menu on every click.
    actions.at(0)->trigger();
    QVERIFY(m_controller->panelWindows().isPopoverShown());
}

void TestContextMenu::languageMarks_data()
{
    QTest::addColumn<std::optional<QString>>("chosen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("checkedEntry");

    // The empty title tells languageMarks() to look up the translated system title itself, and the
    // empty code means that no language is marked.
    QTest::newRow("system language") << std::optional<QString>() << QString() << QString();
    QTest::newRow("Swedish") << std::optional<QString>("sv") << QStringLiteral("Svenska")
                             << QStringLiteral("sv");
    QTest::newRow("Japanese") << std::optional<QString>("ja") << QStringLiteral("日本語")
                              << QStringLiteral("ja");
}

void TestContextMenu::languageMarks()
{
    QFETCH(std::optional<QString>, chosen);
    QFETCH(QString, title);
    QFETCH(QString, checkedEntry);

    m_model->settings().setPreferredLanguageCode(chosen);
    // Rebuilding directly spares this slot the wait for the event loop;
    // choosingALanguageAndTheSystemAgain() covers the automatic update.
    m_controller->trayIcon().rebuildStatusContextMenu();
    QMenu* languages = languageMenu();
    QVERIFY(languages);
    const QString expectedTitle = title.isEmpty() ? L10n::t(L10nKey::languageSystem) : title;
    QCOMPARE(m_controller->trayIcon().statusContextMenu()->actions().at(3)->text(), expectedTitle);

    const auto entries = languages->actions();
    // The system entry and a separator come first, then one entry for each of the twelve
    // languages.
    QCOMPARE(entries.size(), 2 + 12);
    QVERIFY(entries.at(1)->isSeparator());
    QStringList codes;
    // Collected as a list so that two marked languages at once would fail as well.
    QStringList checked;
    for (qsizetype i = 2; i < entries.size(); ++i) {
        codes.append(entries.at(i)->data().toString());
        if (entries.at(i)->isChecked())
            checked.append(entries.at(i)->data().toString());
    }
    QCOMPARE(codes, L10n::supportedLanguageCodes());
    // The system entry is marked exactly when no language is chosen, so with "sv" chosen it has to
    // be clear.
    QCOMPARE(entries.at(0)->isChecked(), !chosen);
    QCOMPARE(checked, checkedEntry.isEmpty() ? QStringList() : QStringList {checkedEntry});
}

void TestContextMenu::choosingALanguageAndTheSystemAgain()
{
    const auto entries = languageMenu()->actions();
    // Found by the code stored in the action's data, not by position, so the order of the
    // languages does not matter here.
    const auto swedish = std::find_if(entries.begin(), entries.end(),
        [](const QAction* action) { return action->data().toString() == QLatin1String("sv"); });
    QVERIFY(swedish != entries.end());
    (*swedish)->trigger();
    // The setting has changed by the time trigger() returns; only the menu's own update comes
    // later.
    QCOMPARE(m_model->settings().preferredLanguageCode(), std::optional<QString>("sv"));

    // The menu follows the setting on the next turn of the event loop, in the new language.
    QTRY_COMPARE(
        m_controller->trayIcon().statusContextMenu()->actions().at(3)->text(), QStringLiteral("Svenska"));
    // L10n::t() is evaluated after the switch, so the first entry must already carry the new
    // language's text.
    QCOMPARE(m_controller->trayIcon().statusContextMenu()->actions().at(0)->text(),
        L10n::t(L10nKey::statusMenuOpen));

    // The submenu is fetched again, since the entries found above belong to the menu as it was
    // before the switch.
    languageMenu()->actions().at(0)->trigger();
    // Going back to the system clears the choice altogether instead of storing the system's
    // language code.
    QCOMPARE(m_model->settings().preferredLanguageCode(), std::nullopt);
}

void TestContextMenu::sheetEntriesOpenThePanelFirst_data()
{
    // Position in the menu with separators counted, which is why the shortcut sheet is at 7.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("notification");
    QTest::addColumn<bool>("detached");

    QTest::newRow("preferences") << 2 << QString::fromLatin1(Notifications::requestOpenPreferences) << false;
    QTest::newRow("about") << 4 << QString::fromLatin1(Notifications::requestOpenAbout) << false;
    QTest::newRow("shortcut sheet") << 7 << QString::fromLatin1(Notifications::requestOpenShortcutCheatSheet)
                                    << false;
    QTest::newRow("about, detached-window mode")
        << 4 << QString::fromLatin1(Notifications::requestOpenAbout) << true;
}

void TestContextMenu::sheetEntriesOpenThePanelFirst()
{
    QFETCH(int, entry);
    QFETCH(QString, notification);
    QFETCH(bool, detached);

    if (detached) {
        m_model->settings().setDetachedWindowMode(true);
        QCoreApplication::processEvents(); // the mode change arrives through the event loop
        // Closed beforehand, so that the visibility check after the trigger can pass only if the
        // menu entry brought the window up.
        m_controller->panelWindows().closeDetachedWindow();
    }
    bool panelWasUpWhenAsked = false;
    int posts = 0;
    // Declared after the variables that the subscriber captures by reference, so it is destroyed
    // before them.
    QObject context;
    NotificationHub::shared().subscribe(notification, &context, [&](const QVariantMap&) {
        ++posts;
        // Noted inside the subscriber, because what counts is whether the panel was up when the
        // request arrived, not afterwards.
        panelWasUpWhenAsked = detached ? m_controller->panelWindows().isDetachedWindowVisible()
                                       : m_controller->panelWindows().isPopoverShown();
    });

    m_controller->trayIcon().statusContextMenu()->actions().at(entry)->trigger();
    // The panel is up before the clock has moved at all.
    QCOMPARE(m_controller->panelWindows().isDetachedWindowVisible(), detached);
    QCOMPARE(m_controller->panelWindows().isPopoverShown(), !detached);
    // The request is posted later than the panel opens: nothing after 0.03 virtual seconds,
    // exactly one post once the total reaches 0.05.
    m_clock->advanceSeconds(0.03);
    QCOMPARE(posts, 0);
    m_clock->advanceSeconds(0.02);
    QCOMPARE(posts, 1);
    QVERIFY(panelWasUpWhenAsked);
}

void TestContextMenu::noTrayMeansWindowModeAndOneNotice()
{
    // The order matters: the old controller goes first, and the override must be in place before
    // the new one is built, as that one is to start without a tray.
    m_controller.reset();
    StatusBarController::setTrayAvailableOverride(false);
    m_controller = std::make_unique<StatusBarController>(*m_model);
    QVERIFY(!m_controller->trayIcon().statusItem());
    QVERIFY(!m_controller->trayIcon().statusContextMenu());
    QVERIFY(m_controller->panelWindows().isDetachedWindowModeActive());
    // For the session only: the setting stays as the user left it.
    QVERIFY(!m_model->settings().detachedWindowMode());
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusNoTrayWindowMode));

    // The request that otherwise opens the popover has to end in the detached window, which then
    // also counts as the visible popover window for code that asks PanelHostWindow.
    NotificationHub::shared().post(QLatin1String(Notifications::requestOpenPopover));
    QVERIFY(m_controller->panelWindows().isDetachedWindowVisible());
    QVERIFY(!m_controller->panelWindows().isPopoverShown());
    QCOMPARE(PanelHostWindow::visiblePopoverWindow(), m_controller->panelWindows().detachedWindow());
}

QTEST_MAIN(TestContextMenu)
#include "TestContextMenu.moc"
