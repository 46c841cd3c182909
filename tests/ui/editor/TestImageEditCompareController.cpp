/*
 * The tests follow baseline requests from start to end: a request is begun for a photo path and an
 * index, then finished, invalidated, superseded or replaced by a finished picture. The UUID
 * returned at the start is the ticket for everything that comes later, and finishing or timing out
 * with an outdated one has no effect. State that outlives a request, such as the two before
 * pictures, the retry count and the refresh flag, is checked separately. Time runs on a virtual
 * clock while callbacks arrive through Qt's event loop, so a time-out test has to advance the
 * clock first and send the posted events second.
 */
#include "ImageEditCompareController.h"
#include "VirtualClock.h"

#include <QCoreApplication>
#include <QTest>

namespace {

// The fill is the same for each size, so only the side length tells two of these pictures apart in
// a comparison.
QImage picture(int side = 4)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return image;
}

const QString photoA = QStringLiteral("/photos/a.jpg");
const QString photoB = QStringLiteral("/photos/b.jpg");

} // namespace

// The before picture's bookkeeping: which request is current, when a baseline is due again, what a
// session change keeps, and a time-out that acts only for a running, current request.
class TestImageEditCompareController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void theSameRenderIsNotBegunTwice();
    void anotherIndexSupersedesTheRunningRequest();
    void invalidatedRequestsFinishStale();
    void finishingKeepsTheIdentityForTheRetry();
    void shouldRearm_data();
    void shouldRearm();
    void applyKeepsOrDropsThePictures_data();
    void applyKeepsOrDropsThePictures();
    void rearmCanKeepThePicturesForRefresh();
    void snapshotsAndTheCurrentPreviewMakeAReadyBaseline();
    void aTimeoutActsOnlyForARunningCurrentRequest_data();
    void aTimeoutActsOnlyForARunningCurrentRequest();
    void aSecondTimeoutReplacesTheFirst();
    void aTimeoutDiesWithItsController();

private:
    // Members are destroyed in reverse order, so the controller goes before the clock even if
    // cleanup() has not run; keep this order of declaration.
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<ImageEditCompareController> m_controller;
};

void TestImageEditCompareController::init()
{
    // The controller isn't handed the clock, so the clock has to be in place before a test
    // schedules a time-out.
    m_clock = std::make_unique<VirtualClock>();
    m_controller = std::make_unique<ImageEditCompareController>();
}

void TestImageEditCompareController::cleanup()
{
    // The controller goes first so that a time-out still waiting is dropped while the clock
    // exists. Resetting an empty pointer does nothing, which lets a test destroy the controller
    // itself.
    m_controller.reset();
    m_clock.reset();
}

void TestImageEditCompareController::theSameRenderIsNotBegunTwice()
{
    const auto first = m_controller->beginBaselineRequest(photoA, 0);
    QVERIFY(first);
    QVERIFY(m_controller->requestInFlight());
    // Beginning a request delivers no picture yet, so the baseline still counts as due for a
    // refresh while the render runs.
    QVERIFY(m_controller->baselineNeedsRefresh());
    QCOMPARE(m_controller->baselineSourcePath(), photoA);
    // The same path and index as the running request give an empty result, which tells the caller
    // to start no second render. The ID stays as it was, so the first render can still finish.
    QVERIFY(!m_controller->beginBaselineRequest(photoA, 0));
    QCOMPARE(m_controller->requestID(), *first);
    QVERIFY(m_controller->finishBaselineRequest(*first));
    QVERIFY(!m_controller->requestInFlight());
}

void TestImageEditCompareController::anotherIndexSupersedesTheRunningRequest()
{
    // The path stays the same and only the index goes from 0 to 1, which is enough for a new ID.
    const auto first = m_controller->beginBaselineRequest(photoA, 0);
    const auto second = m_controller->beginBaselineRequest(photoA, 1);
    QVERIFY(first && second && *first != *second);
    QCOMPARE(m_controller->baselineSelectionIndex(), 1);
    // The late end of the superseded request is refused and must leave the newer one running;
    // otherwise an old render could close the request that replaced it.
    QVERIFY(!m_controller->finishBaselineRequest(*first));
    QVERIFY(m_controller->requestInFlight());
    // The running request is now photo A at index 1, so here the path alone makes the difference.
    QVERIFY(m_controller->beginBaselineRequest(photoB, 1)); // another photo, too
}

void TestImageEditCompareController::invalidatedRequestsFinishStale()
{
    const auto request = m_controller->beginBaselineRequest(photoA, 0);
    m_controller->invalidateRequest();
    QVERIFY(!m_controller->requestInFlight());
    QVERIFY(!m_controller->requestSourcePath());
    QVERIFY(!m_controller->finishBaselineRequest(*request));
    // Invalidating moves the ID on even though no new request begins, so a result that arrives
    // later no longer matches.
    QVERIFY(m_controller->requestID() != *request);
}

void TestImageEditCompareController::finishingKeepsTheIdentityForTheRetry()
{
    const auto request = m_controller->beginBaselineRequest(photoA, 0);
    QVERIFY(m_controller->finishBaselineRequest(*request));
    // Finishing ends the running state but leaves the ID in place, so a retry can go on under the
    // same identity. An ID that was never issued is still refused.
    QCOMPARE(m_controller->requestID(), *request);
    QVERIFY(!m_controller->finishBaselineRequest(QUuid::createUuid()));
}

void TestImageEditCompareController::shouldRearm_data()
{
    QTest::addColumn<bool>("compareVisible");
    QTest::addColumn<QString>("baselinePath"); // empty: none
    QTest::addColumn<QString>("currentPath"); // empty: none
    QTest::addColumn<bool>("borderedPicture");
    QTest::addColumn<bool>("needsRefresh");
    QTest::addColumn<bool>("inFlight");
    QTest::addColumn<bool>("expected");

    // Apart from the hidden comparison everything here asks for a render: the paths differ, no
    // picture is held, a refresh is due and nothing runs. Visibility therefore outweighs them all.
    QTest::newRow("comparison hidden, nothing kept")
        << false << "" << photoA << false << true << false << false;
    // A picture is held and no refresh is due, so the change of path is enough on its own.
    QTest::newRow("another photo") << true << photoA << photoB << true << false << false << true;
    QTest::newRow("a photo where none was") << true << "" << photoA << false << false << false << true;
    QTest::newRow("the photo went") << true << photoA << "" << true << false << false << true;
    // Only the bordered picture is set while the question is asked for the image-only style, and
    // it still counts as a picture to show.
    QTest::newRow("a framed picture counts for the photo alone")
        << true << photoA << photoA << true << false << false << false;
    QTest::newRow("no picture, nothing running")
        << true << photoA << photoA << false << false << false << true;
    // The picture is missing and a refresh is due, but the running request for the same photo
    // already covers both; re-arming would restart it for nothing.
    QTest::newRow("no picture, its render running")
        << true << photoA << photoA << false << true << true << false;
    QTest::newRow("a provisional picture, nothing running")
        << true << photoA << photoA << true << true << false << true;
}

void TestImageEditCompareController::shouldRearm()
{
    QFETCH(bool, compareVisible);
    QFETCH(QString, baselinePath);
    QFETCH(QString, currentPath);
    QFETCH(bool, borderedPicture);
    QFETCH(bool, needsRefresh);
    QFETCH(bool, inFlight);
    QFETCH(bool, expected);
    // A test column holds a plain string, so an empty one stands for the absent path and is turned
    // into nullopt before it reaches the controller.
    const auto optional
        = [](const QString& path) { return path.isEmpty() ? std::nullopt : std::optional<QString>(path); };
    // The request comes before the setters because beginning one sets the path and the refresh
    // flag itself. The other way round it would overwrite the row's values, for example turning a
    // refresh flag of false into true.
    if (inFlight)
        QVERIFY(m_controller->beginBaselineRequest(optional(baselinePath), 0));
    m_controller->setBaselineSourcePath(optional(baselinePath));
    m_controller->setBaselineNeedsRefresh(needsRefresh);
    if (borderedPicture)
        m_controller->setBeforeBorderedPreview(picture());
    QCOMPARE(
        m_controller->shouldRearm(compareVisible, optional(currentPath), ImageEditPreviewStyle::imageOnly),
        expected);
}

void TestImageEditCompareController::applyKeepsOrDropsThePictures_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("kept, even for another path") << false;
    QTest::newRow("dropped") << true;
}

void TestImageEditCompareController::applyKeepsOrDropsThePictures()
{
    QFETCH(bool, clear);
    m_controller->setBeforeBorderedPreview(picture());
    m_controller->setBeforeImageOnlyPreview(picture());
    // The starting values differ from what the transition brings, so each change shows: path A to
    // B, index 2 to 1, refresh due to not due, and retry count 2 to 0.
    const auto request = m_controller->beginBaselineRequest(photoA, 2);
    m_controller->setRetryCount(2);
    ImageEditSessionTransition transition;
    transition.baselineSourcePath = photoB;
    transition.baselineSelectionIndex = 1;
    transition.baselineNeedsRefresh = false;
    transition.shouldClearSnapshots = clear;
    m_controller->apply(transition);
    QCOMPARE(m_controller->baselineSourcePath(), photoB);
    QCOMPARE(m_controller->baselineSelectionIndex(), 1);
    QVERIFY(!m_controller->baselineNeedsRefresh());
    QVERIFY(!m_controller->requestInFlight());
    QCOMPARE(m_controller->retryCount(), 0);
    // The transition ends the running request as well, so a render begun for the former session
    // can't finish into the new one.
    QVERIFY(!m_controller->finishBaselineRequest(*request));
    // Both pictures share one fate: isNull() is true for each exactly when the transition asks for
    // clearing. The new path alone doesn't drop them.
    QCOMPARE(m_controller->beforeBorderedPreview().isNull(), clear);
    QCOMPARE(m_controller->beforeImageOnlyPreview().isNull(), clear);
}

void TestImageEditCompareController::rearmCanKeepThePicturesForRefresh()
{
    m_controller->setBeforeBorderedPreview(picture());
    // With true as the last argument the old picture stays on show, yet the baseline is marked as
    // due, so it only bridges the time until the new render.
    m_controller->rearm(photoA, 3, true);
    QVERIFY(!m_controller->beforeBorderedPreview().isNull());
    QVERIFY(m_controller->baselineNeedsRefresh());
    QCOMPARE(m_controller->baselineSelectionIndex(), 3);
    // Without a photo the refresh flag is set all the same; the missing path, not the flag, says
    // that there is nothing to render.
    m_controller->rearm(std::nullopt, 0, false);
    QVERIFY(m_controller->beforeBorderedPreview().isNull());
    QVERIFY(!m_controller->baselineSourcePath());
    QVERIFY(m_controller->baselineNeedsRefresh());
}

void TestImageEditCompareController::snapshotsAndTheCurrentPreviewMakeAReadyBaseline()
{
    const auto request = m_controller->beginBaselineRequest(photoA, 0);
    // Sides of 8 and 6 make a mix-up of the two pictures fail the comparisons below.
    const QImage framed = picture(8);
    const QImage alone = picture(6);
    // The snapshot lists the unframed picture first and the framed one second, whereas
    // useCurrentPreviewAsBaseline() takes the framed one first. Both are QImages, so the compiler
    // won't notice a swap.
    m_controller->useSnapshotAsBaseline({alone, framed, QRect(1, 1, 6, 6)}, photoA, true);
    QCOMPARE(m_controller->beforeBorderedPreview(), framed);
    QCOMPARE(m_controller->beforeImageOnlyPreview(), alone);
    QVERIFY(m_controller->baselineNeedsRefresh()); // provisional
    // Taking over a snapshot also ends the open request, so the render that was under way can no
    // longer replace it.
    QVERIFY(!m_controller->requestInFlight());
    QVERIFY(!m_controller->finishBaselineRequest(*request));

    m_controller->useCurrentPreviewAsBaseline(framed, alone, photoB);
    QCOMPARE(m_controller->baselineSourcePath(), photoB);
    QVERIFY(!m_controller->baselineNeedsRefresh()); // ready
}

void TestImageEditCompareController::aTimeoutActsOnlyForARunningCurrentRequest_data()
{
    QTest::addColumn<QString>("whatHappens");
    QTest::addColumn<bool>("fires");
    QTest::newRow("still running") << "nothing" << true;
    QTest::newRow("finished first") << "finish" << false;
    QTest::newRow("invalidated first") << "invalidate" << false;
    QTest::newRow("superseded first") << "supersede" << false;
}

void TestImageEditCompareController::aTimeoutActsOnlyForARunningCurrentRequest()
{
    QFETCH(QString, whatHappens);
    QFETCH(bool, fires);
    const auto request = m_controller->beginBaselineRequest(photoA, 0);
    int calls = 0;
    m_controller->scheduleTimeout(*request, 1.2, [&] { ++calls; });
    // The word "nothing" matches no branch and leaves the request running until its time-out.
    if (whatHappens == "finish")
        m_controller->finishBaselineRequest(*request);
    else if (whatHappens == "invalidate")
        m_controller->invalidateRequest();
    else if (whatHappens == "supersede")
        m_controller->beginBaselineRequest(photoB, 0);
    // The clock stops at 1.19 s, just short of 1.2 s. Sending the posted events before the check
    // rules out a callback that was queued too early.
    m_clock->advanceSeconds(1.19);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(calls, 0);
    // The total is now 1.21 s, past the limit.
    m_clock->advanceSeconds(0.02);
    QCOMPARE(calls, 0); // handed to the event loop, never run inside the clock's step
    QCoreApplication::sendPostedEvents();
    QCOMPARE(calls, fires ? 1 : 0);
}

void TestImageEditCompareController::aSecondTimeoutReplacesTheFirst()
{
    const auto request = m_controller->beginBaselineRequest(photoA, 0);
    QStringList calls;
    m_controller->scheduleTimeout(*request, 1.2, [&] { calls << "first"; });
    m_controller->scheduleTimeout(*request, 2.0, [&] { calls << "second"; });
    // At 1.5 s the first time-out would have fired at 1.2 s had it survived, while the second
    // isn't due until 2.0 s. The next step takes the clock to 2.5 s.
    m_clock->advanceSeconds(1.5);
    QCoreApplication::sendPostedEvents();
    QVERIFY(calls.isEmpty());
    m_clock->advanceSeconds(1);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(calls, QStringList {"second"});
}

void TestImageEditCompareController::aTimeoutDiesWithItsController()
{
    const auto request = m_controller->beginBaselineRequest(photoA, 0);
    int calls = 0;
    m_controller->scheduleTimeout(*request, 1.2, [&] { ++calls; });
    // Destroying the controller with the time-out pending has to cancel it; the callback holds a
    // reference to a local counter and must not run later.
    m_controller.reset();
    m_clock->advanceSeconds(2);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(calls, 0);
    QCOMPARE(m_clock->pendingTaskCount(), 0);
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
QTEST_MAIN(TestImageEditCompareController)
#include "TestImageEditCompareController.moc"
