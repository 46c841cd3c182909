/*
 * Checks how a BatchQueue saves preview images: how a stored look becomes a BorderConfiguration,
 * in which order images are rendered, and what counters, status texts and alerts show when a run
 * finishes, fails, is stopped or has other work waiting behind it. The save tests put a
 * RecordingRender in place of the queue's render function, load photos into the preview session,
 * and ask the queue to save. The recorder still calls the default render, so written output can be
 * counted on disk as well. To catch a run midway, a test names a file to hold, polls waiting()
 * until it is 1, acts on the queue and then calls open().
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BatchTestFixture.h"
#include "BorderWorkflowModel.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ParallelBatchRunner.h"
#include "PresetData.h"
#include "PreviewSessionItem.h"
#include "PreviewSessionStore.h"
#include "TestDefaults.h"
#include "VipsRuntime.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>

using Model = BorderWorkflowModel;
using Trigger = BatchQueue::InputProcessingTrigger;

// Lets a PresetData travel in a QVariant, as the "look" column of ringsOfAStoredLook needs. The
// macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(PresetData)

namespace {

// Green and blue are fixed, so looks differ only by red and pixel width; the tests recognise an
// image's look by that width. Fields not set here keep the defaults of PresetData.
PresetData lookOf(int red, int pixelWidth)
{
    PresetData look;
    look.primaryWidthUnit = QStringLiteral("pixel");
    look.primaryWidthPixel = pixelWidth;
    look.primaryRed = red;
    look.primaryGreen = 10;
    look.primaryBlue = 20;
    return look;
}

// The display name drops the folder and the last suffix: "/in/c.jpg" becomes "c".
PreviewSessionItem itemFor(const QUrl& url, const PresetData& look)
{
    PreviewSessionItem item;
    item.sourceURL = url;
    item.displayName = QFileInfo(url.toLocalFile()).completeBaseName();
    item.framePreset = look;
    return item;
}

// The engine's render, recording what it was asked to do; a file may be held after it was
// written (the moment between two images) or before (while it is in the engine).
class RecordingRender
{
public:
    ~RecordingRender() { open(); }

    // Held names are bare file names, compared with QUrl::fileName(). Set them before the run
    // starts, because the render reads them without the lock.
    void holdAfter(const QString& name) { m_holdAfter = name; }
    void holdBefore(const QString& name) { m_holdBefore = name; }
    // Makes each report claim that its original went to a fallback trash. Nothing is moved; the
    // notice only lets a test follow what happens to the reports of written images.
    void addNoticeToEach() { m_notices = true; }

    // The returned function keeps a bare pointer to this recorder, so the recorder must outlive
    // the model that uses it. The tests declare it before the model, which destroys it after the
    // model.
    BatchQueue::BatchRenderFunction render()
    {
        return [this](const QUrl& file, const BorderConfiguration& configuration) {
            const QString name = file.fileName();
            {
                // The lock covers only the two appends. It must be released before wait(), which
                // locks the same non-recursive mutex, and it would otherwise block files() and
                // waiting() for the whole render.
                std::lock_guard lock(m_mutex);
                // Noted before the engine runs, so files() also lists an image that is still held
                // or that the engine then fails on.
                m_files.append(name);
                m_configurations.append(configuration);
            }
            // Held here, the file counts as being in the engine: it is in files(), but its output
            // is not written yet.
            if (name == m_holdBefore)
                wait();
            ProcessingReport report = ParallelBatchRunner::defaultRender()(file, configuration);
            if (m_notices)
                report.notices.append(ProcessingNotice::movedToFallbackTrash(
                    file, QUrl::fromLocalFile(QStringLiteral("/elsewhere/Quorvel Trash/") + name)));
            // Held here, the output is on disk but the queue has not received the report, so a
            // stop requested now falls between this image and the next.
            if (name == m_holdAfter)
                wait();
            return report;
        };
    }
    // Opening is one-way: m_open is never reset, so later images pass both holds without stopping.
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    // Tests poll this until it is 1, which proves that the render has reached its hold before they
    // act on the queue.
    int waiting() const
    {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    // Returns a copy made under the lock, so a test can compare it while the render goes on
    // appending.
    QStringList files() const
    {
        std::lock_guard lock(m_mutex);
        return m_files;
    }
    QList<BorderConfiguration> configurations() const
    {
        std::lock_guard lock(m_mutex);
        return m_configurations;
    }

private:
    void wait()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        // Waiting releases the mutex, which lets waiting() and open() in meanwhile. The predicate
        // covers spurious wake-ups and also an open() that came first, in which case the call
        // returns at once.
        m_changed.wait(lock, [this] { return m_open; });
        --m_waiting;
    }

    QString m_holdAfter;
    QString m_holdBefore;
    bool m_notices = false;
    // Guards m_open, m_waiting, m_files and m_configurations; mutable so that the const getters
    // can lock it. The hold names and m_notices are outside it and must not change during a run.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_waiting = 0;
    QStringList m_files;
    QList<BorderConfiguration> m_configurations;
};

} // namespace

// QObject has to stay the first base, as moc requires. Qt Test pairs each slot ending in _data
// with the slot of the same name without it, and runs that one once per row.
class TestPreviewImagesProcessing : public QObject, public BatchTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ringsOfAStoredLook_data();
    void ringsOfAStoredLook();
    void restOfTheConfiguration();
    void saveAllRendersInSessionOrder();
    void saveCurrent_data();
    void saveCurrent();
    void writtenImagesCountWhenTheRunEndsEarly_data();
    void writtenImagesCountWhenTheRunEndsEarly();
    void saveDuringABatchWaitsBehindIt();
    void stopDropsAWaitingSave();
    void waitersJoinARunningSave();
    void failedSaveHandsOverToTheWaitingBatch();

private:
    // Loads the photos as preview images with the given looks; the one at `selected` is shown.
    void load(Model& model, const QList<QUrl>& urls, const QList<PresetData>& looks, int selected);
};

// Runs once before the other tests. When it fails, Qt Test runs none of them, so no test renders
// without libvips.
void TestPreviewImagesProcessing::initTestCase()
{
    QVERIFY(VipsRuntime::ensureStarted());
}

// Called before each test and each data row, with cleanup() after it, so rows do not share the
// fixture's state.
void TestPreviewImagesProcessing::init()
{
    setUpBatchTest();
}

void TestPreviewImagesProcessing::cleanup()
{
    tearDownBatchTest();
}

// Looks belong to urls by position, so there must be at least as many looks as urls, and
// `selected` must be a valid index. The items go in before the index that refers to them. The
// settings are not written here: a test that wants a certain look on screen sets it itself.
void TestPreviewImagesProcessing::load(
    Model& model, const QList<QUrl>& urls, const QList<PresetData>& looks, int selected)
{
    QList<PreviewSessionItem> items;
    for (qsizetype i = 0; i < urls.size(); ++i)
        items.append(itemFor(urls.at(i), looks.at(i)));
    model.previewSessionStore().setItems(items);
    model.previewSessionStore().setSelectedIndex(selected);
    model.livePreview().setPreviewSourceURL(urls.at(selected));
}

void TestPreviewImagesProcessing::ringsOfAStoredLook_data()
{
    QTest::addColumn<PresetData>("look");
    QTest::addColumn<int>("rings");
    QTest::addColumn<bool>("firstInPixels");
    QTest::addColumn<QColor>("firstColor");
    QTest::addColumn<QString>("firstLabel");

    // Red 200, green 10 and blue 20 are C8, 0A and 14 in hex, hence the label #C80A14.
    PresetData single = lookOf(200, 40);
    QTest::newRow("second ring off: one ring in pixels")
        << single << 1 << true << QColor(200, 10, 20) << QStringLiteral("#C80A14");
    PresetData twoRings = single;
    twoRings.doubleBorderEnabled = true;
    // Only red is set for the second ring, which is expected as (1, 0, 0) with the width the
    // preset has by default.
    twoRings.secondaryRed = 1;
    QTest::newRow("second ring on: two rings")
        << twoRings << 2 << true << QColor(200, 10, 20) << QStringLiteral("#C80A14");
    PresetData outOfRange = single;
    // Each channel is limited to 0..255 on its own: 300 becomes 255, -5 becomes 0, and 128 stays
    // (80 in hex). The label must show the limited colour, not the stored numbers.
    outOfRange.primaryRed = 300;
    outOfRange.primaryGreen = -5;
    outOfRange.primaryBlue = 128;
    QTest::newRow("colour (300, -5, 128) drawn as (255, 0, 128)")
        << outOfRange << 1 << true << QColor(255, 0, 128) << QStringLiteral("#FF0080");
    PresetData percent = single;
    // The pixel width of 40 is still stored, but the unit decides: the ring must take
    // primaryWidthPercent instead.
    percent.primaryWidthUnit = QStringLiteral("percent");
    QTest::newRow("percent width") << percent << 1 << false << QColor(200, 10, 20)
                                   << QStringLiteral("#C80A14");
    PresetData unknownUnit = single;
    unknownUnit.primaryWidthUnit = QStringLiteral("furlong");
    QTest::newRow("unknown unit counts as percent")
        << unknownUnit << 1 << false << QColor(200, 10, 20) << QStringLiteral("#C80A14");
}

void TestPreviewImagesProcessing::ringsOfAStoredLook()
{
    QFETCH(PresetData, look);
    QFETCH(int, rings);
    QFETCH(bool, firstInPixels);
    QFETCH(QColor, firstColor);
    QFETCH(QString, firstLabel);
    auto model = makeModel();
    // Builds the configuration directly, with no output folder and no render, so this test needs
    // no photo.
    const BorderConfiguration configuration = model->batchQueue().buildConfiguration(look, std::nullopt);
    QCOMPARE(configuration.layers.size(), rings);
    const BorderLayer& first = configuration.layers.first();
    QCOMPARE(first.width.isPixel(), firstInPixels);
    if (firstInPixels)
        QCOMPARE(first.width.pixels(), int(look.primaryWidthPixel));
    else
        QCOMPARE(first.width.percentValue(), look.primaryWidthPercent);
    // QColor's comparison also looks at how the colour is specified, so the value is brought to
    // plain RGB before it is compared.
    QCOMPARE(first.color.toRgb(), firstColor);
    QCOMPARE(first.color.alphaF(), 1.0);
    QCOMPARE(first.label, firstLabel);
    if (rings == 2) {
        QCOMPARE(configuration.layers.at(1).width, WidthSpec::percent(look.secondaryWidthPercent));
        QCOMPARE(configuration.layers.at(1).color.toRgb(), QColor(1, 0, 0));
    }
}

void TestPreviewImagesProcessing::restOfTheConfiguration()
{
    auto model = makeModel();
    AppSettings& settings = model->settings();
    // The settings' look differs from the stored one everywhere; only their output side counts.
    settings.setShadowEnabled(true);
    settings.setBlackAndWhiteEnabled(true);
    settings.setOutputFormatMode(OutputFormatMode::png);
    settings.setJPEGQuality(0.5);
    settings.setOutputMaxLongEdge(1234);
    // An edit of the image shown in the live preview. It must not leak into a configuration built
    // from a stored look, which is checked below through contentTransform.
    model->livePreview().setPreviewImageContentTransform(ImageContentTransform {2, 0.5, 0}, false);

    PresetData look = lookOf(1, 2);
    look.shadowEnabled = false;
    look.roundedCornersEnabled = true;
    look.cornerRadiusPercent = 22;
    // The names from here to the tone match no known value. Each must fall back instead of
    // failing: look to neutral, filter to none, ratio to no ratio, mode to fit and tone to
    // cinematic.
    look.blackAndWhiteLook = QStringLiteral("noSuchLook");
    look.blackAndWhiteColorFilter = QStringLiteral("noSuchFilter");
    look.outputAspectRatioPreset = QStringLiteral("noSuchRatio");
    look.outputAspectMode = QStringLiteral("noSuchMode");
    look.nimbusTone = QStringLiteral("noSuchTone");
    look.outputBackgroundStyle = QStringLiteral("nimbus");
    const QUrl folder = fileURL(m_root);
    const BorderConfiguration configuration = model->batchQueue().buildConfiguration(look, folder);

    QVERIFY(!configuration.shadowEnabled);
    QVERIFY(!configuration.blackAndWhiteEnabled);
    QVERIFY(configuration.roundedCornersEnabled);
    QCOMPARE(configuration.cornerRadiusPercent, 22.0);
    QCOMPARE(configuration.blackAndWhiteLook, BlackAndWhiteLook::neutral);
    QCOMPARE(configuration.blackAndWhiteColorFilter, BlackAndWhiteColorFilter::none);
    QVERIFY(!configuration.outputAspectRatio);
    QCOMPARE(configuration.outputAspectMode, OutputAspectMode::fit);
    QCOMPARE(configuration.nimbusTone, NimbusTone::cinematic);
    // The look stores "nimbus", yet solid is expected here, in a configuration that has no aspect
    // ratio.
    QCOMPARE(configuration.outputBackgroundStyle, OutputBackgroundStyle::solid);
    QCOMPARE(configuration.imageEditSettings, ImageEditSettings::neutral());
    QVERIFY(!configuration.contentTransform);
    QCOMPARE(configuration.outputDirectory, std::optional<QUrl>(folder));
    QCOMPARE(configuration.outputFormatMode, OutputFormatMode::png);
    QCOMPARE(configuration.jpegQuality, 0.5);
    QCOMPARE(configuration.outputMaxLongEdge, 1234);

    // A known name gives a ratio (1x1 is 1.0), so the empty one above came from the unknown name.
    look.outputAspectRatioPreset = QStringLiteral("square1x1");
    QCOMPARE(
        model->batchQueue().buildConfiguration(look, folder).outputAspectRatio, std::optional<double>(1.0));
}

void TestPreviewImagesProcessing::saveAllRendersInSessionOrder()
{
    const QString source = QDir(m_root).filePath("in");
    // Deliberately not in alphabetical order: sorting by name would give a, b, c and fail the
    // check on the rendered files.
    const QList<QUrl> urls {
        fileURL(photo(source, "c.jpg")), fileURL(photo(source, "a.jpg")), fileURL(photo(source, "b.jpg"))};
    RecordingRender recorder;
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(recorder.render());
    // Index 1 is selected, so a.jpg, stored with width 12, is the image that takes the look on
    // screen.
    load(*model, urls, {lookOf(100, 11), lookOf(101, 12), lookOf(102, 13)}, 1);
    // The look on screen is the selected image's look now, whatever it was stored with.
    model->settings().setPrimaryWidthUnit(WidthUnit::pixel);
    model->settings().setPrimaryWidthPixel(77);
    model->settings().setPrimaryRGB(7, 8, 9);

    // The spies are set up before the save starts, or its first signals would be missed.
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QSignalSpy done(&model->batchQueue(), &BatchQueue::processingDoneChanged);
    QSignalSpy pulse(&model->batchQueue(), &BatchQueue::processingCompletionPulseChanged);
    model->batchQueue().processAllPreviewSessionItems();
    // Checked without waiting: the state, the total, the status text and the start time must be in
    // place when the call returns.
    QVERIFY(model->batchQueue().isProcessing());
    QCOMPARE(model->batchQueue().processingTotal(), 3);
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusProcessingFmt, 3));
    QVERIFY(model->batchQueue().processingStartedAt());
    WAIT_FOR_RUN_END(*model, processing);

    QCOMPARE(recorder.files(), QStringList({"c.jpg", "a.jpg", "b.jpg"}));
    const QList<BorderConfiguration> configurations = recorder.configurations();
    QCOMPARE(configurations.at(0).layers.first().width, WidthSpec::pixel(11));
    // 77 from the screen replaces the stored 12, while the neighbours keep their own 11 and 13.
    QCOMPARE(configurations.at(1).layers.first().width, WidthSpec::pixel(77));
    QCOMPARE(configurations.at(1).layers.first().color.toRgb(), QColor(7, 8, 9));
    QCOMPARE(configurations.at(2).layers.first().width, WidthSpec::pixel(13));
    // The look on screen is also written back into the session item, not just used for this
    // render.
    QCOMPARE(model->previewSessionStore().items().at(1).framePreset.primaryWidthPixel, 77);

    QList<int> progress;
    for (const QList<QVariant>& change : done)
        progress.append(change.at(0).toInt());
    // One step per image, then back to 0 when the run ends.
    QCOMPARE(progress, QList<int>({1, 2, 3, 0}));
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 3));
    QCOMPARE(model->batchQueue().lastOutputCount(), 3);
    QCOMPARE(model->settings().totalProcessedCount(), 3);
    QCOMPARE(pulse.size(), 1);
    QVERIFY(!model->batchQueue().processingStartedAt());
    QCOMPARE(outputNamesUnder(source).size(), 3);
    QVERIFY(m_alerts.isEmpty());
}

void TestPreviewImagesProcessing::saveCurrent_data()
{
    QTest::addColumn<QString>("shown"); // "nothing", "selected item" or "other file"
    QTest::addColumn<QString>("expectedFile");
    QTest::addColumn<int>("expectedWidth");
    // Nothing is rendered in this row, so its width of 0 is not compared. The empty file name
    // selects the early return in the test.
    QTest::newRow("nothing shown") << QStringLiteral("nothing") << QString() << 0;
    // a.jpg is stored with width 11, so 55 can only come from the settings.
    QTest::newRow("the selected preview image, with the look on screen")
        << QStringLiteral("selected item") << QStringLiteral("a.jpg") << 55;
    QTest::newRow("a file that is no preview image goes the batch road")
        << QStringLiteral("other file") << QStringLiteral("loose.jpg") << 55;
}

void TestPreviewImagesProcessing::saveCurrent()
{
    QFETCH(QString, shown);
    QFETCH(QString, expectedFile);
    QFETCH(int, expectedWidth);
    const QString source = QDir(m_root).filePath("in");
    const QUrl a = fileURL(photo(source, "a.jpg"));
    const QUrl b = fileURL(photo(source, "b.jpg"));
    const QUrl loose = fileURL(photo(source, "loose.jpg"));
    RecordingRender recorder;
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(recorder.render());
    model->settings().setPrimaryWidthUnit(WidthUnit::pixel);
    model->settings().setPrimaryWidthPixel(55);
    if (shown != QLatin1String("nothing"))
        load(*model, {a, b}, {lookOf(1, 11), lookOf(2, 12)}, 0);
    // The selection stays on a.jpg while the preview shows another file. The file shown must win
    // over the selected item.
    if (shown == QLatin1String("other file"))
        model->livePreview().setPreviewSourceURL(loose);
    else if (shown == QLatin1String("nothing"))
        model->livePreview().setPreviewSourceURL(QUrl());

    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processCurrentPreviewImage();
    if (expectedFile.isEmpty()) {
        QCOMPARE(model->statusText(), L10n::t(L10nKey::noPreviewSelected));
        // Runs the event loop for a moment, so that a run started late would still be caught by
        // the check below.
        QTest::qWait(100);
        QVERIFY(processing.isEmpty());
        QCOMPARE(m_statusTexts, QStringList({L10n::t(L10nKey::noPreviewSelected)}));
        return;
    }
    WAIT_FOR_RUN_END(*model, processing);
    // Exactly one file: the other session image, b.jpg, must not be rendered along with it.
    QCOMPARE(recorder.files(), QStringList({expectedFile}));
    QCOMPARE(recorder.configurations().first().layers.first().width, WidthSpec::pixel(expectedWidth));
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 1));
    QCOMPARE(model->settings().totalProcessedCount(), 1);
}

void TestPreviewImagesProcessing::writtenImagesCountWhenTheRunEndsEarly_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("stopped between the first and the second image") << true;
    QTest::newRow("engine error at the second image") << false;
}

void TestPreviewImagesProcessing::writtenImagesCountWhenTheRunEndsEarly()
{
    QFETCH(bool, stop);
    const QString source = QDir(m_root).filePath("in");
    const QUrl first = fileURL(photo(source, "first.jpg"));
    // The error row uses a truncated JPEG as the second image, so the first is written normally
    // before the engine fails.
    const QUrl second = stop ? fileURL(photo(source, "second.jpg"))
                             : fileURL(ImageFixtures::truncatedJpeg(source, "second.jpg", 600, 400));
    const QUrl third = fileURL(photo(source, "third.jpg"));
    RecordingRender recorder;
    recorder.addNoticeToEach();
    if (stop)
        recorder.holdAfter(QStringLiteral("first.jpg"));
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(recorder.render());
    load(*model, {first, second, third}, {lookOf(1, 11), lookOf(2, 12), lookOf(3, 13)}, 0);

    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QSignalSpy pulse(&model->batchQueue(), &BatchQueue::processingCompletionPulseChanged);
    model->batchQueue().processAllPreviewSessionItems();
    if (stop) {
        QTRY_COMPARE_WITH_TIMEOUT(recorder.waiting(), 1, runTimeout);
        // The first image is written but still held, so the stop must be asked for before open();
        // in the other order the second image could already start.
        model->batchQueue().cancelProcessing();
        QCOMPARE(model->statusText(), L10n::t(L10nKey::statusStopping));
        recorder.open();
    }
    WAIT_FOR_RUN_END(*model, processing);

    // After a stop the second image never reaches the render. After an error it is listed, because
    // the recorder notes a file before rendering it. The third is reached in neither case.
    QCOMPARE(recorder.files(), stop ? QStringList({"first.jpg"}) : QStringList({"first.jpg", "second.jpg"}));
    QCOMPARE(outputNamesUnder(source).size(), 1);
    QVERIFY(outputNamesUnder(source).first().startsWith(QStringLiteral("first-border-")));
    // The image written before the end counts, and what became of its original is told.
    QCOMPARE(model->batchQueue().lastOutputCount(), 1);
    QCOMPARE(model->settings().totalProcessedCount(), 1);
    // The running counter is back at 0 while lastOutputCount keeps the 1: the result of an ended
    // run is read from the latter.
    QCOMPARE(model->batchQueue().processingDone(), 0);
    QVERIFY(!model->batchQueue().isCancelling());
    // The completion pulse belongs to a full finish, so neither a stop nor an error may send it.
    QCOMPARE(pulse.size(), 0);
    // One alert carries both the trash notice and, in the error row, the failure.
    QCOMPARE(m_alerts.size(), 1);
    const QString text = m_alerts.first().informativeText;
    QVERIFY2(text.contains(QStringLiteral("1 original file(s) could not be moved")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Examples: first.jpg")), qPrintable(text));
    if (stop) {
        QCOMPARE(model->statusText(), L10n::t(L10nKey::statusCancelled));
    } else {
        // The engine's message is not spelled out here; the alert must repeat the status text
        // after the file name. The next check makes sure that text is not the finished message.
        QVERIFY(text.contains(QStringLiteral("second.jpg: ") + model->statusText()));
        QVERIFY(model->statusText() != L10n::tf(L10nKey::statusFinishedFmt, 1));
    }
}

void TestPreviewImagesProcessing::saveDuringABatchWaitsBehindIt()
{
    const QString batch = QDir(m_root).filePath("batch");
    const QString previews = QDir(m_root).filePath("previews");
    const QUrl running = fileURL(photo(batch, "running.jpg"));
    const QUrl queuedBefore = fileURL(photo(batch, "before.jpg"));
    const QUrl queuedAfter = fileURL(photo(batch, "after.jpg"));
    const QList<QUrl> shown {fileURL(photo(previews, "p1.jpg")), fileURL(photo(previews, "p2.jpg"))};
    RecordingRender recorder;
    recorder.holdBefore(QStringLiteral("running.jpg"));
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(recorder.render());
    load(*model, shown, {lookOf(1, 11), lookOf(2, 12)}, 0);

    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({running}, Trigger::external);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.waiting(), 1, runTimeout);
    const auto startedAt = model->batchQueue().processingStartedAt();
    model->batchQueue().processInputURLs({queuedBefore}, Trigger::external);
    // The total grows some time after processInputURLs returns, so it is polled. Waiting here also
    // makes sure that before.jpg is queued ahead of the save.
    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingTotal(), 2, runTimeout);

    model->batchQueue().processAllPreviewSessionItems();
    // The batch keeps its thread, counters and start; the save only joins the totals.
    QVERIFY(model->batchQueue().isProcessing());
    // Two files from the batches plus two preview images. A save joins the total at once, so no
    // polling is needed.
    QCOMPARE(model->batchQueue().processingTotal(), 4);
    QCOMPARE(model->batchQueue().processingDone(), 0);
    QCOMPARE(model->batchQueue().processingStartedAt(), startedAt);
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusProcessingFmt, 4));
    model->batchQueue().processInputURLs({queuedAfter}, Trigger::external);
    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingTotal(), 5, runTimeout);
    QCOMPARE(recorder.files(), QStringList({"running.jpg"}));

    recorder.open();
    WAIT_FOR_RUN_END(*model, processing);
    // First in, first out: the save comes between the batches queued before and after it.
    QCOMPARE(recorder.files(), QStringList({"running.jpg", "before.jpg", "p1.jpg", "p2.jpg", "after.jpg"}));
    // Index 3 is p2.jpg, which keeps its stored width of 12 although it waited behind other work.
    QCOMPARE(recorder.configurations().at(3).layers.first().width, WidthSpec::pixel(12));
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 5));
    // The finished text appears once, for all five images: passing from one queued job to the next
    // does not end the run.
    QCOMPARE(m_statusTexts.count(L10n::tf(L10nKey::statusFinishedFmt, 5)), 1);
    QCOMPARE(model->settings().totalProcessedCount(), 5);
    QCOMPARE(outputNamesUnder(previews).size(), 2);
}

void TestPreviewImagesProcessing::stopDropsAWaitingSave()
{
    const QString batch = QDir(m_root).filePath("batch");
    const QString previews = QDir(m_root).filePath("previews");
    const QUrl running = fileURL(photo(batch, "running.jpg"));
    const QUrl later = fileURL(photo(batch, "later.jpg"));
    const QList<QUrl> shown {fileURL(photo(previews, "p1.jpg"))};
    RecordingRender recorder;
    recorder.holdBefore(QStringLiteral("running.jpg"));
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(recorder.render());
    load(*model, shown, {lookOf(1, 11)}, 0);

    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({running}, Trigger::external);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.waiting(), 1, runTimeout);
    model->batchQueue().processAllPreviewSessionItems();
    // One running file plus one waiting preview image.
    QCOMPARE(model->batchQueue().processingTotal(), 2);
    model->batchQueue().cancelProcessing();
    // A save asked for during the stop is dropped as well.
    model->batchQueue().processCurrentPreviewImage();
    QCOMPARE(model->statusText(), L10n::t(L10nKey::statusStopping));
    // Still 2: the save asked for during the stop was not added.
    QCOMPARE(model->batchQueue().processingTotal(), 2);
    recorder.open();
    WAIT_FOR_RUN_END(*model, processing);
    QCOMPARE(model->statusText(), L10n::t(L10nKey::statusCancelled));

    // The next run does not bring the dropped save back.
    processing.clear();
    // The recorder has been open since the first run, so this one is not held.
    model->batchQueue().processInputURLs({later}, Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);
    QCOMPARE(recorder.files(), QStringList({"running.jpg", "later.jpg"}));
    QCOMPARE(outputNamesUnder(previews).size(), 0);
    // The count starts afresh: one image, with nothing carried over from the cancelled run.
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 1));
}

void TestPreviewImagesProcessing::waitersJoinARunningSave()
{
    const QString previews = QDir(m_root).filePath("previews");
    const QString dropped = QDir(m_root).filePath("dropped");
    const QList<QUrl> shown {fileURL(photo(previews, "p1.jpg")), fileURL(photo(previews, "p2.jpg"))};
    const QUrl file = fileURL(photo(dropped, "d.jpg"));
    RecordingRender recorder;
    recorder.holdBefore(QStringLiteral("p1.jpg"));
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(recorder.render());
    // Index 1 selects p2.jpg, so the later save of the current image renders it a second time.
    load(*model, shown, {lookOf(1, 11), lookOf(2, 12)}, 1);

    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QSignalSpy pulse(&model->batchQueue(), &BatchQueue::processingCompletionPulseChanged);
    model->batchQueue().processAllPreviewSessionItems();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.waiting(), 1, runTimeout);
    // A drop and a second save, both while the save runs: they wait and join its totals.
    model->batchQueue().processInputURLs({file}, Trigger::external);
    // Two preview images plus the dropped file; the second save then makes it 4.
    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingTotal(), 3, runTimeout);
    model->batchQueue().processCurrentPreviewImage();
    QCOMPARE(model->batchQueue().processingTotal(), 4);
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusProcessingFmt, 4));

    recorder.open();
    WAIT_FOR_RUN_END(*model, processing);
    // The waiting jobs keep the order in which they were asked for. p2.jpg is not merged with its
    // earlier render and counts twice in the totals below.
    QCOMPARE(recorder.files(), QStringList({"p1.jpg", "p2.jpg", "d.jpg", "p2.jpg"}));
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 4));
    QCOMPARE(model->settings().totalProcessedCount(), 4);
    // One pulse for each of the three jobs (save, drop, second save), though they share one run
    // and one finished text.
    QCOMPARE(pulse.size(), 3);
    QCOMPARE(outputNamesUnder(dropped).size(), 1);
}

void TestPreviewImagesProcessing::failedSaveHandsOverToTheWaitingBatch()
{
    const QString previews = QDir(m_root).filePath("previews");
    const QString dropped = QDir(m_root).filePath("dropped");
    const QList<QUrl> shown {fileURL(photo(previews, "good.jpg")),
        fileURL(ImageFixtures::truncatedJpeg(previews, "broken.jpg", 600, 400)),
        fileURL(photo(previews, "never.jpg"))};
    const QUrl file = fileURL(photo(dropped, "d.jpg"));
    RecordingRender recorder;
    recorder.holdBefore(QStringLiteral("good.jpg"));
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(recorder.render());
    load(*model, shown, {lookOf(1, 11), lookOf(2, 12), lookOf(3, 13)}, 0);

    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processAllPreviewSessionItems();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.waiting(), 1, runTimeout);
    model->batchQueue().processInputURLs({file}, Trigger::external);
    // Three preview images plus the dropped file.
    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingTotal(), 4, runTimeout);
    recorder.open();
    WAIT_FOR_RUN_END(*model, processing);

    // The failure ends only its own save: never.jpg is skipped, but the waiting batch still runs.
    QCOMPARE(recorder.files(), QStringList({"good.jpg", "broken.jpg", "d.jpg"}));
    // good.jpg and d.jpg; the broken image does not count.
    QCOMPARE(model->settings().totalProcessedCount(), 2);
    // The image the failure left out is no longer waited for: the batch after it shows one to do.
    const qsizetype errorAt = m_statusTexts.indexOf(model->statusText());
    // The status text after the run is still the error, so looking it up in the history finds the
    // moment of the failure.
    QVERIFY(errorAt >= 0);
    // Of the 4 images, good.jpg is done, broken.jpg failed and never.jpg was given up, which
    // leaves 1.
    QCOMPARE(m_statusTexts.at(errorAt + 1), L10n::tf(L10nKey::statusProcessingFmt, 1));
    QCOMPARE(m_alerts.size(), 1);
    QVERIFY(m_alerts.first().informativeText.contains(QStringLiteral("broken.jpg: ")));
    QCOMPARE(outputNamesUnder(dropped).size(), 1);
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestPreviewImagesProcessing)
#include "TestPreviewImagesProcessing.moc"
