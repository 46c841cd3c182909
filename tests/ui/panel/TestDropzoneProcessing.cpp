/*
 * Drives the batch queue, the feedback object and the progress card against a virtual clock, so a
 * delay is crossed by an exact step instead of a real wait. Two data-driven tests check the
 * duration and estimate text as plain functions. The others build a model and a PanelState, whose
 * flags the feedback object sets and the card follows. A RenderGate holds files in rendering until
 * open() is called, which keeps a run going while a test looks at it; such a test opens the gate
 * and waits for the run to end before its locals go away.
 */
#include "Animations.h"
#include "BatchQueue.h"
#include "BatchTestFixture.h"
#include "DropHintText.h"
#include "DropzoneProcessingFeedback.h"
#include "DropzoneProcessingOverlay.h"
#include "ImmediateDropzone.h"
#include "L10n.h"
#include "PanelState.h"
#include "ProcessingEstimate.h"
#include "RenderGate.h"
#include "VirtualClock.h"

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <chrono>

using Flag = PanelState::Flag;
using Trigger = BatchQueue::InputProcessingTrigger;

// The progress card over the immediate drop zone: when it shows, what it reads while a batch runs,
// its stop button, and the green flash for a run that a drop on the zone started.
class TestDropzoneProcessing : public QObject, private BatchTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // With animations off, visibility and opacity settle at once, so a test can check them right
    // after a flag changes, as the one comparing cardOpacity() with 1.0 does.
    void initTestCase() { Animations::setEnabled(false); }
    void init() { setUpBatchTest(); }
    void cleanup() { tearDownBatchTest(); }

    void formatsDurations_data();
    void formatsDurations();
    void estimatesOnlyWithAPace_data();
    void estimatesOnlyWithAPace();

    void theCardShowsOnlyAfterTheDelay();
    void aQuickRunNeverShowsTheCard();
    void everyStartRestartsTheDelay();
    void theCardReadsTheRunAndStopsIt();
    void theZoneTextDoesNotShowThroughTheCard();
    void aDropFromIdleFlashesOnceItCompletes();
    void aDropThatJoinsTheQueueArmsNothing();
    void anEmptyDropArmsNothing();

private:
    QList<QUrl> photos(int count);
    static QMimeData* dropOf(const QList<QUrl>& urls);
    // A run started elsewhere (the tray icon) whose files wait at the gate.
    static bool startHeldRun(BorderWorkflowModel& model, RenderGate& gate, const QList<QUrl>& files);

    // Qt Test runs all the test functions on one object and nothing here rewinds the clock, so
    // tests advance by relative steps and don't rely on absolute times.
    VirtualClock m_clock;
};

void TestDropzoneProcessing::formatsDurations_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << 0.0 << "0s";
    QTest::newRow("under a half second") << 0.4 << "0s";
    QTest::newRow("seconds") << 12.0 << "12s";
    // Rounding has to come before the choice of unit: 59.5 becomes 60 and reads 1m 00s, where
    // choosing the unit first would give 60s.
    QTest::newRow("a half rounds up into minutes") << 59.5 << "1m 00s";
    QTest::newRow("minutes and seconds") << 65.0 << "1m 05s";
    // The same order one unit up: 3599.6 becomes 3600, a full hour, and not 60m 00s.
    QTest::newRow("rounds up into hours") << 3599.6 << "1h 00m";
    // 7325 is two hours, two minutes and five seconds; the five are cut off.
    QTest::newRow("hours drop the seconds") << 7325.0 << "2h 02m";
}

void TestDropzoneProcessing::formatsDurations()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(ProcessingEstimate::formatEtaDuration(seconds), text);
}

void TestDropzoneProcessing::estimatesOnlyWithAPace_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("elapsed"); // negative: no start time
    QTest::addColumn<QString>("text"); // empty: no estimate
    // The pace is 8 / 4 = 2 s a file, and six files left make 12 s.
    QTest::newRow("four of ten after eight seconds") << 4 << 10 << 8.0 << "12s";
    QTest::newRow("no file finished yet") << 0 << 10 << 8.0 << "";
    // A pace exists here, about 0.9 s a file, but a single remaining file gets no estimate.
    QTest::newRow("one file left") << 9 << 10 << 8.0 << "";
    QTest::newRow("two files left") << 8 << 10 << 8.0 << "2s";
    QTest::newRow("all done") << 10 << 10 << 8.0 << "";
    // The limit itself is excluded: 0.25 s still gives nothing, though one file is done.
    QTest::newRow("the first quarter second") << 1 << 10 << 0.25 << "";
    // 0.3 s a file for nine files is 2.7, which rounds to 3s.
    QTest::newRow("just after it") << 1 << 10 << 0.3 << "3s";
    QTest::newRow("no start time") << 4 << 10 << -1.0 << "";
}

void TestDropzoneProcessing::estimatesOnlyWithAPace()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(double, elapsed);
    QFETCH(QString, text);
    const Clock::TimePoint now = m_clock.now();
    // A negative elapsed time becomes a missing start time, not a start in the future.
    const std::optional<Clock::TimePoint> started
        = elapsed < 0 ? std::nullopt : std::optional(now - seconds(elapsed));
    // A missing estimate turns into a null string, which Qt compares equal to the empty text in
    // the rows.
    QCOMPARE(ProcessingEstimate::estimatedRemainingText(done, total, started, now).value_or(QString()), text);
}

QList<QUrl> TestDropzoneProcessing::photos(int count)
{
    QList<QUrl> urls;
    // Names run from p0.jpg upwards on each call, so a second call in one test would name the same
    // files again. The gate in theCardReadsTheRunAndStopsIt depends on p0.jpg.
    for (int i = 0; i < count; ++i)
        urls.append(fileURL(photo(QDir(m_root).filePath("in"), QStringLiteral("p%1.jpg").arg(i))));
    return urls;
}

// The caller owns the result; the tests put it in a unique_ptr.
QMimeData* TestDropzoneProcessing::dropOf(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

bool TestDropzoneProcessing::startHeldRun(
    BorderWorkflowModel& model, RenderGate& gate, const QList<QUrl>& files)
{
    // The gate's render function goes in before the files, or the first of them could render
    // without being held. Returns false if the run has not started within runTimeout.
    model.batchQueue().setBatchRenderFunction(gate.render());
    model.batchQueue().processInputURLs(files, Trigger::external);
    return QTest::qWaitFor([&] { return model.batchQueue().isProcessing(); }, runTimeout);
}

void TestDropzoneProcessing::theCardShowsOnlyAfterTheDelay()
{
    // Declared before the model, so it is destroyed after it: the queue keeps a render function
    // that came from this gate.
    RenderGate gate;
    auto model = makeModel();
    PanelState panel;
    DropzoneProcessingFeedback feedback(*model, panel);
    // A spy records only what is emitted after it is made, so it has to exist before the run
    // starts.
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QVERIFY(startHeldRun(*model, gate, photos(2)));
    // The two steps bracket the delay: still hidden at 0.74 s, shown by 0.76 s.
    m_clock.advanceSeconds(0.74);
    QVERIFY(!panel.flag(Flag::showDropzoneProcessingOverlay));
    m_clock.advanceSeconds(0.02);
    QVERIFY(panel.flag(Flag::showDropzoneProcessingOverlay));

    gate.open();
    WAIT_FOR_RUN_END(*model, processing);
    QVERIFY(!panel.flag(Flag::showDropzoneProcessingOverlay));
}

void TestDropzoneProcessing::aQuickRunNeverShowsTheCard()
{
    auto model = makeModel();
    PanelState panel;
    DropzoneProcessingFeedback feedback(*model, panel);
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);

    model->batchQueue().processInputURLs(photos(1), Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);
    // The run ended without the clock being advanced. Going well past the delay now shows that the
    // end of the run also called off the pending show.
    m_clock.advanceSeconds(2);
    QVERIFY(!panel.flag(Flag::showDropzoneProcessingOverlay));
}

void TestDropzoneProcessing::everyStartRestartsTheDelay()
{
    RenderGate gate;
    auto model = makeModel();
    PanelState panel;
    DropzoneProcessingFeedback feedback(*model, panel);
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QVERIFY(startHeldRun(*model, gate, photos(2)));

    m_clock.advanceSeconds(0.5);
    // The panel shown again while the run goes on: the wait starts over.
    feedback.updateDropzoneProcessingOverlay(true);
    // One second since the run began but half a second since the restart, so a delay counted from
    // the first start would already have shown the card. The next step makes it 0.76 s from the
    // restart.
    m_clock.advanceSeconds(0.5);
    QVERIFY(!panel.flag(Flag::showDropzoneProcessingOverlay));
    m_clock.advanceSeconds(0.26);
    QVERIFY(panel.flag(Flag::showDropzoneProcessingOverlay));

    // Shown, then started again: hidden at once until the next wait is over.
    feedback.updateDropzoneProcessingOverlay(true);
    QVERIFY(!panel.flag(Flag::showDropzoneProcessingOverlay));
    gate.open();
    WAIT_FOR_RUN_END(*model, processing);
}

void TestDropzoneProcessing::theCardReadsTheRunAndStopsIt()
{
    // The first file passes, so the run has a pace; the other three wait at the gate.
    RenderGate gate([](const QUrl& file) { return file.fileName() != QLatin1String("p0.jpg"); });
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(gate.render());
    PanelState panel;
    DropzoneProcessingFeedback feedback(*model, panel);
    DropzoneProcessingOverlay card(*model, panel);
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QVERIFY(card.isHidden());

    std::unique_ptr<QMimeData> drop(dropOf(photos(4)));
    QVERIFY(feedback.handleImmediateDrop(drop.get()));
    // The queue was idle, so the drop arms the completion pulse at once, before the run is seen to
    // start.
    QVERIFY(panel.armedDropCompletionPulse.has_value());
    QTRY_VERIFY_WITH_TIMEOUT(model->batchQueue().isProcessing(), runTimeout);
    // The card already has its progress content while the delay still keeps it hidden.
    QVERIFY(card.showsProgress());
    QVERIFY(!card.showsEstimate()); // no file finished yet

    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingDone(), 1, runTimeout);
    // One step does two jobs: it passes the show delay, and it is the whole elapsed time the
    // estimate sees. 0.8 s for one file times three left is 2.4, which reads 2s.
    m_clock.advanceSeconds(0.8);
    QVERIFY(!card.isHidden());
    QVERIFY(card.showsEstimate());
    auto* stop = card.findChild<QAbstractButton*>();
    QVERIFY(stop && stop->isVisibleTo(&card));
    QCOMPARE(stop->accessibleName(), L10n::t(L10nKey::stopProcessing));
    // Three files left at 0.8 s a file.
    QVERIFY2(card.accessibleName().contains(L10n::tf(L10nKey::processingEtaFmt, QStringLiteral("2s"))),
        qPrintable(card.accessibleName()));
    QVERIFY(card.accessibleName().contains(QStringLiteral("1/4")));

    QTest::mouseClick(stop, Qt::LeftButton);
    // The held files keep the run from ending, so the stopping state lasts long enough to be
    // checked.
    QTRY_VERIFY_WITH_TIMEOUT(model->batchQueue().isCancelling(), runTimeout);
    QVERIFY(!stop->isEnabled());
    QCOMPARE(stop->text(), L10n::t(L10nKey::statusStopping));
    QVERIFY(card.accessibleName().startsWith(L10n::t(L10nKey::statusStopping)));

    gate.open();
    WAIT_FOR_RUN_END(*model, processing);
    // Longer than the show delay, so a show still pending after the stop would bring the card back
    // here.
    m_clock.advanceSeconds(1);
    QVERIFY(card.isHidden());
    // A stopped run completed nothing to flash for.
    QVERIFY(!panel.armedDropCompletionPulse.has_value());
    QVERIFY(!panel.flag(Flag::dropzoneCompletionFlash));
}

void TestDropzoneProcessing::theZoneTextDoesNotShowThroughTheCard()
{
    auto model = makeModel();
    PanelState panel;
    ImmediateDropzone zone(*model, panel);
    auto* card = new DropzoneProcessingOverlay(*model, panel);
    zone.setProcessingOverlay(card);
    zone.resize(360, 260);
    zone.show();
    // Set directly, with no feedback object and no run, so neither a delay nor a queue affects
    // what is drawn.
    panel.setFlag(Flag::showDropzoneProcessingOverlay, true);
    QVERIFY(card->isVisibleTo(&zone));
    QCOMPARE(card->cardOpacity(), 1.0);

    // The card's area as drawn over the zone, and as drawn over the same zone without its text:
    // not a pixel of the hint or the settings summary may tell them apart.
    const QRect area = card->geometry();
    QVERIFY(!area.isEmpty());
    const QImage withText = zone.grab().toImage().copy(area);
    DropHintText* hint = zone.hint();
    hint->hide();
    const QImage withoutText = zone.grab().toImage().copy(area);
    hint->show();
    // Counting the pixels, instead of comparing the images whole, makes a failure report how many
    // differ.
    int differing = 0;
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x)
            differing += withText.pixel(x, y) != withoutText.pixel(x, y);
    QCOMPARE(differing, 0);
}

void TestDropzoneProcessing::aDropFromIdleFlashesOnceItCompletes()
{
    auto model = makeModel();
    PanelState panel;
    DropzoneProcessingFeedback feedback(*model, panel);
    QSignalSpy flashes(&panel, &PanelState::flagChanged);
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);

    std::unique_ptr<QMimeData> drop(dropOf(photos(1)));
    QVERIFY(feedback.handleImmediateDrop(drop.get()));
    WAIT_FOR_RUN_END(*model, processing);
    QVERIFY(panel.flag(Flag::dropzoneCompletionFlash));
    // The pulse is used up when the flash is raised, so it can't set off a second one.
    QVERIFY(!panel.armedDropCompletionPulse.has_value());
    // These steps bracket the flash: still on after 0.21 s, off by 0.23 s.
    m_clock.advanceSeconds(0.21);
    QVERIFY(panel.flag(Flag::dropzoneCompletionFlash));
    m_clock.advanceSeconds(0.02);
    QVERIFY(!panel.flag(Flag::dropzoneCompletionFlash));

    int raised = 0;
    // The signal carries the flag and its new value. Lowering the flash also emits it, so only
    // changes to true count.
    for (const auto& change : flashes)
        raised += change.at(0).value<Flag>() == Flag::dropzoneCompletionFlash && change.at(1).toBool();
    QCOMPARE(raised, 1);
}

void TestDropzoneProcessing::aDropThatJoinsTheQueueArmsNothing()
{
    RenderGate gate;
    auto model = makeModel();
    PanelState panel;
    DropzoneProcessingFeedback feedback(*model, panel);
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    // Made in one call and then split, two for the held run and the third for the drop, so the
    // dropped file has a name of its own.
    const QList<QUrl> files = photos(3);
    QVERIFY(startHeldRun(*model, gate, files.mid(0, 2)));
    std::unique_ptr<QMimeData> drop(dropOf(files.mid(2)));
    // The drop is accepted although it arms nothing: the run it joins was already going.
    QVERIFY(feedback.handleImmediateDrop(drop.get()));
    QVERIFY(!panel.armedDropCompletionPulse.has_value());

    gate.open();
    WAIT_FOR_RUN_END(*model, processing);
    QVERIFY(!panel.flag(Flag::dropzoneCompletionFlash));
}

void TestDropzoneProcessing::anEmptyDropArmsNothing()
{
    auto model = makeModel();
    PanelState panel;
    DropzoneProcessingFeedback feedback(*model, panel);
    std::unique_ptr<QMimeData> drop(new QMimeData);
    // Text without URLs leaves nothing to process, so the drop is refused and the pulse stays
    // unset.
    drop->setText(QStringLiteral("not a file"));
    QVERIFY(!feedback.handleImmediateDrop(drop.get()));
    QVERIFY(!panel.armedDropCompletionPulse.has_value());
}

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included after it for its
// meta-object code to be compiled.
QTEST_MAIN(TestDropzoneProcessing)
#include "TestDropzoneProcessing.moc"
