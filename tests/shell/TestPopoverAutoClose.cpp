/*
 * Tests the popover's closing rules at two levels. rules() feeds a table of steps straight into a
 * PopoverAutoClose object, while the other tests go through a started StatusBarController and
 * watch whether its popover is shown. There, input comes as window events sent to the popover,
 * notifications posted to the shared hub, and toggles for tray clicks. Time moves only when a test
 * advances the virtual clock, so outcomes near a limit are exact and need no real waiting.
 */
#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PanelHostWindow.h"
#include "PanelWindowMarks.h"
#include "PanelWindows.h"
#include "PopoverAutoClose.h"
#include "PopoverWindow.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "TrayControllerFixture.h"
#include "VirtualClock.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

// When the popover closes by itself: on losing activation, unless auto close is off, something
// suspended it, the last suspension ended less than 0.22 s ago, or one of our dialogs took over;
// and how a tray click is read against that.
class TestPopoverAutoClose : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void rules_data();
    void rules();

    void losingActivationClosesTheShownPopover();
    void heldButtonDefersTheDecisionToItsRelease_data();
    void heldButtonDefersTheDecisionToItsRelease();
    void suspensionsArriveThroughTheHubAndEndWithAGrace();
    void colorPanelKeepsThePopoverUntilItIsOpenedAgain();
    void autoCloseOffKeepsThePopover();
    void trayClickThatTookActivationDoesNotReopen();
    void secondClickWithinTheDebounceIsIgnored();

private:
    void deactivate();
    // Delivery is synchronous: tests read the suspend count or the popover's state right after a
    // post, without running an event loop.
    void post(const char* name) { NotificationHub::shared().post(QLatin1String(name)); }

    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<BorderWorkflowModel> m_model;
    std::unique_ptr<StatusBarController> m_controller;
};

void TestPopoverAutoClose::init()
{
    // Qt Test calls init() and cleanup() around each data row as well as each plain test, but runs
    // a _data function before them, so a _data function cannot use these members.
    TrayControllerFixture::start(m_defaults, m_clock, m_model, m_controller);
}

void TestPopoverAutoClose::cleanup()
{
    TrayControllerFixture::stop(m_defaults, m_clock, m_model, m_controller);
}

void TestPopoverAutoClose::deactivate()
{
    // What the window system sends when the user clicks elsewhere.
    QEvent event(QEvent::WindowDeactivate);
    // sendEvent runs the popover's handlers before it returns, so callers can check the result on
    // the next line and the event may live on the stack.
    QCoreApplication::sendEvent(m_controller->panelWindows().popover(), &event);
}

void TestPopoverAutoClose::rules_data()
{
    // Steps: "suspend", "resume", "reset", or "wait <seconds>"; then the popover loses activation.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("autoCloseEnabled");
    QTest::addColumn<bool>("activatedOwnDialog");
    QTest::addColumn<bool>("closes");

    QTest::newRow("nothing pending: closes") << QStringList {} << true << false << true;
    QTest::newRow("auto close off: stays") << QStringList {} << false << false << false;
    QTest::newRow("activation went to our dialog: stays") << QStringList {} << true << true << false;
    QTest::newRow("suspended: stays") << QStringList {"suspend"} << true << false << false;
    // The grace is half-open: 0.21 s after the last resume is inside it, while exactly 0.22 s, in
    // the next row, is already outside.
    QTest::newRow("resumed just now: stays for the grace")
        << QStringList {"suspend", "resume", "wait 0.21"} << true << false << false;
    QTest::newRow("resumed 0.22 s ago: closes")
        << QStringList {"suspend", "resume", "wait 0.22"} << true << false << true;
    QTest::newRow("two suspensions, one resume: stays")
        << QStringList {"suspend", "suspend", "resume", "wait 1"} << true << false << false;
    // If the count could fall to -2, the suspend would leave it at -1 instead of 1, and nothing
    // would seem pending. The wait of 1 s rules out the grace as the reason for staying.
    QTest::newRow("a resume without suspension does not go below zero")
        << QStringList {"resume", "resume", "suspend", "wait 1"} << true << false << false;
    QTest::newRow("opening forgets the suspensions")
        << QStringList {"suspend", "suspend", "reset", "wait 1"} << true << false << true;
    QTest::newRow("after the grace auto close off still stays")
        << QStringList {"suspend", "resume", "wait 1"} << false << false << false;
}

void TestPopoverAutoClose::rules()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, autoCloseEnabled);
    QFETCH(bool, activatedOwnDialog);
    QFETCH(bool, closes);

    PopoverAutoClose rules;
    Clock::TimePoint now = m_clock->now();
    for (const QString& step : std::as_const(steps)) {
        // Steps act in list order; a wait moves the time seen by the steps after it. mid(5) skips
        // "wait ", so "wait 0.21" adds 0.21 s.
        if (step == QLatin1String("suspend"))
            rules.suspend();
        else if (step == QLatin1String("resume"))
            rules.resume(now);
        else if (step == QLatin1String("reset"))
            rules.reset();
        else if (step.startsWith(QLatin1String("wait ")))
            now += seconds(step.mid(5).toDouble());
    }
    QCOMPARE(rules.closesOnDeactivation(now, autoCloseEnabled, activatedOwnDialog), closes);
}

void TestPopoverAutoClose::losingActivationClosesTheShownPopover()
{
    m_controller->panelWindows().openPopover();
    QVERIFY(m_controller->panelWindows().isPopoverShown());
    QVERIFY(m_controller->panelWindows().popover()->property(PanelWindowMarks::panelWindowProperty).toBool());
    QCOMPARE(PanelHostWindow::visiblePopoverWindow(), m_controller->panelWindows().popover());
    deactivate();
    QVERIFY(!m_controller->panelWindows().isPopoverShown());
}

void TestPopoverAutoClose::heldButtonDefersTheDecisionToItsRelease_data()
{
    // A press in another application's window takes activation from the popover; the press may
    // be a click elsewhere or the start of a drag of files toward the popover.
    QTest::addColumn<bool>("releasedOverPopover");
    QTest::addColumn<bool>("suspendedWhileHeld");
    QTest::addColumn<bool>("closes");

    QTest::newRow("files dropped on the popover: stays") << true << false << false;
    QTest::newRow("click or drag ending elsewhere: closes at the release") << false << false << true;
    QTest::newRow("a dialog came up meanwhile: stays") << false << true << false;
}

void TestPopoverAutoClose::heldButtonDefersTheDecisionToItsRelease()
{
    QFETCH(bool, releasedOverPopover);
    QFETCH(bool, suspendedWhileHeld);
    QFETCH(bool, closes);

    bool held = true;
    QPoint pointer;
    // The first hook tells whether a mouse button is down, the second where the pointer is. Both
    // read the locals by reference, so changing held or pointer below takes effect at the next
    // query.
    m_controller->panelWindows().setPointerHooks({[&] { return held; }, [&] { return pointer; }});
    m_controller->panelWindows().openPopover();
    const QRect frame = m_controller->panelWindows().popover()->frameGeometry();
    // Outside the frame, so a release here counts as elsewhere. The dialog row keeps this
    // position, which shows that the suspension, not the pointer, holds the popover open.
    pointer = frame.topLeft() - QPoint(200, 200);
    m_clock->advanceSeconds(1);

    deactivate();
    QVERIFY(m_controller->panelWindows().isPopoverShown());
    // The drag lasts; the popover waits for its end.
    m_clock->advanceSeconds(3);
    QVERIFY(m_controller->panelWindows().isPopoverShown());
    QVERIFY(m_controller->panelWindows().isAwaitingReleaseAfterDeactivation());

    if (releasedOverPopover)
        pointer = frame.center();
    if (suspendedWhileHeld)
        post(Notifications::suspendPopoverAutoClose);
    // Pointer and suspension are set before the button goes up, because the decision depends on
    // their state at the release. Within 0.1 s the release must be noticed and the wait ended,
    // whichever way it went.
    held = false;
    m_clock->advanceSeconds(0.1);
    QCOMPARE(!m_controller->panelWindows().isPopoverShown(), closes);
    QVERIFY(!m_controller->panelWindows().isAwaitingReleaseAfterDeactivation());
    // Drops the lambdas, whose captured locals end with this function.
    m_controller->panelWindows().setPointerHooks({});
}

void TestPopoverAutoClose::suspensionsArriveThroughTheHubAndEndWithAGrace()
{
    m_controller->panelWindows().openPopover();
    post(Notifications::suspendPopoverAutoClose);
    post(Notifications::suspendPopoverAutoClose);
    post(Notifications::resumePopoverAutoClose);
    QCOMPARE(m_controller->panelWindows().autoCloseSuspendCount(), 1);
    QVERIFY(!m_controller->panelWindows().popoverClosesByItself());
    deactivate();
    QVERIFY(m_controller->panelWindows().isPopoverShown());

    post(Notifications::resumePopoverAutoClose);
    QCOMPARE(m_controller->panelWindows().autoCloseSuspendCount(), 0);
    // Already true, yet the deactivation 0.1 s later leaves the popover open: this query reflects
    // the suspend count and the setting, not the grace.
    QVERIFY(m_controller->panelWindows().popoverClosesByItself());
    // The click that dismissed the dialog comes within the grace.
    m_clock->advanceSeconds(0.1);
    deactivate();
    QVERIFY(m_controller->panelWindows().isPopoverShown());
    // 0.1 + 0.15 = 0.25 s since the last resume that ended a suspension, past the 0.22 s grace.
    m_clock->advanceSeconds(0.15);
    deactivate();
    QVERIFY(!m_controller->panelWindows().isPopoverShown());

    // More resumes than suspensions never make the count negative.
    post(Notifications::resumePopoverAutoClose);
    QCOMPARE(m_controller->panelWindows().autoCloseSuspendCount(), 0);
}

void TestPopoverAutoClose::colorPanelKeepsThePopoverUntilItIsOpenedAgain()
{
    m_controller->panelWindows().openPopover();
    post(Notifications::colorPanelDidOpen);
    m_clock->advanceSeconds(5);
    deactivate();
    QVERIFY(m_controller->panelWindows().isPopoverShown());

    m_controller->panelWindows().closePopover();
    m_controller->panelWindows().openPopover();
    // Opening set the count back to 0. The clock has not moved since, yet the next deactivation
    // closes, so this reset leaves no grace behind as a resume would.
    QCOMPARE(m_controller->panelWindows().autoCloseSuspendCount(), 0);
    deactivate();
    QVERIFY(!m_controller->panelWindows().isPopoverShown());
}

void TestPopoverAutoClose::autoCloseOffKeepsThePopover()
{
    m_model->settings().setAutoCloseEnabled(false);
    m_controller->panelWindows().openPopover();
    QVERIFY(!m_controller->panelWindows().popoverClosesByItself());
    deactivate();
    QVERIFY(m_controller->panelWindows().isPopoverShown());
    // A request still closes it.
    post(Notifications::requestClosePopover);
    QVERIFY(!m_controller->panelWindows().isPopoverShown());
}

void TestPopoverAutoClose::trayClickThatTookActivationDoesNotReopen()
{
    m_controller->panelWindows().openPopover();
    m_clock->advanceSeconds(1);
    // The press on the icon deactivates the popover first; its click arrives a moment later.
    deactivate();
    QVERIFY(!m_controller->panelWindows().isPopoverShown());
    m_clock->advanceSeconds(0.05);
    // Only 0.05 s after the deactivation closed it, this toggle belongs to the same click. Judged
    // by visibility alone it would find the popover hidden and open it again.
    m_controller->panelWindows().togglePopover();
    QVERIFY(!m_controller->panelWindows().isPopoverShown());

    // A later click opens it again.
    m_clock->advanceSeconds(1);
    m_controller->panelWindows().togglePopover();
    QVERIFY(m_controller->panelWindows().isPopoverShown());
}

void TestPopoverAutoClose::secondClickWithinTheDebounceIsIgnored()
{
    m_controller->panelWindows().togglePopover();
    QVERIFY(m_controller->panelWindows().isPopoverShown());
    m_clock->advanceSeconds(0.1);
    m_controller->panelWindows().togglePopover();
    QVERIFY(m_controller->panelWindows().isPopoverShown());
    m_clock->advanceSeconds(0.1);
    // 0.2 s after the accepted toggle, but 0.1 s after the ignored one. It closes, so the debounce
    // runs from the accepted toggle; if an ignored one restarted it, this one would be ignored
    // too.
    m_controller->panelWindows().togglePopover();
    QVERIFY(!m_controller->panelWindows().isPopoverShown());
}

QTEST_MAIN(TestPopoverAutoClose)
#include "TestPopoverAutoClose.moc"
