/*
 * Drives the model's Quick Look actions through a virtual clock and checks when a copy of the
 * bordered photo is exported, reused, replaced, shown or deleted. Each test sets a source on the
 * live preview, asks the output actions for the preview directly or lets the idle timer do it,
 * then drains background work before looking at files, status text and the panel. A gate around
 * the export counts calls and can hold one in flight, so the source or the look can change under
 * it. The preview panel is a shared object that outlives the tests, so cleanup hides it and drops
 * the model before the gate.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "FakeSystemAppearance.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "PreviewWindowController.h"
#include "QuickLookWindowPresenter.h"
#include "TemporaryFiles.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWaitCondition>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// Milliseconds. The QTRY macros stop polling as soon as the condition holds, so a long limit costs
// time only when a test fails.
constexpr int renderTimeout = 20000;

// The engine's Quick Look export, counted, and held at a gate while the test keeps it closed.
class QuickLookExports
{
public:
    // Opening the gate here releases an export that is still waiting at it.
    ~QuickLookExports() { open(); }

    // The returned function holds a bare pointer to this object, so the object must outlive every
    // export the model starts with it.
    OutputActions::QuickLookExportFunction function()
    {
        return [this](const QUrl& source, const BorderConfiguration& configuration, const QUrl& destination,
                   int maxEdge) {
            {
                // The call is recorded before the wait, so a test can see that an export has
                // started, and where it will write, while it is still held. The block ends the
                // lock before the slow render.
                std::unique_lock lock(m_mutex);
                ++m_started;
                m_destinations.append(destination.toLocalFile());
                m_edges.append(maxEdge);
                m_changed.notify_all();
                // The wait gives the mutex up while it sleeps, which lets the test thread read the
                // counters and call open(). With the gate already open the condition holds at once
                // and nothing waits.
                m_changed.wait(lock, [this] { return m_open; });
            }
            // Thrown after the call was counted but before anything is written, so a failed export
            // adds to started() and leaves no file of its own.
            if (m_fails)
                throw ProcessorError::loadFailed(QStringLiteral("photo.jpg"));
            BorderProcessor().exportQuickLook(source, configuration, destination, maxEdge);
        };
    }
    // Holds back exports that reach the gate from now on; one that has already passed it runs to
    // its end. No notify is needed, since nobody waits for the gate to close.
    void close()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void setFails(bool fails) { m_fails = fails; }
    int started() const
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    // Empty until the first export has started, so wait for started() before relying on it.
    QString lastDestination() const
    {
        std::lock_guard lock(m_mutex);
        return m_destinations.isEmpty() ? QString() : m_destinations.last();
    }
    int lastEdge() const
    {
        std::lock_guard lock(m_mutex);
        return m_edges.isEmpty() ? 0 : m_edges.last();
    }

private:
    // Mutable because the const readers lock it too: the counters are written on the exporting
    // thread and read on the test's.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = true;
    // Atomic because the export reads it after it has let go of the mutex.
    std::atomic_bool m_fails = false;
    int m_started = 0;
    QStringList m_destinations;
    QList<int> m_edges;
};

// Lists the Quick Look copies by name pattern, so other files in the same folder do not disturb
// the counts.
QStringList quickLookFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("Tessaline-QuickLook-*.jpg")}, QDir::Files);
}

} // namespace

// Qt Test calls init() before and cleanup() after each test, and once per row for a test with a
// _data slot, so each starts with a new model, folder and export gate.
class TestQuickLook : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void noSourceSaysSo();
    void secondRequestReusesTheCopyAndALookChangeReplacesIt();
    void toggleWhileVisibleOnlyCloses();
    void sourceChangeDuringTheRenderDropsIt_data();
    void sourceChangeDuringTheRenderDropsIt();
    void renderFailureIsReported();
    void prewarmPreparesTheCopyAfterIdle();
    void prewarmWaitsForTheLookToSettle();
    void prewarmSkipsWhileABatchRuns();
    void prewarmFinishingAfterARefreshDeletesItsFile();
    void discardDeletesTheCopy();
    void jpegOfTheShownPreview();
    void jpegOfNothingFails();

private:
    void showPreview();
    void finishBackgroundWork();
    std::unique_ptr<QTemporaryDir> m_temporary;
    std::unique_ptr<QuickLookExports> m_exports;
    QUrl m_otherPhoto;
};

// The temporary folder is redirected before the model exists, so that copies land where
// quickLookFiles() looks. The counting export goes in last, before a test can ask for a preview.
void TestQuickLook::init()
{
    setUpModelTest();
    m_temporary = std::make_unique<QTemporaryDir>();
    TemporaryFiles::setDirectoryForTesting(m_temporary->path());
    m_photo = photoFixture("photo.jpg", 600, 400);
    m_otherPhoto = photoFixture("other.jpg", 400, 600);
    makePixelModel();
    m_model->outputActions().setQuickLookPresenter(quickLookWindowPresenter());
    m_exports = std::make_unique<QuickLookExports>();
    m_model->outputActions().setQuickLookExportFunction(m_exports->function());
}

// The gate opens first, because background work cannot finish while an export is held at it.
void TestQuickLook::cleanup()
{
    m_exports->open();
    finishBackgroundWork();
    PreviewWindowController::shared().hide();
    // Timers due within the next virtual second run now, while the model they may use still
    // exists.
    m_clock.advanceSeconds(1);
    // The model goes before the exports object, whose address its export function holds.
    m_model.reset();
    m_exports.reset();
    TemporaryFiles::setDirectoryForTesting({});
    m_temporary.reset();
    tearDownModelTest();
}

// Waits for the renders, then delivers what they queued for this thread. The second round picks up
// events that were posted while the first one ran.
void TestQuickLook::finishBackgroundWork()
{
    m_model->livePreview().waitForPreviewRenders();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A full preview of the photo on screen; the Quick Look idle timer it starts is left pending.
void TestQuickLook::showPreview()
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    m_clock.advanceSeconds(0.2);
    // A timeout returns from this helper alone; the calling test goes on, already marked as
    // failed.
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->livePreview().previewBorderedImage().isNull(), renderTimeout);
}

// The status text is cleared first, so the message found afterwards must come from this request.
// No export may start without a source.
void TestQuickLook::noSourceSaysSo()
{
    m_model->setStatusText({});
    m_model->outputActions().quickLookCurrentPreviewImage(false);
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::noPreviewSelected));
    finishBackgroundWork();
    QCOMPARE(m_exports->started(), 0);
}

void TestQuickLook::secondRequestReusesTheCopyAndALookChangeReplacesIt()
{
    auto& controller = PreviewWindowController::shared();
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->outputActions().quickLookCurrentPreviewImage(false);
    // Read before the event loop runs again, so the result of the render cannot have replaced the
    // text yet.
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusProcessingFmt).arg(1));
    finishBackgroundWork();
    QTRY_VERIFY(controller.isPanelVisible());
    QCOMPARE(m_exports->started(), 1);
    QCOMPARE(m_exports->lastEdge(), m_model->livePreview().quickLookTargetMaxEdge());
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusReady));
    const std::optional<QUrl> first = m_model->outputActions().quickLookCachedURL();
    QVERIFY(first);
    QCOMPARE(controller.itemURL(), first);
    // Keeps just the group and other read bits and expects neither: a file with mode 0600 passes,
    // one with 0644 does not.
    QCOMPARE(
        QFileInfo(first->toLocalFile()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());
    // The signature stored with the copy is what a later request is measured against; it has to
    // match the one the preview gives for the same photo.
    QCOMPARE(
        m_model->outputActions().quickLookCachedSignature(), m_model->livePreview().previewSignature(m_photo, std::nullopt));

    // Unchanged look: the same file again, no render.
    controller.hide();
    m_model->outputActions().quickLookCurrentPreviewImage(false);
    finishBackgroundWork();
    QTRY_VERIFY(controller.isPanelVisible());
    QCOMPARE(m_exports->started(), 1);
    QCOMPARE(controller.itemURL(), first);

    // A new look: a new file, and the old one is gone.
    controller.hide();
    // Ten more pixels of frame change the look, so the cached copy no longer fits and a second
    // export has to follow.
    m_model->settings().setPrimaryWidthPixel(m_model->settings().primaryWidthPixel() + 10);
    m_model->outputActions().quickLookCurrentPreviewImage(false);
    finishBackgroundWork();
    QTRY_COMPARE(m_exports->started(), 2);
    QTRY_VERIFY(m_model->outputActions().quickLookCachedURL() != first);
    QVERIFY(QFileInfo::exists(m_model->outputActions().quickLookCachedURL()->toLocalFile()));
    QVERIFY(!QFileInfo::exists(first->toLocalFile()));
    // One file, not two: replacing the copy must not let old ones pile up in the folder.
    QCOMPARE(quickLookFiles(m_temporary->path()).size(), 1);
}

// With the panel open, a toggle closes it and does nothing else, even when the look has changed
// and the cached copy is out of date.
void TestQuickLook::toggleWhileVisibleOnlyCloses()
{
    auto& controller = PreviewWindowController::shared();
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->outputActions().quickLookCurrentPreviewImage(true); // not visible yet: opens
    finishBackgroundWork();
    QTRY_VERIFY(controller.isPanelVisible());
    // Anything the opening left on the clock for this moment runs before the spy starts to count.
    m_clock.advanceSeconds(0.1);

    QSignalSpy posts(&NotificationHub::shared(), &NotificationHub::posted);
    const quint64 generation = m_model->outputActions().quickLookPrewarmGeneration();
    m_model->settings().setPrimaryWidthPixel(m_model->settings().primaryWidthPixel() + 10);
    m_model->outputActions().quickLookCurrentPreviewImage(true);
    finishBackgroundWork();
    QVERIFY(!controller.isPanelVisible());
    QCOMPARE(m_exports->started(), 1); // the changed look was not rendered
    // The closing call moves the prewarm generation on as well.
    QVERIFY(m_model->outputActions().quickLookPrewarmGeneration() != generation);
    m_clock.advanceSeconds(0.05);
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().first().toString(), QLatin1String(Notifications::requestOpenPopover));
}

// Both rows switch to another photo while the export is held; the second also cancels the prewarm,
// which must not change the outcome.
void TestQuickLook::sourceChangeDuringTheRenderDropsIt_data()
{
    QTest::addColumn<bool>("cancelToo");
    QTest::newRow("another source") << false;
    QTest::newRow("another source, prewarm cancelled as the session does") << true;
}

void TestQuickLook::sourceChangeDuringTheRenderDropsIt()
{
    QFETCH(bool, cancelToo);
    auto& controller = PreviewWindowController::shared();
    // The shared controller may still hold an item from an earlier test, so the check below
    // compares with this value instead of expecting none.
    const std::optional<QUrl> shownBefore = controller.itemURL();
    // Closed before the request, so the source is certain to change while the export is in flight.
    m_exports->close();
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->outputActions().quickLookCurrentPreviewImage(false);
    QTRY_COMPARE(m_exports->started(), 1);
    const QString renderFile = m_exports->lastDestination();

    m_model->livePreview().setPreviewSourceURL(m_otherPhoto);
    if (cancelToo)
        m_model->outputActions().cancelQuickLookPrewarm();
    m_exports->open();
    finishBackgroundWork();
    m_clock.advanceSeconds(0.1);

    // The export did finish and write once the gate opened, so its file has to be deleted when the
    // result turns out to belong to the old source.
    QVERIFY(!QFileInfo::exists(renderFile));
    QVERIFY(quickLookFiles(m_temporary->path()).isEmpty());
    QVERIFY(!m_model->outputActions().quickLookCachedURL());
    QVERIFY(!controller.isPanelVisible());
    QCOMPARE(controller.itemURL(), shownBefore);
    // The request came to nothing; the status line does not go on saying it is working.
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusReady));
}

// The expected status nests the export's own error text inside the general encoding message. A
// failure must leave neither a file nor a cached URL.
void TestQuickLook::renderFailureIsReported()
{
    m_exports->setFails(true);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->outputActions().quickLookCurrentPreviewImage(false);
    finishBackgroundWork();
    QCOMPARE(m_model->statusText(),
        L10n::t(L10nKey::errEncodeFailedFmt)
            .arg(ProcessorError::loadFailed(QStringLiteral("photo.jpg")).localizedDescription()));
    QVERIFY(quickLookFiles(m_temporary->path()).isEmpty());
    QVERIFY(!m_model->outputActions().quickLookCachedURL());
}

// The idle wait ends between 1.0 and 1.5 virtual seconds after showPreview(): no export at the
// first mark, one at the second.
void TestQuickLook::prewarmPreparesTheCopyAfterIdle()
{
    showPreview();
    m_clock.advanceSeconds(1.0);
    finishBackgroundWork();
    QCOMPARE(m_exports->started(), 0);
    m_clock.advanceSeconds(0.5);
    finishBackgroundWork();
    QCOMPARE(m_exports->started(), 1);
    QVERIFY(m_model->outputActions().quickLookCachedURL());
    QCOMPARE(m_model->outputActions().quickLookCachedMaxEdge(), m_model->livePreview().quickLookTargetMaxEdge());
    QVERIFY(!m_model->outputActions().isQuickLookPrewarmRunning());
    QVERIFY(!PreviewWindowController::shared().isPanelVisible()); // prepared, not shown

    // The request that follows opens the prepared copy without rendering.
    m_model->outputActions().quickLookCurrentPreviewImage(false);
    finishBackgroundWork();
    QTRY_VERIFY(PreviewWindowController::shared().isPanelVisible());
    QCOMPARE(m_exports->started(), 1);
    QCOMPARE(PreviewWindowController::shared().itemURL(), m_model->outputActions().quickLookCachedURL());

    // Idle again with nothing changed: the prepared copy is kept.
    m_model->livePreview().schedulePreviewRefresh(false);
    // Two seconds are well past the idle wait, so a count still at 1 means the timer had its
    // chance and found the copy current.
    m_clock.advanceSeconds(2);
    finishBackgroundWork();
    QCOMPARE(m_exports->started(), 1);
}

// A new refresh request restarts the idle wait. The export comes 1.6 s after the last request, and
// its signature is that of the changed look.
void TestQuickLook::prewarmWaitsForTheLookToSettle()
{
    showPreview();
    m_clock.advanceSeconds(1.0);
    m_model->settings().setPrimaryWidthPixel(m_model->settings().primaryWidthPixel() + 10);
    m_model->livePreview().schedulePreviewRefresh(false);
    m_clock.advanceSeconds(1.0); // 2 s after the first request, 1 s after the last
    finishBackgroundWork();
    QCOMPARE(m_exports->started(), 0);
    m_clock.advanceSeconds(0.6);
    finishBackgroundWork();
    QCOMPARE(m_exports->started(), 1);
    QCOMPARE(
        m_model->outputActions().quickLookCachedSignature(), m_model->livePreview().previewSignature(m_photo, std::nullopt));
}

// The batch is held inside its render function while the idle wait runs out. That function uses
// this test's locals by reference, so the batch has to end before the test returns.
void TestQuickLook::prewarmSkipsWhileABatchRuns()
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    m_model->batchQueue().setBatchRenderFunction(
        [&](const QUrl& file, const BorderConfiguration& configuration) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return open; });
            ProcessingReport report;
            Q_UNUSED(file);
            Q_UNUSED(configuration);
            return report;
        });
    const QUrl batchFile = QUrl::fromLocalFile(ImageFixtures::jpeg(m_folder->path(), "batch.jpg", 64, 48));
    m_model->batchQueue().processInputURLs({batchFile}, BatchQueue::InputProcessingTrigger::external);
    QTRY_VERIFY_WITH_TIMEOUT(m_model->batchQueue().isProcessing(), renderTimeout);

    showPreview();
    m_clock.advanceSeconds(2);
    finishBackgroundWork();
    QCOMPARE(m_exports->started(), 0);
    QVERIFY(!m_model->outputActions().quickLookCachedURL());

    {
        // The flag changes under the mutex, so the worker cannot check it, miss the notify and
        // then sleep on.
        std::lock_guard lock(mutex);
        open = true;
    }
    changed.notify_all();
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), renderTimeout);
}

// The gate is closed before the idle wait ends, which keeps the prewarm in flight while a new
// refresh outdates it.
void TestQuickLook::prewarmFinishingAfterARefreshDeletesItsFile()
{
    showPreview();
    m_exports->close();
    m_clock.advanceSeconds(1.6);
    QTRY_COMPARE(m_exports->started(), 1);
    QVERIFY(m_model->outputActions().isQuickLookPrewarmRunning());
    const QString prewarmFile = m_exports->lastDestination();

    m_model->livePreview().schedulePreviewRefresh(false); // same look, but any request makes the export stale
    // The running state drops at once, though the export itself is still held at the gate.
    QVERIFY(!m_model->outputActions().isQuickLookPrewarmRunning());
    m_exports->open();
    finishBackgroundWork();
    QVERIFY(!QFileInfo::exists(prewarmFile));
    QVERIFY(!m_model->outputActions().quickLookCachedURL());
    QVERIFY(quickLookFiles(m_temporary->path()).isEmpty());
}

// Discarding removes the file together with its URL, signature and edge length, so no later
// request can match a copy that is gone.
void TestQuickLook::discardDeletesTheCopy()
{
    showPreview();
    m_clock.advanceSeconds(1.6);
    finishBackgroundWork();
    const std::optional<QUrl> copy = m_model->outputActions().quickLookCachedURL();
    QVERIFY(copy && QFileInfo::exists(copy->toLocalFile()));
    m_model->outputActions().discardQuickLookCache();
    QVERIFY(!QFileInfo::exists(copy->toLocalFile()));
    QVERIFY(!m_model->outputActions().quickLookCachedURL());
    QVERIFY(!m_model->outputActions().quickLookCachedSignature());
    QVERIFY(!m_model->outputActions().quickLookCachedMaxEdge());
    m_model->outputActions().discardQuickLookCache(); // nothing left to delete: no harm
}

// Writes a picture that is already in memory, with no render, and reads it back. JPEG is lossy, so
// a red of 200 may come back as anything from 195 to 205.
void TestQuickLook::jpegOfTheShownPreview()
{
    QImage picture(120, 80, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 40, 40));
    const QString path = m_temporary->filePath(QStringLiteral("copy.jpg"));
    OutputActions::writeQuickLookJPEG(picture, QUrl::fromLocalFile(path));
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage read = reader.read();
    QCOMPARE(read.size(), picture.size());
    QVERIFY(qAbs(qRed(read.pixel(60, 40)) - 200) < 6);
    QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions());
}

// A null image and a folder that does not exist both have to throw. The null image must not leave
// an empty file behind either.
void TestQuickLook::jpegOfNothingFails()
{
    const QString path = m_temporary->filePath(QStringLiteral("nothing.jpg"));
    QVERIFY_THROWS_EXCEPTION(
        ProcessorError, OutputActions::writeQuickLookJPEG(QImage(), QUrl::fromLocalFile(path)));
    QVERIFY(!QFileInfo::exists(path));
    const QString unwritable = m_temporary->filePath(QStringLiteral("missing/folder/copy.jpg"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY_THROWS_EXCEPTION(
        ProcessorError, OutputActions::writeQuickLookJPEG(picture, QUrl::fromLocalFile(unwritable)));
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TestQuickLook)
#include "TestQuickLook.moc"
