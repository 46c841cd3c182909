#include "BorderWorkflowModel.h"
#include "LivePreview.h"
#include "PanelWindows.h"
#include "PopoverWindow.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "TrayControllerFixture.h"
#include "TrayIcon.h"
#include "TrayProgress.h"
#include "VirtualClock.h"

#include <QCursor>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

// How the controller ties its parts together: a press on the tray icon places the popover and a
// click toggles it, and a panel on screen holds back the idle memory trim that its closing arms
// again, keeping the framed preview.
class TestStatusBarController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void trayIconPressesPlaceAndToggleThePopover_data();
    void trayIconPressesPlaceAndToggleThePopover();
    void aShownPanelHoldsTheIdleTrimAndItsClosingArmsOne_data();
    void aShownPanelHoldsTheIdleTrimAndItsClosingArmsOne();

private:
    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<BorderWorkflowModel> m_model;
    std::unique_ptr<StatusBarController> m_controller;
};

void TestStatusBarController::init()
{
    TrayControllerFixture::start(m_defaults, m_clock, m_model, m_controller);
}

void TestStatusBarController::cleanup()
{
    TrayControllerFixture::stop(m_defaults, m_clock, m_model, m_controller);
}

void TestStatusBarController::trayIconPressesPlaceAndToggleThePopover_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a click places it at the pointer and opens it")
        << QSystemTrayIcon::Trigger << true << true;
    QTest::newRow("the menu's button places it and leaves it closed")
        << QSystemTrayIcon::Context << true << false;
    QTest::newRow("a double click is its two clicks already")
        << QSystemTrayIcon::DoubleClick << false << false;
    QTest::newRow("the middle button does nothing") << QSystemTrayIcon::MiddleClick << false << false;
}

void TestStatusBarController::trayIconPressesPlaceAndToggleThePopover()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(bool, placed);
    QFETCH(bool, shown);

    QSystemTrayIcon* statusItem = m_controller->trayIcon().statusItem();
    QVERIFY(statusItem);
    PopoverWindow* popover = m_controller->panelWindows().popover();
    QVERIFY(!popover->anchor().clickPoint);

    Q_EMIT statusItem->activated(reason);
    QCOMPARE(popover->anchor().clickPoint.has_value(), placed);
    if (placed)
        QCOMPARE(*popover->anchor().clickPoint, QCursor::pos());
    QCOMPARE(m_controller->panelWindows().isPopoverShown(), shown);

    if (shown) {
        // The next click, past the debounce, closes it again.
        m_clock->advanceSeconds(1);
        Q_EMIT statusItem->activated(reason);
        QVERIFY(!m_controller->panelWindows().isPopoverShown());
    }
}

void TestStatusBarController::aShownPanelHoldsTheIdleTrimAndItsClosingArmsOne_data()
{
    QTest::addColumn<bool>("detached");
    QTest::newRow("the popover") << false;
    QTest::newRow("the detached window") << true;
}

void TestStatusBarController::aShownPanelHoldsTheIdleTrimAndItsClosingArmsOne()
{
    QFETCH(bool, detached);
    PanelWindows& windows = m_controller->panelWindows();
    TrayProgress& progress = m_controller->progress();
    // At rest from the start: a trim is armed that would drop the preview too.
    QVERIFY(progress.hasPendingIdleTrim());

    if (detached)
        windows.openDetachedWindow();
    else
        windows.openPopover();
    QVERIFY(!progress.hasPendingIdleTrim());
    m_clock->advanceSeconds(13);

    QSignalSpy released(&m_model->livePreview(), &LivePreview::previewOriginalImageChanged);
    QSignalSpy dropped(&m_model->livePreview(), &LivePreview::previewBorderedImageChanged);
    if (detached)
        windows.closeDetachedWindow();
    else
        windows.closePopover();
    QVERIFY(progress.hasPendingIdleTrim());
    m_clock->advanceSeconds(12);
    QVERIFY(!released.isEmpty());
    // The framed preview is what the panel shows first when it opens again.
    QVERIFY(dropped.isEmpty());
}

QTEST_MAIN(TestStatusBarController)
#include "TestStatusBarController.moc"
