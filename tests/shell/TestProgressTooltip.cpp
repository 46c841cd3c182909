/*
 * Drives a tray controller through recording hooks and a virtual clock, and checks the texts it
 * sends to the tooltip and the moments at which it lets go of preview images. init() pins the
 * language and builds the model; makeController() then connects a controller whose hooks append to
 * m_tooltips and read the two visibility flags. Runs start held, so a test can move time before it
 * lets a chosen number of images through. Estimates and trim deadlines thus follow from the
 * clock's steps, while the real-time waits only give the batch work room to finish.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ShellTestSupport.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "TrayProgress.h"
#include "VipsRuntime.h"
#include "VirtualClock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

// The tray tooltip's counts and time left, and the release of idle memory once nothing is shown.
class TestProgressTooltip : public QObject, public ShellTestSupport
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void formatDuration_data();
    void formatDuration();
    void estimatedRemaining_data();
    void estimatedRemaining();
    void noEstimateBeforeTheRunStarted();

    void atRestShowsTheTotal();
    void followsTheLanguage();
    void followsTheRunAndEndsOnTheNewTotal();
    void statusMessageJoinsTheTotal_data();
    void statusMessageJoinsTheTotal();

    void idleTrimAfterTwelveSeconds_data();
    void idleTrimAfterTwelveSeconds();
    void closingAPanelReplacesThePendingTrim();
    void processingCancelsTheTrimAndItsEndArmsIt();

private:
    // Kept apart from init() so that a test can set the stored total or the window mode before the
    // controller first reads them.
    void makeController();

    // Texts passed to the tooltip hook, oldest first. Tests compare the last one, so extra updates
    // in between do no harm, but makeController() has to run before last() has anything to return.
    QStringList m_tooltips;
    // The hooks read both flags when they are called, so a test can change them midway, as if a
    // panel had opened or closed.
    bool m_popoverShown = false;
    bool m_detachedVisible = false;
};

void TestProgressTooltip::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so none of them runs without the image
    // library.
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestProgressTooltip::init()
{
    m_defaults = std::make_unique<TestDefaults>();
    // The expected tooltips are written in English, so the language must not depend on the machine
    // that runs the test.
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-GB")});
    m_clock = std::make_unique<VirtualClock>();
    makeHeldModel();
    m_tooltips.clear();
    m_popoverShown = false;
    m_detachedVisible = false;
}

void TestProgressTooltip::cleanup()
{
    // Takes things down in the reverse order of init(), so the model goes while the clock and the
    // settings it was built on still exist.
    tearDownHeldModel();
    m_clock.reset();
    L10n::setSystemPreferredLanguages(std::nullopt);
    m_defaults.reset();
}

void TestProgressTooltip::makeController()
{
    TrayProgress::ProgressHooks hooks;
    hooks.setStatusIcon = [](const QIcon&) {};
    hooks.setStatusToolTip = [this](const QString& text) { m_tooltips.append(text); };
    hooks.isPopoverShown = [this] { return m_popoverShown; };
    hooks.isDetachedWindowVisible = [this] { return m_detachedVisible; };
    connectController(hooks);
    // Without a tray here the controller says so in the status, which the tooltip would carry.
    m_model->setStatusText(L10n::t(L10nKey::statusReady));
}

void TestProgressTooltip::formatDuration_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative is nothing") << -3.0 << "0s";
    QTest::newRow("zero") << 0.0 << "0s";
    QTest::newRow("seconds") << 45.0 << "45s";
    QTest::newRow("just under a minute rounds down") << 59.4 << "59s";
    // The value is rounded to whole seconds before it is split: 59.5 becomes 60, which is one
    // minute and 00 seconds, not 60s.
    QTest::newRow("a half rounds up to the minute") << 59.5 << "1m 00s";
    QTest::newRow("minutes pad the seconds") << 125.0 << "2m 05s";
    QTest::newRow("last second before the hour") << 3599.0 << "59m 59s";
    QTest::newRow("an hour") << 3600.0 << "1h 00m";
    // 3809 seconds are one hour, three minutes and 29 seconds; the 29 are cut off, not rounded
    // into the minutes.
    QTest::newRow("hours pad the minutes and drop the seconds") << 3809.0 << "1h 03m";
    // 90000 / 3600 is 25, and there is no larger unit to carry into.
    QTest::newRow("more than a day stays in hours") << 90000.0 << "25h 00m";
    QTest::newRow("not a number is nothing") << std::numeric_limits<double>::quiet_NaN() << "0s";
    QTest::newRow("infinity is nothing") << std::numeric_limits<double>::infinity() << "0s";
}

void TestProgressTooltip::formatDuration()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(TrayProgress::formatDuration(seconds), text);
}

void TestProgressTooltip::estimatedRemaining_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<QString>("text"); // empty: no estimate
    // Time per finished file times the files left: 10 s / 2 files is 5 s, and 8 files are left, so
    // 40 s.
    QTest::newRow("pace of the files so far") << 2 << 10 << 10.0 << "40s";
    QTest::newRow("minutes") << 1 << 3 << 61.0 << "2m 02s";
    QTest::newRow("nothing done yet") << 0 << 10 << 10.0 << "";
    // The formula would give about 1 s here, but a single remaining file gets no estimate.
    QTest::newRow("only one file left") << 9 << 10 << 10.0 << "";
    QTest::newRow("all done") << 10 << 10 << 10.0 << "";
    QTest::newRow("more done than the total") << 11 << 10 << 10.0 << "";
    // The limit itself still counts as too early; 0.3 s is enough, and 0.3 / 5 * 5 then rounds
    // down to 0s, which is an estimate and not the absence of one.
    QTest::newRow("a quarter second is too early") << 5 << 10 << 0.25 << "";
    QTest::newRow("just after a quarter second") << 5 << 10 << 0.3 << "0s";
}

void TestProgressTooltip::estimatedRemaining()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(double, elapsed);
    QFETCH(QString, text);
    makeController();
    // Starting the spinner marks the moment from which the elapsed time is measured, so the clock
    // may move only after it.
    m_controller->progress().startSpinner();
    m_clock->advanceSeconds(elapsed);
    // A missing estimate becomes an empty string, so one text column can describe both outcomes.
    QCOMPARE(m_controller->progress().estimatedRemainingText(done, total).value_or(QString()), text);
    m_controller->progress().stopSpinner();
}

void TestProgressTooltip::noEstimateBeforeTheRunStarted()
{
    makeController();
    // With a known start these numbers would give 30 / 2 * 8, or two minutes, so the missing start
    // alone accounts for the empty answer.
    m_clock->advanceSeconds(30);
    QCOMPARE(m_controller->progress().estimatedRemainingText(2, 10), std::nullopt);
}

void TestProgressTooltip::atRestShowsTheTotal()
{
    // Counted before the controller exists, so the first comparison covers the initial read and
    // the second one the update on a change.
    m_model->settings().incrementTotalProcessed(41);
    makeController();
    QCOMPARE(m_tooltips.last(), QStringLiteral("Tessaline – images bordered: 41"));
    m_model->settings().incrementTotalProcessed(1);
    QCOMPARE(m_tooltips.last(), QStringLiteral("Tessaline – images bordered: 42"));
}

void TestProgressTooltip::followsTheLanguage()
{
    makeController();
    m_model->settings().setPreferredLanguageCode(QStringLiteral("de"));
    QCOMPARE(m_tooltips.last(), QStringLiteral("Tessaline – gerahmte Bilder: 0"));
    m_model->settings().setPreferredLanguageCode(QStringLiteral("en"));
    QCOMPARE(m_tooltips.last(), QStringLiteral("Tessaline – images bordered: 0"));
}

void TestProgressTooltip::followsTheRunAndEndsOnTheNewTotal()
{
    makeController();
    startHeldRun(4);
    QCOMPARE(m_tooltips.last(), QStringLiteral("Tessaline – processing 0 of 4"));

    // Two seconds for the first file: three more take about six.
    m_clock->advanceSeconds(2);
    m_held->letThrough(1);
    // The worker finishes in real time while the virtual clock stands still, so a slow machine
    // cannot change the estimate compared next.
    QTRY_COMPARE_WITH_TIMEOUT(m_model->batchQueue().processingDone(), 1, runTimeout);
    QCOMPARE(m_tooltips.last(), QStringLiteral("Tessaline – processing 1 of 4, about 6s left"));

    // With one file left there is no pace to speak of.
    m_held->letThrough(2);
    QTRY_COMPARE_WITH_TIMEOUT(m_model->batchQueue().processingDone(), 3, runTimeout);
    QCOMPARE(m_tooltips.last(), QStringLiteral("Tessaline – processing 3 of 4"));

    m_held->letThrough(1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), runTimeout);
    // The run's last word stays under the total.
    QTRY_COMPARE_WITH_TIMEOUT(m_tooltips.last(),
        QStringLiteral("Tessaline – images bordered: 4\n") + L10n::tf(L10nKey::statusFinishedFmt, 4),
        runTimeout);
}

void TestProgressTooltip::statusMessageJoinsTheTotal_data()
{
    // Qt Test calls a data function before init(), so the language is not pinned yet. That does no
    // harm: the test sets each text as it stands and expects the same text back.
    QTest::addColumn<QString>("status");
    QTest::newRow("no supported images") << L10n::t(L10nKey::statusNoSupportedImages);
    QTest::newRow("a name that is not valid UTF-8")
        << L10n::tf(L10nKey::statusUnreadableNamesFmt, 1, QStringLiteral("caf\uFFFD.jpg"));
    QTest::newRow("files that are not images")
        << L10n::tf(L10nKey::statusNotImagesFmt, 2, QStringLiteral("empty.jpg, notes.heic"));
    QTest::newRow("could not save, with the reason")
        << L10n::tf(L10nKey::errEncodeFailedReasonFmt, "a.jpg", "No space left on device");
    QTest::newRow("copied to the clipboard") << L10n::t(L10nKey::statusCopiedToClipboard);
    QTest::newRow("launch at login failed")
        << L10n::tf(L10nKey::statusAutostartChangeFailedFmt, "no autostart folder");
}

void TestProgressTooltip::statusMessageJoinsTheTotal()
{
    QFETCH(QString, status);
    makeController();
    m_model->setStatusText(status);
    QCOMPARE(m_tooltips.last(), QStringLiteral("Tessaline – images bordered: 0\n") + status);
    // The ready status adds no second line, so returning to it has to remove the message and its
    // line break.
    m_model->setStatusText(L10n::t(L10nKey::statusReady));
    QCOMPARE(m_tooltips.last(), QStringLiteral("Tessaline – images bordered: 0"));
}

void TestProgressTooltip::idleTrimAfterTwelveSeconds_data()
{
    // The at-rest columns hold while the run ends and the trim is armed, the later ones when it
    // comes due. What was shown at rest decides whether the preview may be dropped; what is shown
    // later decides whether anything is released.
    QTest::addColumn<bool>("detachedMode");
    QTest::addColumn<bool>("popoverAtRest");
    QTest::addColumn<bool>("detachedAtRest");
    QTest::addColumn<bool>("popoverLater");
    QTest::addColumn<bool>("detachedLater");
    QTest::addColumn<QString>("expected"); // "drop", "keep" or "none"
    QTest::newRow("nothing shown drops the preview") << false << false << false << false << false << "drop";
    QTest::newRow("popover still shown leaves everything")
        << false << true << false << true << false << "none";
    // The popover was up when the trim was armed, so closing it before the deadline allows the
    // release but no longer the drop.
    QTest::newRow("popover closed meanwhile keeps the preview")
        << false << true << false << false << false << "keep";
    QTest::newRow("detached window shown keeps the preview")
        << false << false << true << false << false << "keep";
    QTest::newRow("detached window still shown leaves everything")
        << true << false << true << false << true << "none";
    // The popover is up at the deadline, but in detached mode that does not hold the trim back.
    QTest::newRow("popover does not count in detached mode")
        << true << false << false << true << false << "drop";
}

void TestProgressTooltip::idleTrimAfterTwelveSeconds()
{
    QFETCH(bool, detachedMode);
    QFETCH(bool, popoverAtRest);
    QFETCH(bool, detachedAtRest);
    QFETCH(bool, popoverLater);
    QFETCH(bool, detachedLater);
    QFETCH(QString, expected);

    m_model->settings().setDetachedWindowMode(detachedMode);
    makeController();
    startHeldRun(1);
    // Set before the last image is let through, because the end of the run arms the trim and looks
    // at what is shown then.
    m_popoverShown = popoverAtRest;
    m_detachedVisible = detachedAtRest;
    m_held->letThrough(1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), runTimeout);
    QVERIFY(m_controller->progress().hasPendingIdleTrim());
    // Created after the run, so signals from the processing itself are not counted.
    QSignalSpy released(&m_model->livePreview(), &LivePreview::previewOriginalImageChanged);
    QSignalSpy dropped(&m_model->livePreview(), &LivePreview::previewBorderedImageChanged);
    m_popoverShown = popoverLater;
    m_detachedVisible = detachedLater;

    m_clock->advanceSeconds(11.9);
    QCOMPARE(released.size(), 0);
    m_clock->advanceSeconds(0.1);
    QVERIFY(!m_controller->progress().hasPendingIdleTrim());
    // The two signals tell the outcomes apart: "drop" sends both, "keep" just the change of the
    // original image, and "none" neither.
    QCOMPARE(!released.isEmpty(), expected != QLatin1String("none"));
    QCOMPARE(!dropped.isEmpty(), expected == QLatin1String("drop"));
}

void TestProgressTooltip::closingAPanelReplacesThePendingTrim()
{
    QSignalSpy released(&m_model->livePreview(), &LivePreview::previewOriginalImageChanged);
    QSignalSpy dropped(&m_model->livePreview(), &LivePreview::previewBorderedImageChanged);
    makeController(); // at rest: arms a trim that would drop the preview at 12 s
    QVERIFY(m_controller->progress().hasPendingIdleTrim());
    m_clock->advanceSeconds(6);
    // Replaces the first trim and starts the twelve seconds anew, moving the deadline from 12 s to
    // 18 s; false asks for the preview to be kept.
    m_controller->progress().scheduleIdleTrim(false);
    // Now at 12.5 s, past the first deadline, so a release here would mean that the old trim was
    // still running.
    m_clock->advanceSeconds(6.5);
    QCOMPARE(released.size(), 0);
    m_clock->advanceSeconds(5.5);
    QVERIFY(!released.isEmpty());
    QVERIFY(dropped.isEmpty());
}

void TestProgressTooltip::processingCancelsTheTrimAndItsEndArmsIt()
{
    QSignalSpy released(&m_model->livePreview(), &LivePreview::previewOriginalImageChanged);
    QSignalSpy dropped(&m_model->livePreview(), &LivePreview::previewBorderedImageChanged);
    makeController();
    startHeldRun(1);
    // Making the controller at rest had armed a trim, and the start of the run has to cancel it.
    QVERIFY(!m_controller->progress().hasPendingIdleTrim());
    // Asked for while processing: nothing is armed.
    m_controller->progress().scheduleIdleTrim(true);
    QVERIFY(!m_controller->progress().hasPendingIdleTrim());
    // Passes the twelve seconds of both the cancelled trim and the refused request.
    m_clock->advanceSeconds(13);
    QCOMPARE(released.size(), 0);

    m_held->letThrough(1);
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), runTimeout);
    QVERIFY(m_controller->progress().hasPendingIdleTrim());
    // Forgets signals sent while the run was ending, so what is counted below comes from the trim.
    released.clear();
    dropped.clear();
    m_clock->advanceSeconds(12);
    QVERIFY(!released.isEmpty());
    QVERIFY(!dropped.isEmpty());
}

QTEST_MAIN(TestProgressTooltip)
#include "TestProgressTooltip.moc"
