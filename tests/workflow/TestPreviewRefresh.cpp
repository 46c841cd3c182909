/*
 * Drives LivePreview through a model, with a virtual clock standing in for real timers, and checks
 * when preview renders are requested, dropped, cached and shown. A typical test sets a source URL,
 * changes the settings, schedules a refresh and then settles past the debounce, so the finished
 * picture can be read back from the model. The revision counter moves when a request is accepted,
 * while the bordered image, signature, quality and edge describe the render that reached the
 * screen. Tests about late answers advance the clock alone, then wait for the renders and process
 * events as separate steps, because a render's result comes back through the event loop.
 */
#include "AppSettings.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "FakeSystemAppearance.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "PreviewSourceCache.h"
#include "RenderConfigurationBuilder.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <mutex>

using Quality = LivePreview::PreviewRenderQuality;

// QObject has to stay the first base class, because moc requires it. The second base supplies the
// model, clock, photo and folder members used below. Qt Test runs the private slots in the order
// they are declared here and pairs each test with the slot of the same name ending in _data.
class TestPreviewRefresh : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void renderEdges_data();
    void renderEdges();
    void noSourceRendersNothing();
    void debounceDelays_data();
    void debounceDelays();
    void finalizeFollowsTheLastGestureCall();
    void workspaceGestureWithoutFinalize();
    void debounceDecodesTheSourceAhead_data();
    void debounceDecodesTheSourceAhead();
    void fullRenderAfterAGestureEqualsAFreshOne();
    void dropRules_data();
    void dropRules();
    void staleRenderIsNeitherShownNorCached();
    void failureClearsThePreviewAndReports();
    void staleFailureLeavesTheStatusAlone();
    void changingTheLookBackShowsTheCurrentLook_data();
    void changingTheLookBackShowsTheCurrentLook();
    void snapshotsComeFromTheCache();
    void snapshotCompletionDoesNotOutliveTheModel_data();
    void snapshotCompletionDoesNotOutliveTheModel();
    void cacheEvictsLeastRecentlyUsedButNotTheScreen();
    void cacheStaysWithinItsBudgetOverManySliderSteps();
    void cropIsNormalized_data();
    void cropIsNormalized();
    void idleReleaseKeepsTheFramedPicture_data();
    void idleReleaseKeepsTheFramedPicture();
    void idleReleaseLeavesAnOpenEditorItsPictures_data();
    void idleReleaseLeavesAnOpenEditorItsPictures();
    void prewarmFillsTheCacheOnce();
    void newestInteractiveRequestWinsBeforeItStarts();

private:
};

// Qt Test calls this before each test and again before each data row, so no picture, cache entry
// or pending task of the model carries over. The photo's long edge of 600 lies between the
// interactive edge of 460 and the full edge of 1000; tests that need a source above both make
// their own.
void TestPreviewRefresh::init()
{
    setUpModelTest();
    m_photo = photoFixture("photo.jpg", 600, 400);
    makePixelModel();
}

void TestPreviewRefresh::cleanup()
{
    tearDownModelTest();
}

// With the workspace closed, the full edge is half the base, held between 1000 and 2200: 1999
// gives 999 and is raised to 1000, 4399 gives 2199, and 5200 gives 2600 and is cut to 2200. The
// interactive edge stays at 460. With the workspace open the source's size decides, held between
// 2400 and 12000, and the screen base counts when that size is unknown.
void TestPreviewRefresh::renderEdges_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("source"); // 0: unknown
    QTest::addColumn<bool>("workspace");
    QTest::addColumn<int>("full");
    QTest::addColumn<int>("interactive");
    QTest::newRow("closed, small screen") << 1999 << 0 << false << 1000 << 460;
    QTest::newRow("closed, 2000 still 1000") << 2000 << 0 << false << 1000 << 460;
    QTest::newRow("closed, half the screen") << 3000 << 0 << false << 1500 << 460;
    QTest::newRow("closed, odd base rounds down") << 4399 << 0 << false << 2199 << 460;
    QTest::newRow("closed, capped at 2200") << 5200 << 0 << false << 2200 << 460;
    // Both results lie inside their limits here: 6000 is kept as the full edge, and 2520 falls
    // between the 2200 and 4200 that the next two rows reach.
    QTest::newRow("open, the source's own size") << 4000 << 6000 << true << 6000 << 2520;
    QTest::newRow("open, huge source capped") << 4000 << 20000 << true << 12000 << 4200;
    QTest::newRow("open, small source raised") << 4000 << 1000 << true << 2400 << 2200;
    QTest::newRow("open, unknown source from the screen") << 1400 << 0 << true << 3200 << 2200;
}

void TestPreviewRefresh::renderEdges()
{
    QFETCH(int, base);
    QFETCH(int, source);
    QFETCH(bool, workspace);
    // The table holds plain integers, so a source of 0 is turned into an empty optional, which is
    // how an unknown size is passed.
    const auto edges = LivePreview::previewRenderEdges(
        base, source > 0 ? std::optional<int>(source) : std::nullopt, workspace);
    QTEST(edges.full, "full");
    QTEST(edges.interactive, "interactive");
}

// One second is longer than the 0.2 s finalize wait and the 0.12 s full debounce together, so a
// request wrongly accepted without a source would have shown up in the revision or the picture by
// then.
void TestPreviewRefresh::noSourceRendersNothing()
{
    m_model->livePreview().schedulePreviewRefresh(false);
    m_model->livePreview().scheduleInteractivePreviewRefresh(true);
    settle(1);
    QCOMPARE(m_model->livePreview().previewRevision(), 0);
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull());
}

void TestPreviewRefresh::debounceDelays_data()
{
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<double>("delay");
    QTest::addColumn<Quality>("quality");
    QTest::newRow("interactive soon") << true << 0.015 << Quality::interactive;
    QTest::newRow("full after a pause") << false << 0.12 << Quality::full;
}

// The delay is bracketed from both sides: for 0.015 s the clock stops at 0.013 s, where the task
// must still be pending, and then moves to 0.017 s, where it must be gone.
void TestPreviewRefresh::debounceDelays()
{
    QFETCH(bool, interactive);
    QFETCH(double, delay);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(interactive);
    // The revision rises as soon as the request is accepted, before the clock has moved, so it
    // counts requests and not finished renders.
    QCOMPARE(m_model->livePreview().previewRevision(), 1);
    settle(delay - 0.002);
    QCOMPARE(m_clock.pendingTaskCountWithin(1), 1);
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull());
    settle(0.004);
    QCOMPARE(m_clock.pendingTaskCountWithin(1), 0);
    // The debounce has ended, but the picture is still delivered through the event loop, so this
    // polls instead of checking once.
    QTRY_VERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    QTEST(m_model->livePreview().lastRenderedPreviewQuality(), "quality");
    QCOMPARE(m_model->livePreview().lastRenderedPreviewMaxEdge(), interactive ? 460 : 1000);
    // The stored signature must equal one computed now from the same source and settings; the drop
    // rules and the cache depend on that equality.
    QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(),
        m_model->livePreview().previewSignature(m_photo, std::nullopt));
    QVERIFY(!m_model->livePreview().previewOriginalImage().isNull());
    QVERIFY(m_model->livePreview().previewBorderedImage().rect().contains(
        m_model->livePreview().previewContentRect()));
}

// Times from the first call: the interactive render at 0.015 s, repeated calls at 0.115, 0.215 and
// 0.315 s, the finalize at 0.515 s and its full render about 0.12 s later.
void TestPreviewRefresh::finalizeFollowsTheLastGestureCall()
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().scheduleInteractivePreviewRefresh(false);
    settle(0.015);
    QCOMPARE(m_model->livePreview().lastRenderedPreviewQuality(), Quality::interactive);
    // A burst of further calls on the same look renders nothing but pushes the finalize back.
    for (int i = 0; i < 3; ++i) {
        // Three steps of 0.1 s outlast the 0.2 s finalize wait, so a finalize still counted from
        // the first call would fire inside this loop and raise the revision to 2.
        settle(0.1);
        m_model->livePreview().scheduleInteractivePreviewRefresh(false);
    }
    QCOMPARE(m_model->livePreview().previewRevision(), 1);
    // This reaches 0.505 s, just short of 0.2 s after the last call; the next step goes to 0.525
    // s, just past it.
    settle(0.19);
    QCOMPARE(m_model->livePreview().previewRevision(), 1);
    settle(0.02); // 0.2 s after the last call the full render is requested ...
    QCOMPARE(m_model->livePreview().previewRevision(), 2);
    settle(0.12); // ... and runs after its own debounce.
    QTRY_COMPARE(m_model->livePreview().lastRenderedPreviewQuality(), Quality::full);
    QCOMPARE(m_model->livePreview().lastRenderedPreviewMaxEdge(), 1000);
}

// While the workspace is open, the argument decides whether a finalize is queued beside the
// refresh. With it closed, passing false still led to a finalize in the test above.
void TestPreviewRefresh::workspaceGestureWithoutFinalize()
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().setPreviewImageEditWorkspacePresented(true);
    m_model->livePreview().scheduleInteractivePreviewRefresh(false);
    QCOMPARE(m_clock.pendingTaskCountWithin(1), 1); // the refresh only
    m_model->livePreview().scheduleInteractivePreviewRefresh(true);
    // The second call replaces the waiting refresh instead of adding another, so the two tasks are
    // one refresh and one finalize.
    QCOMPARE(m_clock.pendingTaskCountWithin(1), 2);
}

// A full request also prepares the 460 edge, so that a slider drag starting right afterwards finds
// its smaller source already decoded.
void TestPreviewRefresh::debounceDecodesTheSourceAhead_data()
{
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QList<int>>("keptEdges");
    QTest::newRow("interactive") << true << 460 << QList<int> {460};
    QTest::newRow("full, and the drag that may follow") << false << 1000 << QList<int> {1000, 460};
}

void TestPreviewRefresh::debounceDecodesTheSourceAhead()
{
    QFETCH(bool, interactive);
    QFETCH(int, edge);
    QFETCH(QList<int>, keptEdges);
    // At 2400 pixels the long edge exceeds both render edges, so the source has to be scaled down
    // for 1000 as well as for 460.
    const QUrl photo = photoFixture("large.jpg", 2400, 1600);
    // The source cache is shared by the whole process, so it is emptied first; otherwise an entry
    // left by an earlier row could satisfy the check below.
    PreviewSourceCache::shared().clear();
    m_model->livePreview().setPreviewSourceURL(photo);
    m_model->livePreview().schedulePreviewRefresh(interactive);
    // Waiting for the workers does not move the virtual clock, so whatever is in the source cache
    // after this was decoded during the debounce and not by the render itself.
    m_model->livePreview().waitForPreviewRenders(); // the debounce has not ended
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull());
    for (const int kept : keptEdges) {
        QVERIFY2(PreviewSourceCache::shared().find(
                     PreviewSourceCache::Key::forFile(photo.toLocalFile(), kept, false)),
            qPrintable(QString::number(kept)));
    }
    settle(interactive ? 0.015 : 0.12);
    QTRY_VERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    QCOMPARE(m_model->livePreview().lastRenderedPreviewMaxEdge(), edge);
}

// Compares the full picture that follows a drag, pixel for pixel, with one made by a separate
// processor from the same settings, so nothing reused from the interactive steps may leak into the
// final result.
void TestPreviewRefresh::fullRenderAfterAGestureEqualsAFreshOne()
{
    const QUrl photo = photoFixture("large.jpg", 2400, 1600);
    m_model->livePreview().setPreviewSourceURL(photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    settle(0.12);
    // The four steps take 0.06 s in all, less than the 0.2 s finalize wait, so no full render
    // comes between them. The last width, 40, is the one both pictures must show.
    for (const int width : {30, 44, 52, 40}) {
        m_model->settings().setPrimaryWidthPixel(width);
        m_model->livePreview().scheduleInteractivePreviewRefresh(false);
        settle(0.015);
        QCOMPARE(m_model->livePreview().lastRenderedPreviewQuality(), Quality::interactive);
    }
    // The first wait lets the finalize ask for the full render, and the second lets that request's
    // own debounce run out.
    settle(0.2);
    settle(0.12);
    QTRY_COMPARE(m_model->livePreview().lastRenderedPreviewQuality(), Quality::full);
    const QImage afterGesture = m_model->livePreview().previewBorderedImage();

    // Dropping the decoded sources makes the reference picture start again from the file instead
    // of from data the gesture left behind.
    PreviewSourceCache::shared().clear();
    // The edge of 1000 must match the one the model uses for a full render here, or the two images
    // would differ in size.
    const BorderProcessor::PreviewResult fresh = BorderProcessor().makePreviewImage(
        photo, RenderConfigurationBuilder::buildConfiguration(m_model->settings()), 1000, false);
    QCOMPARE(afterGesture, fresh.bordered);
}

// A request is dropped when the picture on screen already has the current look and is good enough.
// A full picture covers an interactive request at any edge, but otherwise both quality and edge
// must match: an interactive picture at 460 does not cover the workspace's larger interactive
// edge. With no picture on screen nothing is dropped, even if the shown-render state would match.
void TestPreviewRefresh::dropRules_data()
{
    QTest::addColumn<bool>("firstInteractive");
    QTest::addColumn<bool>("openWorkspace"); // between the two requests
    QTest::addColumn<bool>("clearPreview"); // between the two, keeping the shown-render state
    QTest::addColumn<bool>("secondInteractive");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("full shown, interactive at another edge dropped")
        << false << false << false << true << true;
    QTest::newRow("full shown, full at the same edge dropped") << false << false << false << false << true;
    QTest::newRow("full shown, workspace changes the full edge") << false << true << false << false << false;
    QTest::newRow("full shown, workspace interactive still dropped")
        << false << true << false << true << true;
    QTest::newRow("interactive shown, interactive same edge dropped")
        << true << false << false << true << true;
    QTest::newRow("interactive shown, full renders") << true << false << false << false << false;
    QTest::newRow("interactive shown, workspace edge renders") << true << true << false << true << false;
    QTest::newRow("no picture on screen renders") << false << false << true << false << false;
}

void TestPreviewRefresh::dropRules()
{
    QFETCH(bool, firstInteractive);
    QFETCH(bool, openWorkspace);
    QFETCH(bool, clearPreview);
    QFETCH(bool, secondInteractive);
    QFETCH(bool, dropped);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(firstInteractive);
    settle();
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    if (openWorkspace)
        m_model->livePreview().setPreviewImageEditWorkspacePresented(true);
    if (clearPreview)
        m_model->livePreview().clearVisiblePreview(false);
    // The revision is read after the workspace and clearing steps, so the comparison measures the
    // second request alone.
    const qint64 revision = m_model->livePreview().previewRevision();
    m_model->livePreview().schedulePreviewRefresh(secondInteractive);
    QCOMPARE(m_model->livePreview().previewRevision() == revision, dropped);
    // A dropped request must leave no debounce task behind, and an accepted one must have queued
    // its task by now.
    QCOMPARE(m_clock.pendingTaskCountWithin(1) == 0, dropped);
}

// A render that finishes after the look has changed must leave no trace, neither on screen, nor as
// a signature, nor in the cache.
void TestPreviewRefresh::staleRenderIsNeitherShownNorCached()
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    // Only the clock moves here, so the render starts but its answer is not yet taken in. That
    // leaves room to change the width first.
    m_clock.advanceSeconds(0.12); // the render of the first look is under way
    m_model->settings().setPrimaryWidthPixel(90);
    m_model->livePreview().schedulePreviewRefresh(false);
    // The worker is allowed to finish and its answer is then delivered on purpose; the checks
    // below show that it was refused, not merely late.
    m_model->livePreview().waitForPreviewRenders();
    QCoreApplication::processEvents();
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull());
    QVERIFY(!m_model->livePreview().lastRenderedPreviewSignature());
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), 0);
    settle();
    QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(),
        m_model->livePreview().previewSignature(m_photo, std::nullopt));
    // The single entry belongs to the second look; a count of 2 would mean the outdated render had
    // been cached after all.
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), 1);
}

void TestPreviewRefresh::failureClearsThePreviewAndReports()
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    QVERIFY(QFile::remove(m_photo.toLocalFile()));
    // A text file takes the photo's place under the same path, so the source URL stays valid while
    // decoding fails. The comparison guards against the helper writing somewhere else.
    QVERIFY(ImageFixtures::textFileNamedJpeg(m_folder->path(), "photo.jpg") == m_photo.toLocalFile());
    // A new width gives the request a look that is not on screen, since a repeat of the shown look
    // can be dropped without rendering.
    m_model->settings().setPrimaryWidthPixel(90);
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull());
    QVERIFY(m_model->livePreview().previewOriginalImage().isNull());
    QCOMPARE(m_model->livePreview().previewContentRect(), QRect());
    QVERIFY(!m_model->livePreview().lastRenderedPreviewSignature());
    // Only the prefix is compared, because the text after it depends on the error.
    QVERIFY2(m_model->statusText().startsWith("Preview failed: "), qPrintable(m_model->statusText()));
}

// The render of the broken file starts, and the source changes before its failure is delivered. A
// failure belonging to a source no longer shown must not overwrite the status text.
void TestPreviewRefresh::staleFailureLeavesTheStatusAlone()
{
    const QUrl broken = QUrl::fromLocalFile(ImageFixtures::textFileNamedJpeg(m_folder->path(), "broken.jpg"));
    const QString status = m_model->statusText();
    m_model->livePreview().setPreviewSourceURL(broken);
    m_model->livePreview().schedulePreviewRefresh(false);
    m_clock.advanceSeconds(0.12);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    m_model->livePreview().waitForPreviewRenders();
    QCoreApplication::processEvents();
    QCOMPARE(m_model->statusText(), status);
    settle();
    QCOMPARE(m_model->statusText(), status);
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
}

void TestPreviewRefresh::changingTheLookBackShowsTheCurrentLook_data()
{
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<bool>("intermediateRenderStarted");
    QTest::newRow("back within the debounce") << false << false;
    QTest::newRow("back while the other look renders") << false << true;
    QTest::newRow("slider back while the other look renders") << true << true;
}

// Going back to the shown look needs no new render, since that picture is still on screen. The
// request must nevertheless outdate the shadow render, whether that is still waiting in its
// debounce or already running.
void TestPreviewRefresh::changingTheLookBackShowsTheCurrentLook()
{
    QFETCH(bool, interactive);
    QFETCH(bool, intermediateRenderStarted);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    const PreviewSignature look = m_model->livePreview().previewSignature(m_photo, std::nullopt);
    // The cache key of a QImage identifies its data, so an equal key later means the very same
    // picture and not a new render with equal pixels.
    const qint64 shownImage = m_model->livePreview().previewBorderedImage().cacheKey();

    m_model->settings().setShadowEnabled(true);
    m_model->livePreview().schedulePreviewRefresh(interactive);
    // The interactive render starts after 0.015 s and the full one after 0.12 s. The other branch
    // stops at 0.05 s, inside the full debounce, so the shadow look never starts rendering.
    if (intermediateRenderStarted)
        m_clock.advanceSeconds(interactive ? 0.015 : 0.12);
    else
        m_clock.advanceSeconds(0.05);
    m_model->settings().setShadowEnabled(false);
    m_model->livePreview().schedulePreviewRefresh(interactive);
    // A full second gives a leftover shadow render time to arrive, so the picture check below
    // would notice it.
    settle(1);

    QCOMPARE(m_model->livePreview().previewSignature(m_photo, std::nullopt), look);
    QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(), look);
    QCOMPARE(m_model->livePreview().previewBorderedImage().cacheKey(), shownImage);
}

// Covers the three ways a snapshot request can be answered: at once with nothing when there is no
// source, later through the event loop when a render is needed, and at once from a cached full
// render that is large enough.
void TestPreviewRefresh::snapshotsComeFromTheCache()
{
    const ImageEditSettings neutral;
    std::optional<LivePreview::PreviewSnapshot> received;
    bool called = false;
    m_model->livePreview().renderPreviewSnapshot(neutral, std::nullopt, [&](auto snapshot) {
        called = true;
        received = snapshot;
    });
    QVERIFY(called); // no source: at once, with none
    QVERIFY(!received);

    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(true);
    settle();
    QVERIFY(m_model->livePreview().cachedPreviewSnapshot(neutral, false));
    QVERIFY(
        !m_model->livePreview().cachedPreviewSnapshot(neutral, true)); // an interactive render is not enough

    called = false;
    m_model->livePreview().renderPreviewSnapshot(neutral, 800, [&](auto snapshot) {
        called = true;
        received = snapshot;
    });
    // With only an interactive picture cached, the request needs a render, so the callback must
    // not run before the call returns.
    QVERIFY(!called);
    QTRY_VERIFY(called);
    QVERIFY(received && !received->bordered.isNull());
    QVERIFY(m_model->livePreview().cachedPreviewSnapshot(neutral, true));

    // A full entry of a larger edge answers a smaller request at once.
    called = false;
    m_model->livePreview().renderPreviewSnapshot(neutral, 500, [&](auto snapshot) {
        called = true;
        received = snapshot;
    });
    // The full entry made at edge 800 covers the request for 500, so this answer comes before the
    // call returns and needs no event loop.
    QVERIFY(called);
    QVERIFY(received);
}

void TestPreviewRefresh::snapshotCompletionDoesNotOutliveTheModel_data()
{
    QTest::addColumn<bool>("readable");
    QTest::newRow("the render succeeds") << true;
    QTest::newRow("the render fails") << false;
}

// Successful and failed renders both have to drop their callback once the model is gone. The
// callback writes to a local through a reference, so a late call would show in the flag.
void TestPreviewRefresh::snapshotCompletionDoesNotOutliveTheModel()
{
    QFETCH(bool, readable);
    QUrl source = m_photo;
    if (!readable) {
        QFile broken(m_folder->filePath("broken.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a photo");
        broken.close();
        source = QUrl::fromLocalFile(broken.fileName());
    }
    m_model->livePreview().setPreviewSourceURL(source);
    bool called = false;
    m_model->livePreview().renderPreviewSnapshot(ImageEditSettings(), 500, [&](auto) { called = true; });
    // The render has ended and its answer waits in the event loop when the model goes.
    m_model->livePreview().waitForPreviewRenders();
    // The order matters: the worker has finished, the model is destroyed, and only then do events
    // run, so an answer still in the queue finds no model to report to.
    m_model.reset();
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

void TestPreviewRefresh::cacheEvictsLeastRecentlyUsedButNotTheScreen()
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    const auto showWidth = [this](int width) {
        m_model->settings().setPrimaryWidthPixel(width);
        m_model->livePreview().schedulePreviewRefresh(false);
        settle();
        QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(),
            m_model->livePreview().previewSignature(m_photo, std::nullopt));
    };
    // The lookup uses the current settings, so the width is changed first and stays changed
    // afterwards. A hit also counts as a use and alters the eviction order, which makes the
    // sequence of these probes part of the test.
    const auto cachedWidth = [this](int width) {
        m_model->settings().setPrimaryWidthPixel(width);
        return m_model->livePreview().cachedPreviewSnapshot(ImageEditSettings {}, false).has_value();
    };
    showWidth(10);
    const qint64 entrySize = m_model->livePreview().previewCacheByteCount();
    QVERIFY(entrySize > 0);
    // Two and a half times one entry leaves room for two but not three: with entries of 100 bytes
    // the budget would be 250, and a third would need 300.
    m_model->livePreview().setPreviewCacheByteBudget(entrySize * 5 / 2); // two entries of this size
    showWidth(11);
    showWidth(12);
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), 2);
    QVERIFY(!cachedWidth(10));
    QVERIFY(cachedWidth(11)); // now more recent than 12
    // Width 12 is now the least recently used entry because 11 was just looked up, so storing 13
    // pushes out 12.
    showWidth(13);
    QVERIFY(cachedWidth(11));
    QVERIFY(!cachedWidth(12));
    QVERIFY(cachedWidth(13));

    // Even a budget smaller than one picture keeps the one on screen.
    m_model->livePreview().setPreviewCacheByteBudget(1);
    // Lowering the budget evicts immediately, without waiting for the next picture to be stored.
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), 1);
    QVERIFY(cachedWidth(13));
}

void TestPreviewRefresh::cacheStaysWithinItsBudgetOverManySliderSteps()
{
    QCOMPARE(m_model->livePreview().previewCacheByteBudget(), LivePreview::defaultPreviewCacheByteBudget);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    qint64 largest = 0;
    // Each width is a look of its own and so adds a cache entry. Steps of 0.015 s stay below the
    // 0.2 s finalize wait, so only interactive pictures are stored during the loop.
    for (int width = 1; width <= 300; ++width) {
        m_model->settings().setPrimaryWidthPixel(width);
        m_model->livePreview().scheduleInteractivePreviewRefresh(false);
        settle(0.015);
        QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(),
            m_model->livePreview().previewSignature(m_photo, std::nullopt));
        // Checked after each step, so going over the budget even briefly would fail, not just
        // ending over it.
        QVERIFY(m_model->livePreview().previewCacheByteCount()
            <= m_model->livePreview().previewCacheByteBudget());
        largest = std::max(largest, m_model->livePreview().previewCacheByteCount());
    }
    // Hundreds of steps are more than the budget holds, so eviction really happened.
    QVERIFY(m_model->livePreview().previewCacheEntryCount() < 300);
    // Eviction must not be too eager either: at its fullest the cache has to hold more than nine
    // tenths of its budget.
    QVERIFY(largest > m_model->livePreview().previewCacheByteBudget() * 9 / 10);
    QVERIFY(m_model->livePreview().cachedPreviewSnapshot(ImageEditSettings {}, false));
}

void TestPreviewRefresh::newestInteractiveRequestWinsBeforeItStarts()
{
    std::mutex mutex;
    int renders = 0;
    int running = 0;
    int mostAtOnce = 0;
    QList<int> widths;
    m_model->livePreview().setPreviewRenderFunction(
        [&](const QUrl&, const BorderConfiguration& configuration, int, bool) {
            {
                std::lock_guard lock(mutex);
                ++renders;
                mostAtOnce = std::max(mostAtOnce, ++running);
                // The width names the step that rendered, because step n sets the width to 10 + n.
                widths.append(configuration.layers.first().width.pixels());
            }
            // The lock is released before this real 40 ms sleep, so renders can overlap. The
            // virtual clock runs through its steps without waiting, which lets requests pile up
            // behind the running ones.
            QThread::msleep(40);
            std::lock_guard lock(mutex);
            --running;
            // The sizes fit together: 8 by 8 content placed at (1, 1) inside a 10 by 10 picture
            // leaves a border one pixel wide.
            return LivePreview::PreviewSnapshot {
                QImage(8, 8, QImage::Format_RGB32), QImage(10, 10, QImage::Format_RGB32), QRect(1, 1, 8, 8)};
        });
    m_model->livePreview().setPreviewSourceURL(m_photo);
    // A slider drag: every step's render is asked for while earlier ones still run.
    constexpr int steps = 30;
    for (int step = 1; step <= steps; ++step) {
        m_model->settings().setPrimaryWidthPixel(10 + step);
        m_model->livePreview().schedulePreviewRefresh(true);
        m_clock.advanceSeconds(0.015);
    }
    m_model->livePreview().waitForPreviewRenders();
    QCoreApplication::processEvents();

    // At most three renders may run side by side, and fewer than 15 of the 30 steps may render at
    // all.
    QVERIFY2(mostAtOnce <= 3, QByteArray::number(mostAtOnce));
    // The superseded steps never rendered; the last one did, and it is on screen.
    QVERIFY2(renders < steps / 2, QByteArray::number(renders));
    // The lists can be read without the lock here because the wait above has ended the renders.
    // The last width must be 40, from step 30.
    QCOMPARE(widths.last(), 10 + steps);
    QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(),
        m_model->livePreview().previewSignature(m_photo, std::nullopt));
}

// The tests defined below this line run as well, since Qt Test follows the declarations in the
// class. The moc output is included in this source because the Q_OBJECT class is declared here and
// not in a header.
QTEST_MAIN(TestPreviewRefresh)
#include "TestPreviewRefresh.moc"

void TestPreviewRefresh::cropIsNormalized_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("offsetX");
    QTest::addColumn<double>("offsetY");
    QTest::addColumn<bool>("none");
    QTest::addColumn<double>("storedZoom");
    QTest::addColumn<double>("storedOffsetX");
    QTest::addColumn<double>("storedOffsetY");
    // When no crop is stored, the last three columns are not compared, so their zeros are mere
    // fillers.
    QTest::newRow("within a ten-thousandth of identity is no crop")
        << 1.00005 << 0.00005 << -0.00005 << true << 0.0 << 0.0 << 0.0;
    // Zoom 5.0 is cut to 4.0 and offset -2.0 to -1.0, while 0.5 is in range and stays; each value
    // is limited on its own.
    QTest::newRow("zoom and offsets are clamped") << 5.0 << -2.0 << 0.5 << false << 4.0 << -1.0 << 0.5;
    QTest::newRow("a real crop is kept as given") << 1.5 << 0.25 << -0.25 << false << 1.5 << 0.25 << -0.25;
}

void TestPreviewRefresh::cropIsNormalized()
{
    QFETCH(double, zoom);
    QFETCH(double, offsetX);
    QFETCH(double, offsetY);
    QFETCH(bool, none);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().setPreviewImageContentTransform(
        ImageContentTransform {zoom, offsetX, offsetY}, false);
    const auto stored = m_model->livePreview().previewImageContentTransform();
    QCOMPARE(!stored.has_value(), none);
    if (stored) {
        QTEST(stored->zoom, "storedZoom");
        QTEST(stored->offsetX, "storedOffsetX");
        QTEST(stored->offsetY, "storedOffsetY");
    }
    // Every call asks for a picture of the new crop.
    const qint64 before = m_model->livePreview().previewRevision();
    settle();
    QVERIFY(m_model->livePreview().previewRevision() > before
        || !m_model->livePreview().previewBorderedImage().isNull());
}

void TestPreviewRefresh::idleReleaseKeepsTheFramedPicture_data()
{
    QTest::addColumn<bool>("dropPreview");
    QTest::newRow("keep the preview") << false;
    QTest::newRow("drop the preview") << true;
}

// Releasing idle memory gives up the original image and the content rectangle in both rows. The
// framed picture and its signature go only when dropPreview is set, and the cached entries stay in
// both cases.
void TestPreviewRefresh::idleReleaseKeepsTheFramedPicture()
{
    QFETCH(bool, dropPreview);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    QVERIFY(!m_model->livePreview().previewOriginalImage().isNull());
    const int cached = m_model->livePreview().previewCacheEntryCount();

    m_model->livePreview().releaseIdleMemory(dropPreview);
    QVERIFY(m_model->livePreview().previewOriginalImage().isNull());
    QCOMPARE(m_model->livePreview().previewContentRect(), QRect());
    QCOMPARE(m_model->livePreview().previewBorderedImage().isNull(), dropPreview);
    QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature().has_value(), !dropPreview);
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), cached);

    // The same look asked for again brings back what the release dropped.
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    QVERIFY(!m_model->livePreview().previewOriginalImage().isNull());
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    QVERIFY(!m_model->livePreview().previewContentRect().isEmpty());
}

void TestPreviewRefresh::idleReleaseLeavesAnOpenEditorItsPictures_data()
{
    // Both tests run over the same two dropPreview values, though here neither value may empty the
    // editor.
    idleReleaseKeepsTheFramedPicture_data();
}

void TestPreviewRefresh::idleReleaseLeavesAnOpenEditorItsPictures()
{
    QFETCH(bool, dropPreview);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    // The editor in its large window, the panel closed: the idle release must not empty it.
    m_model->livePreview().setPreviewImageEditWorkspacePresented(true);
    settle();
    QVERIFY(!m_model->livePreview().previewOriginalImage().isNull());
    m_model->livePreview().releaseIdleMemory(dropPreview);
    QVERIFY(!m_model->livePreview().previewOriginalImage().isNull());
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
}

// A prewarm fills the cache without showing anything; a second one for the same edits joins the
// running task, and one whose source has been replaced must store nothing.
void TestPreviewRefresh::prewarmFillsTheCacheOnce()
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    ImageEditSettings edits;
    edits.exposure = 0.5;
    QVERIFY(!m_model->livePreview().cachedPreviewSnapshot(edits, true));
    m_model->livePreview().prewarmPreviewSnapshot(edits, true);
    m_model->livePreview().prewarmPreviewSnapshot(edits, true); // already running: not started again
    QCOMPARE(m_model->livePreview().previewSnapshotPrewarmTasks().size(), 1);
    m_model->livePreview().waitForPreviewRenders();
    // A task leaves the list when its answer is handled in the event loop, so this polls even
    // though the render itself has ended.
    QTRY_VERIFY(m_model->livePreview().previewSnapshotPrewarmTasks().isEmpty());
    QVERIFY(m_model->livePreview().cachedPreviewSnapshot(edits, true));
    const int entries = m_model->livePreview().previewCacheEntryCount();

    // A prewarm for an image that is no longer shown keeps nothing.
    edits.exposure = -0.5;
    m_model->livePreview().prewarmPreviewSnapshot(edits, true);
    m_model->livePreview().setPreviewSourceURL(
        QUrl::fromLocalFile(ImageFixtures::jpeg(m_folder->path(), "other.jpg", 300, 200)));
    m_model->livePreview().waitForPreviewRenders();
    QTRY_VERIFY(m_model->livePreview().previewSnapshotPrewarmTasks().isEmpty());
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), entries);
}
