/*
 * Exercises what happens when files are dropped on the batch queue or on the preview, from
 * decoding a single drag item to the finished output. Payloads are built as QMimeData and handed
 * to processDroppedProviders or processPreviewDroppedProviders, whose immediate return value is
 * checked apart from the intake that follows through the event loop. Signal spies and timed waits
 * observe that later part, while RenderGate holds a batch mid-render so a drop can land during a
 * run or while it is stopping. Files live in folders below m_root, and outputs are recognised by
 * "-border-" in their names.
 */
#include "BatchQueue.h"
#include "BatchTestFixture.h"
#include "BorderWorkflowModel.h"
#include "DropEvents.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "PreviewSession.h"
#include "RenderGate.h"
#include "TestDefaults.h"
#include "VipsRuntime.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Model = BorderWorkflowModel;
using Trigger = BatchQueue::InputProcessingTrigger;

// Lets the optional travel through the QVariant-based test table. The macro has to stand at global
// scope and ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(std::optional<QUrl>)

namespace {

// Creates the folder first, since QFile makes no missing directories. The file is closed when the
// local QFile goes out of scope, so its bytes are on disk before the caller uses the path.
QString textFile(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("hello");
    return path;
}

// Counts outputs by file name alone, at any depth below the folder. Source photos such as "a.jpg"
// do not match, and neither does a directory name, so 0 means that nothing was rendered there.
int outputCount(const QString& folder)
{
    int found = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (QFileInfo(it.next()).fileName().contains(QLatin1String("-border-")))
            ++found;
    }
    return found;
}

} // namespace

// QObject has to stay the first base, because moc requires it under multiple inheritance. Qt Test
// pairs a slot with its table by name: foo_data() fills the rows and foo() then runs once per row.
class TestDrops : public QObject, public BatchTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests; a failed check here makes Qt Test skip the test functions.
    void initTestCase();
    // Qt Test calls this before each data row, not just once per function, and cleanup() after
    // each row, so the rows of one table do not share a fixture state.
    void init();
    void cleanup();

    void extractFileURL_data();
    void extractFileURL();
    void refusedDrops_data();
    void refusedDrops();
    void acceptedDropForms_data();
    void acceptedDropForms();
    void nothingUsable_data();
    void nothingUsable();
    void dropDuringRunJoinsItOnce();
    void dropWhileStoppingIsDropped();
    void previewDropLoadsThePreviewOnly_data();
    void previewDropLoadsThePreviewOnly();
    void brokenPhotoDroppedOnThePreviewIsNamed_data();
    void brokenPhotoDroppedOnThePreviewIsNamed();
};

void TestDrops::initTestCase()
{
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestDrops::init()
{
    setUpBatchTest();
}

void TestDrops::cleanup()
{
    tearDownBatchTest();
}

// The rows separate item kinds as well as contents: the same address is accepted as bytes or as a
// QUrl but refused as a QString. A refusal is an optional without a value, not one holding an
// empty QUrl.
void TestDrops::extractFileURL_data()
{
    QTest::addColumn<QVariant>("item");
    QTest::addColumn<std::optional<QUrl>>("expected");
    const QUrl file(QStringLiteral("file:///tmp/a.jpg"));
    QTest::newRow("no item") << QVariant() << std::optional<QUrl>();
    QTest::newRow("UTF-8 bytes of a file URL")
        << QVariant(QByteArray("file:///tmp/a.jpg")) << std::optional<QUrl>(file);
    QTest::newRow("with the line break a text drag ends on")
        << QVariant(QByteArray("file:///tmp/a.jpg\r\n")) << std::optional<QUrl>(file);
    QTest::newRow("non-ASCII name") << QVariant(QStringLiteral("file:///tmp/Straße.jpg").toUtf8())
                                    << std::optional<QUrl>(QUrl(QStringLiteral("file:///tmp/Straße.jpg")));
    // The byte 0xFF never occurs in valid UTF-8, so this has to be refused instead of yielding a
    // URL with replacement characters.
    QTest::newRow("bytes that are not UTF-8")
        << QVariant(QByteArray("file:///tmp/\xff\xfe.jpg")) << std::optional<QUrl>();
    QTest::newRow("empty bytes") << QVariant(QByteArray()) << std::optional<QUrl>();
    QTest::newRow("a URL value") << QVariant(file) << std::optional<QUrl>(file);
    // Extraction does not filter by scheme. That a web address is turned away as a drop is checked
    // in refusedDrops.
    QTest::newRow("a web URL value stays a URL")
        << QVariant(QUrl(QStringLiteral("https://example.org/a.jpg")))
        << std::optional<QUrl>(QUrl("https://example.org/a.jpg"));
    QTest::newRow("a string is no item kind of a drag")
        << QVariant(QStringLiteral("file:///tmp/a.jpg")) << std::optional<QUrl>();
    QTest::newRow("a number") << QVariant(42) << std::optional<QUrl>();
}

void TestDrops::extractFileURL()
{
    QFETCH(QVariant, item);
    QFETCH(std::optional<QUrl>, expected);
    QCOMPARE(BatchQueue::extractFileURL(item), expected);
}

void TestDrops::refusedDrops_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no data") << QStringLiteral("none");
    QTest::newRow("empty data") << QStringLiteral("empty");
    QTest::newRow("plain words") << QStringLiteral("words");
    QTest::newRow("a web address") << QStringLiteral("web");
    QTest::newRow("an image without a file") << QStringLiteral("image");
}

// Both entry points must return false at once for these payloads. For "none" the pointer stays
// null, so they are also called with a null QMimeData.
void TestDrops::refusedDrops()
{
    QFETCH(QString, kind);
    std::unique_ptr<QMimeData> data;
    if (kind != QLatin1String("none"))
        data = std::make_unique<QMimeData>();
    if (kind == QLatin1String("words"))
        data->setText(QStringLiteral("hello there"));
    else if (kind == QLatin1String("web"))
        data->setUrls({QUrl(QStringLiteral("https://example.org/a.jpg"))});
    else if (kind == QLatin1String("image"))
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));

    auto model = std::make_unique<Model>();
    QSignalSpy status(model.get(), &Model::statusTextChanged);
    QVERIFY(!model->batchQueue().processDroppedProviders(data.get(), Trigger::dropzone));
    QVERIFY(!model->previewSession().processPreviewDroppedProviders(data.get()));
    // Runs the event loop for a while, so that work queued despite the refusal would show up in
    // the two checks below.
    QTest::qWait(100);
    QVERIFY(status.isEmpty());
    QVERIFY(model->livePreview().previewSourceURL().isEmpty());
}

void TestDrops::acceptedDropForms_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("a URL list") << QStringLiteral("urls");
    QTest::newRow("uri-list bytes") << QStringLiteral("uri-list");
    QTest::newRow("a file URL as plain text") << QStringLiteral("text");
    QTest::newRow("the same file as list and as text") << QStringLiteral("both");
}

// Each form must lead to exactly one output. The space in "a b.jpg" makes the forms differ:
// toEncoded() writes it as %20, while toString() leaves it readable. In the "both" row one file
// arrives in two formats and must still count once.
void TestDrops::acceptedDropForms()
{
    QFETCH(QString, form);
    const QString source = QDir(m_root).filePath("in");
    const QUrl a = fileURL(photo(source, "a b.jpg"));
    QMimeData data;
    if (form == QLatin1String("urls") || form == QLatin1String("both"))
        data.setUrls({a});
    if (form == QLatin1String("uri-list"))
        data.setData(QStringLiteral("text/uri-list"), a.toEncoded() + "\r\n");
    if (form == QLatin1String("text") || form == QLatin1String("both"))
        data.setText(a.toString() + QLatin1Char('\n'));

    auto model = std::make_unique<Model>();
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    const QString ready = model->statusText();
    QVERIFY(model->batchQueue().processDroppedProviders(&data, Trigger::dropzone));
    // Answered at once; the files are taken in afterwards.
    QCOMPARE(model->statusText(), ready);
    // No run may have begun by the time the call returns; the start comes only once the event loop
    // runs.
    QVERIFY(processing.isEmpty());
    WAIT_FOR_RUN_END(*model, processing);
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 1));
    QCOMPARE(outputCount(source), 1);
}

void TestDrops::nothingUsable_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<QString>("expected");
    // The drop-time filter leaves nothing of a text file, so the list the intake sees is empty.
    QTest::newRow("a text file") << false << L10n::t(L10nKey::statusNoFiles);
    QTest::newRow("a folder of text files") << true << L10n::t(L10nKey::statusNoSupportedImages);
}

// The drop itself is accepted, and only the later intake reports that nothing can be used.
// Dropping the folder gives a different message from dropping the file, and in both cases no run
// starts and the total stays 0.
void TestDrops::nothingUsable()
{
    QFETCH(bool, asFolder);
    QFETCH(QString, expected);
    const QString folder = QDir(m_root).filePath("notes");
    const QString text = textFile(folder, "notes.txt");
    textFile(folder, "more.md");
    auto data = dragOf({fileURL(asFolder ? folder : text)});

    auto model = std::make_unique<Model>();
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QVERIFY(model->batchQueue().processDroppedProviders(data.get(), Trigger::external));
    QTRY_COMPARE_WITH_TIMEOUT(model->statusText(), expected, runTimeout);
    QVERIFY(processing.isEmpty());
    QCOMPARE(model->batchQueue().processingTotal(), 0);
}

// A drop during a run extends that run instead of starting a second one. The photo a is held in
// the gate while the list c, d, d and the folder holding c and d comes in. Duplicates collapse to
// two new photos, so the total goes from 1 to 3, with one output in first and two in second.
void TestDrops::dropDuringRunJoinsItOnce()
{
    const QString first = QDir(m_root).filePath("first");
    const QString second = QDir(m_root).filePath("second");
    const QUrl a = fileURL(photo(first, "a.jpg"));
    const QUrl c = fileURL(photo(second, "c.jpg"));
    const QUrl d = fileURL(photo(second, "d.jpg"));

    RenderGate gate;
    auto model = std::make_unique<Model>();
    model->batchQueue().setBatchRenderFunction(gate.render());
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({a}, Trigger::external);
    // Wait until the render of a is really held, otherwise the run could be over before the drop
    // arrives.
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, runTimeout);

    // d comes twice: once in the list, once more as the folder's own file.
    auto data = dragOf({c, d, d, fileURL(second)});
    QVERIFY(model->batchQueue().processDroppedProviders(data.get(), Trigger::dropzone));
    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingTotal(), 3, runTimeout);
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusProcessingFmt, 3));
    QCOMPARE(gate.waiting(), 1); // the running batch goes on untouched

    gate.open();
    WAIT_FOR_RUN_END(*model, processing);
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 3));
    QCOMPARE(outputCount(first), 1);
    QCOMPARE(outputCount(second), 2);
}

// With its render still held, a cancelled run stays in the stopping state. A drop in that window
// is accepted by the call, yet its photo must not join the total or be rendered.
void TestDrops::dropWhileStoppingIsDropped()
{
    const QString first = QDir(m_root).filePath("first");
    const QString late = QDir(m_root).filePath("late");
    const QUrl a = fileURL(photo(first, "a.jpg"));
    const QUrl b = fileURL(photo(late, "b.jpg"));

    RenderGate gate;
    auto model = std::make_unique<Model>();
    model->batchQueue().setBatchRenderFunction(gate.render());
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({a}, Trigger::external);
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, runTimeout);
    model->batchQueue().cancelProcessing();

    // Created after the cancel, so a status change made during that call is not mistaken for the
    // answer to the drop. The first signal recorded here shows that the intake has been handled.
    QSignalSpy status(model.get(), &Model::statusTextChanged);
    auto data = dragOf({b});
    QVERIFY(model->batchQueue().processDroppedProviders(data.get(), Trigger::external));
    QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty(), runTimeout);
    QCOMPARE(model->statusText(), L10n::t(L10nKey::statusStopping));
    QCOMPARE(model->batchQueue().processingTotal(), 1);

    gate.open();
    WAIT_FOR_RUN_END(*model, processing);
    QCOMPARE(model->statusText(), L10n::t(L10nKey::statusCancelled));
    QCOMPARE(outputCount(late), 0);
}

void TestDrops::previewDropLoadsThePreviewOnly_data()
{
    QTest::addColumn<bool>("duringBatch");
    QTest::addColumn<bool>("supported");
    QTest::newRow("a photo while idle") << false << true;
    QTest::newRow("a photo during a batch") << true << true;
    QTest::newRow("only text files") << false << false;
}

// A preview drop must not touch the batch, whether one is running or not. The folder is dropped,
// not the file, so the photo has to be found inside it.
void TestDrops::previewDropLoadsThePreviewOnly()
{
    QFETCH(bool, duringBatch);
    QFETCH(bool, supported);
    const QString batch = QDir(m_root).filePath("batch");
    const QString preview = QDir(m_root).filePath("preview");
    const QUrl running = fileURL(photo(batch, "running.jpg"));
    const QUrl dropped
        = supported ? fileURL(photo(preview, "shown.jpg")) : fileURL(textFile(preview, "a.txt"));

    RenderGate gate;
    auto model = std::make_unique<Model>();
    model->batchQueue().setBatchRenderFunction(gate.render());
    if (duringBatch) {
        model->batchQueue().processInputURLs({running}, Trigger::external);
        QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, runTimeout);
    }
    // The spies are attached only after the batch has started, so its own start signals are not
    // recorded. The closed gate keeps the batch from progressing while they must stay empty.
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QSignalSpy total(&model->batchQueue(), &BatchQueue::processingTotalChanged);
    QSignalSpy done(&model->batchQueue(), &BatchQueue::processingDoneChanged);
    auto data = dragOf({fileURL(preview)});
    QVERIFY(model->previewSession().processPreviewDroppedProviders(data.get()));

    if (supported)
        QTRY_COMPARE_WITH_TIMEOUT(model->livePreview().previewSourceURL(), dropped, runTimeout);
    else
        QTRY_COMPARE_WITH_TIMEOUT(model->statusText(), L10n::t(L10nKey::statusNoSupportedImages), runTimeout);
    // Leaves time for batch signals that might trail behind the preview update.
    QTest::qWait(100);
    QVERIFY(processing.isEmpty());
    QVERIFY(total.isEmpty());
    QVERIFY(done.isEmpty());
    QCOMPARE(outputCount(preview), 0);
    gate.open();
}

void TestDrops::brokenPhotoDroppedOnThePreviewIsNamed_data()
{
    QTest::addColumn<bool>("withAPhoto");
    QTest::newRow("alone") << false;
    QTest::newRow("with a photo that is shown") << true;
}

// The unreadable file must be named in the status, with a count of 1, even when a good photo comes
// along. That photo follows the broken one in the list and must still be shown.
void TestDrops::brokenPhotoDroppedOnThePreviewIsNamed()
{
    QFETCH(bool, withAPhoto);
    const QString preview = QDir(m_root).filePath("preview");
    const QString shown = photo(preview, "shown.jpg");
    // A JPEG cut short inside its header.
    QFile whole(shown);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile broken(QDir(preview).filePath("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(whole.read(24));
    // Closing flushes the buffered 24 bytes, so the drop finds the truncated file on disk.
    broken.close();

    auto model = std::make_unique<Model>();
    QList<QUrl> dropped {fileURL(broken.fileName())};
    if (withAPhoto)
        dropped.append(fileURL(shown));
    auto data = dragOf(dropped);
    QVERIFY(model->previewSession().processPreviewDroppedProviders(data.get()));
    QTRY_COMPARE_WITH_TIMEOUT(model->statusText(),
        L10n::tf(L10nKey::statusNotImagesFmt, 1, QStringLiteral("broken.jpg")), runTimeout);
    if (withAPhoto)
        QTRY_COMPARE_WITH_TIMEOUT(model->livePreview().previewSourceURL(), fileURL(shown), runTimeout);
}

QTEST_MAIN(TestDrops)
#include "TestDrops.moc"
