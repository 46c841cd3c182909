/*
 * Drives the shortcut sheet inside a real MenuContentView built on the fixture's model. Opening
 * and closing are checked on three sides that have to agree: the flag in PanelState, its
 * presentation, and the visibility of the overlay widget. Requests from outside the panel go
 * through the shared NotificationHub, and the print delay runs on the fixture's clock, which moves
 * only when a test advances it. Printing ties these together: the click closes the sheet and asks
 * for the panel to close, and the dialog follows after the delay.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "FooterBar.h"
#include "L10n.h"
#include "MenuContentView.h"
#include "ModelTestFixture.h"
#include "NotificationHub.h"
#include "NotificationLog.h"
#include "NotificationNames.h"
#include "PanelState.h"
#include "ShortcutCheatSheetGrid.h"
#include "ShortcutCheatSheetGroupCard.h"
#include "ShortcutCheatSheetOverlayView.h"
#include "ShortcutCheatSheetPrinter.h"
#include "ShortcutCheatSheetWorkspace.h"
#include "ShortcutSheetToolbarButton.h"

#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using Flag = PanelState::Flag;

// The shortcut sheet in the main panel: the footer's button and the tray's request open it, Close,
// the Esc request and the panel going close it, and Print closes the panel before it prints.
class TestShortcutCheatSheetInPanel : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Off for the whole run, because the tests check visibility straight after a click and wait
    // for no transition.
    void initTestCase() { Animations::setEnabled(false); }
    void init()
    {
        setUpModelTest();
        makePixelModel();
    }
    // A test's panel is a local variable, so it is already destroyed when this takes down the
    // fixture whose model it was built on.
    void cleanup()
    {
        L10n::setManualLanguageCode(std::nullopt);
        tearDownModelTest();
    }

    void theFootersButtonAndTheRequestOpenIt_data();
    void theFootersButtonAndTheRequestOpenIt();
    void closeAndTheEscRequestCloseIt_data();
    void closeAndTheEscRequestCloseIt();
    void thePanelGoingTakesTheSheetWithIt();
    void printingClosesThePanelAndPrintsAfterIt();
    void theSheetCoversThePanelInItsLanguageAndAppearance();
    void tabGoesRoundTheSheetOnly_data();
    void tabGoesRoundTheSheetOnly();

private:
    std::unique_ptr<MenuContentView> shownPanel();
    static ShortcutCheatSheetOverlayView* overlayOf(MenuContentView& panel);
};

// The caller owns the panel, which is already shown when it is returned.
std::unique_ptr<MenuContentView> TestShortcutCheatSheetInPanel::shownPanel()
{
    auto panel = std::make_unique<MenuContentView>(*m_model, false);
    // The width is the panel's own, while the height of 640 is chosen for the tests.
    panel->resize(MenuContentView::panelWidth, 640);
    panel->show();
    return panel;
}

// Searches by type at any depth and gives null if there is none. A new panel already has its
// overlay, only hidden, so this works before the sheet was ever opened.
ShortcutCheatSheetOverlayView* TestShortcutCheatSheetInPanel::overlayOf(MenuContentView& panel)
{
    return panel.findChild<ShortcutCheatSheetOverlayView*>();
}

void TestShortcutCheatSheetInPanel::theFootersButtonAndTheRequestOpenIt_data()
{
    QTest::addColumn<bool>("fromTheTray");
    QTest::newRow("the footer's button") << false;
    QTest::newRow("the tray menu's request") << true;
}

void TestShortcutCheatSheetInPanel::theFootersButtonAndTheRequestOpenIt()
{
    QFETCH(bool, fromTheTray);
    auto panel = shownPanel();
    PanelState& state = panel->panelState();
    // A dropdown and the crop editor are opened first, so that the checks at the end show that the
    // sheet closed them and not that they were never open.
    state.setOpenDropdown(PanelState::Dropdown::format);
    state.setFlag(Flag::isPreviewCropEditorVisible, true);
    ShortcutCheatSheetOverlayView* overlay = overlayOf(*panel);
    QVERIFY(overlay);
    QVERIFY(!overlay->isVisible());

    // Both ways must lead to the same state. The request and the click take effect within the
    // call, so the checks follow without running the event loop.
    if (fromTheTray)
        NotificationHub::shared().post(QString::fromLatin1(Notifications::requestOpenShortcutCheatSheet));
    else
        QTest::mouseClick(panel->footerBar()->shortcutSheetButton(), Qt::LeftButton);

    QVERIFY(state.flag(Flag::isShortcutCheatSheetVisible));
    QVERIFY(panel->panelState().presentation().shortcutCheatSheetPresented());
    QVERIFY(overlay->isVisible());
    // geometry() is relative to the parent, so being equal to rect() means starting at (0, 0) and
    // having the panel's full size.
    QCOMPARE(overlay->geometry(), panel->rect());
    // It opens in place of the dropdown and the crop, and the sections under it take no input.
    QVERIFY(!state.isAnyCompactPopoverOpen());
    QVERIFY(!state.flag(Flag::isPreviewCropEditorVisible));
    QVERIFY(!panel->sections()->isEnabled());
}

void TestShortcutCheatSheetInPanel::closeAndTheEscRequestCloseIt_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("its close button") << false;
    QTest::newRow("the request the tray posts on Esc") << true;
}

void TestShortcutCheatSheetInPanel::closeAndTheEscRequestCloseIt()
{
    QFETCH(bool, byEsc);
    auto panel = shownPanel();
    // Opened by a direct call, since the ways a user opens it have a test of their own.
    panel->presentShortcutCheatSheet();
    ShortcutCheatSheetOverlayView* overlay = overlayOf(*panel);
    QVERIFY(overlay->isVisible());

    // No key is pressed here: the posted request is what reaches the panel when Esc is handled
    // elsewhere.
    if (byEsc)
        NotificationHub::shared().post(QString::fromLatin1(Notifications::requestCloseShortcutCheatSheet));
    else
        QTest::mouseClick(overlay->closeButton(), Qt::LeftButton);

    QVERIFY(!panel->panelState().flag(Flag::isShortcutCheatSheetVisible));
    QVERIFY(!panel->panelState().presentation().shortcutCheatSheetPresented());
    QVERIFY(!overlay->isVisible());
    // The sections are disabled while the sheet is open; if closing did not enable them again, the
    // panel would take no more input.
    QVERIFY(panel->sections()->isEnabled());
}

void TestShortcutCheatSheetInPanel::thePanelGoingTakesTheSheetWithIt()
{
    auto panel = shownPanel();
    panel->presentShortcutCheatSheet();
    // Hiding alone has to clear the state, with no close request. A flag left set would bring the
    // sheet back with the next show().
    panel->hide();
    QVERIFY(!panel->panelState().flag(Flag::isShortcutCheatSheetVisible));
    QVERIFY(!panel->panelState().presentation().shortcutCheatSheetPresented());
    panel->show();
    QVERIFY(!overlayOf(*panel)->isVisible());
}

void TestShortcutCheatSheetInPanel::printingClosesThePanelAndPrintsAfterIt()
{
    auto panel = shownPanel();
    // The tray controller's part: the request closes the popover.
    MenuContentView* shown = panel.get();
    NotificationHub::shared().subscribe(
        QString::fromLatin1(Notifications::requestClosePopover), this, [shown](auto&) { shown->hide(); });
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    ShortcutCheatSheetWorkspace* workspace = panel->findChild<ShortcutCheatSheetWorkspace*>();
    QVERIFY(workspace);
    bool panelWasGone = false;
    // Takes the place of the real dialog, which would wait for a user. It notes whether the panel
    // is hidden at the moment the dialog would open, as a check after the print could not tell the
    // order. Returning true accepts the job.
    workspace->printer().setPrintDialogRunner([&](QPrinter& printer) {
        panelWasGone = !shown->isVisible();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });

    panel->presentShortcutCheatSheet();
    QTest::mouseClick(overlayOf(*panel)->printButton(), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QVERIFY(!panel->panelState().presentation().shortcutCheatSheetPresented());
    // Nothing is written yet, because the job waits for the delay and the clock has not moved.
    QVERIFY(!QFile::exists(path));
    // Advancing by exactly the delay is enough to run the job, within this call.
    m_clock.advanceSeconds(ShortcutCheatSheetPrinter::printDelaySeconds);
    QVERIFY(panelWasGone);
    QVERIFY(QFile::exists(path));
    // Shown again, the panel has no sheet over it.
    panel->show();
    QVERIFY(!overlayOf(*panel)->isVisible());
}

void TestShortcutCheatSheetInPanel::theSheetCoversThePanelInItsLanguageAndAppearance()
{
    L10n::setManualLanguageCode(QStringLiteral("de"));
    // Language and appearance are both set before the panel exists, so the first checks cover what
    // it starts with and the later ones what it picks up while open.
    m_model->settings().setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    auto panel = shownPanel();
    panel->presentShortcutCheatSheet();
    ShortcutCheatSheetOverlayView* overlay = overlayOf(*panel);
    QCOMPARE(overlay->colorScheme(), ColorScheme::dark);
    QCOMPARE(overlay->grid()->cards().at(1)->titleLabel()->text(), QStringLiteral("Live-Steuerung"));

    // A language chosen while it shows re-words it, and a new appearance recolours it.
    L10n::setManualLanguageCode(QStringLiteral("en"));
    // Read again through the grid instead of from a kept pointer, which stays right even if new
    // words mean new cards.
    QCOMPARE(overlay->grid()->cards().at(1)->titleLabel()->text(), QStringLiteral("Live Controls"));
    QCOMPARE(overlay->closeButton()->text(), QStringLiteral("Close"));
    m_model->settings().setInterfaceAppearanceMode(InterfaceAppearanceMode::light);
    QCOMPARE(overlay->colorScheme(), ColorScheme::light);
}

void TestShortcutCheatSheetInPanel::tabGoesRoundTheSheetOnly_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

void TestShortcutCheatSheetInPanel::tabGoesRoundTheSheetOnly()
{
    QFETCH(bool, backwards);
    auto panel = shownPanel();
    panel->activateWindow();
    // Key presses and QApplication::focusWidget() depend on an active window, so the test cannot
    // go on before the panel is one.
    QVERIFY(QTest::qWaitForWindowActive(panel.get()));
    panel->presentShortcutCheatSheet();
    ShortcutCheatSheetOverlayView* overlay = overlayOf(*panel);
    // Opening has moved the focus into the card; the first key press below starts from there.
    QVERIFY(overlay->card()->isAncestorOf(QApplication::focusWidget()));

    // Three stops: Print and Close in the header, the scrolling groups below them.
    QList<QWidget*> reached;
    // Six presses make two rounds of the three stops. The second round shows that the order wraps
    // instead of ending at the last stop.
    for (int press = 0; press < 6; ++press) {
        // Shift+Tab arrives in Qt as a key of its own, Key_Backtab.
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // Tested after each press, so the message names the first one that left the sheet. With no
        // widget focused at all the pointer is null, and the class name is left empty.
        QVERIFY2(focused && overlay->card()->isAncestorOf(focused),
            qPrintable(
                QStringLiteral("press %1 left the sheet for %2")
                    .arg(press)
                    .arg(focused ? QString::fromLatin1(focused->metaObject()->className()) : QString())));
        reached << focused;
    }
    // It opens on the groups, which come last.
    const QList<QWidget*> forward {overlay->printButton(), overlay->closeButton(), overlay->scrollArea()};
    // Backwards from the groups comes Close, then Print, then the groups again by wrapping round.
    const QList<QWidget*> backward {overlay->closeButton(), overlay->printButton(), overlay->scrollArea()};
    QCOMPARE(reached, (backwards ? backward : forward) + (backwards ? backward : forward));
}

QTEST_MAIN(TestShortcutCheatSheetInPanel)
#include "TestShortcutCheatSheetInPanel.moc"
