/*
 * Runs whole batches through a model's queue on photos made for the test, then compares the files
 * on disk with the status line, the alerts and the counters. A test makes its photos, builds the
 * model, attaches its signal spies, hands URLs to processInputURLs and waits for the run to end
 * before it reads results. Tests that must act in the middle of a run replace the render function
 * with a gate that holds chosen files until it is opened. The trash location is shared by the
 * whole process, so init restores it before each test and single tests break it on purpose.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BatchTestFixture.h"
#include "BorderWorkflowModel.h"
#include "ImageFixtures.h"
#include "ImageInputResolver.h"
#include "L10n.h"
#include "LivePreview.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "ParallelBatchRunner.h"
#include "ProcessorError.h"
#include "RenderGate.h"
#include "TestDefaults.h"
#include "VipsRuntime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Model = BorderWorkflowModel;
using Trigger = BatchQueue::InputProcessingTrigger;

// QObject has to be the first base class, because moc requires it when a class inherits from
// several.
class TestBatchProcessing : public QObject, public BatchTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls initTestCase once before all tests, and init and cleanup around every test,
    // which means around every row of a data table.
    void initTestCase();
    void init();
    void cleanup();

    void folderBatchWritesEachFileOnce();
    void nothingToDo_data();
    void nothingToDo();
    void dropDuringRunJoinsIt();
    void sameFolderHandedOverWhileWritingIsBorderedOnce();
    void writeProtectedOriginalIsNamedInTheNotices_data();
    void writeProtectedOriginalIsNamedInTheNotices();
    void cancelKeepsWhatWasWritten_data();
    void cancelKeepsWhatWasWritten();
    void corruptImageIsNamedAndWrittenFilesStay();
    void errorOfEarlierBatchIsReportedAtTheEnd();
    void filesAFailureLeftUnstartedAreNamed();
    void noticesOfEveryBatchReachTheReport();
    void unreadableFileNameIsNamed_data();
    void unreadableFileNameIsNamed();
    void filesThatAreNotImagesAreNamed_data();
    void filesThatAreNotImagesAreNamed();
    void staleTemporaryFilesOfAKilledRunGo_data();
    void staleTemporaryFilesOfAKilledRunGo();
    void missingOutputFolderWritesBesideTheSources_data();
    void missingOutputFolderWritesBesideTheSources();
    void dropZoneAsksAboutTheCrop_data();
    void dropZoneAsksAboutTheCrop();

private:
    void breakSystemTrash();
    void repairSystemTrash();
    // The desktop trash keeps the files themselves in Trash/files below the data folder; the tests
    // look there for originals that were moved away.
    QString trashFolder() const { return QDir(m_dataHome).filePath(QStringLiteral("Trash/files")); }

    QTemporaryDir m_home;
    // Normally a folder inside m_home. breakSystemTrash puts a plain file at the same path, and
    // repairSystemTrash turns it back into a folder.
    QString m_dataHome;
    // Both counters are zeroed in init and compared in cleanup, so every test also checks that
    // suspensions and resumptions come in pairs.
    int m_suspensions = 0;
    int m_resumptions = 0;
    // This object outlives the single tests, so cleanup has to cut these connections; otherwise
    // the next test would count each notification twice.
    QList<QMetaObject::Connection> m_subscriptions;
};

void TestBatchProcessing::initTestCase()
{
    QVERIFY(m_home.isValid());
    // GIO reads the data folder once per process: the trash stays in this folder for the whole run.
    m_dataHome = QDir(m_home.path()).filePath(QStringLiteral("data"));
    // Set before any test builds a model: once GIO has read the variable a change has no effect,
    // and the originals would land in the trash of the user running the tests.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestBatchProcessing::init()
{
    // Repairing at the start rather than at the end of a test also covers a test that broke the
    // trash and then stopped at a failed check.
    repairSystemTrash();
    setUpBatchTest();
    m_suspensions = 0;
    m_resumptions = 0;
    m_subscriptions.append(
        NotificationHub::shared().subscribe(QString::fromLatin1(Notifications::suspendPopoverAutoClose), this,
            [this](const QVariantMap&) { ++m_suspensions; }));
    m_subscriptions.append(
        NotificationHub::shared().subscribe(QString::fromLatin1(Notifications::resumePopoverAutoClose), this,
            [this](const QVariantMap&) { ++m_resumptions; }));
}

void TestBatchProcessing::cleanup()
{
    // Drops the language that a row of the notices test may have chosen, so that the next test
    // starts without a manual choice.
    L10n::setManualLanguageCode(std::nullopt);
    // as_const keeps the loop from detaching the shared list, which would copy it.
    for (const QMetaObject::Connection& connection : std::as_const(m_subscriptions))
        QObject::disconnect(connection);
    m_subscriptions.clear();
    // A failed comparison returns at once, so the subscriptions are removed before it. A run that
    // raised one alert, for example, must show one suspension and one resumption here.
    QCOMPARE(m_resumptions, m_suspensions);
    tearDownBatchTest();
}

// Makes the system trash unusable: with a plain file where the data folder should be, no Trash
// folder can be created below it. Whatever earlier tests moved to the trash is deleted along the
// way.
void TestBatchProcessing::breakSystemTrash()
{
    QDir(m_dataHome).removeRecursively();
    QFile file(m_dataHome);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
}

void TestBatchProcessing::repairSystemTrash()
{
    // Removes a plain file only. A folder that is already there is kept, and mkpath succeeds on
    // it, so calling this on an intact trash changes nothing.
    if (QFileInfo(m_dataHome).isFile())
        QFile::remove(m_dataHome);
    QVERIFY(QDir().mkpath(m_dataHome));
}

void TestBatchProcessing::folderBatchWritesEachFileOnce()
{
    const QString source = QDir(m_root).filePath("in");
    const QString a = photo(source, "a.jpg");
    const QString b = photo(source + "/sub", "b.jpg");
    photo(source + "/sub/deeper", "c.jpg");
    // A hidden file, and below it a photo in a hidden folder. Neither may be picked up, which is
    // why three outputs are expected from five photos.
    photo(source, ".hidden.jpg");
    photo(source + "/.private", "d.jpg");

    auto model = makeModel();
    // The spies are attached before the files are handed over, so that the start of the run cannot
    // slip past them.
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QSignalSpy done(&model->batchQueue(), &BatchQueue::processingDoneChanged);
    // The folder names a and b again, and a comes twice.
    model->batchQueue().processInputURLs(
        {fileURL(source), fileURL(a), fileURL(b), fileURL(a)}, Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);

    const QStringList outputs = outputsUnder(source);
    // The checks by index rely on outputsUnder giving paths relative to the source folder in
    // sorted order: "a-…", "sub/b-…", "sub/deeper/c-…".
    QCOMPARE(outputs.size(), 3);
    QVERIFY(outputs.at(0).startsWith("a-border-"));
    QVERIFY(outputs.at(1).startsWith("sub/b-border-"));
    QVERIFY(outputs.at(2).startsWith("sub/deeper/c-border-"));
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 3));
    QCOMPARE(model->batchQueue().lastOutputCount(), 3);
    QCOMPARE(model->batchQueue().processingCompletionPulse(), 1);
    QCOMPARE(model->settings().totalProcessedCount(), 3);
    // The start time is held during a run only; once the run has ended it is empty again.
    QVERIFY(!model->batchQueue().processingStartedAt());
    QVERIFY(m_alerts.isEmpty());

    // Progress only rises during the run; the last change is the reset when it ends.
    QVERIFY(done.size() >= 2);
    // A spy keeps the arguments of each emission as one entry, so at(0) is the done count that was
    // reported.
    QCOMPARE(done.last().at(0).toInt(), 0);
    int previous = 0;
    // Stops one entry early to leave out the reset. With 1, 2, 3, 0 the loop sees 1, 2, 3; 1, 3, 0
    // would pass as well, because values may be skipped but must not repeat or fall. The last
    // value seen still has to be 3.
    for (qsizetype i = 0; i + 1 < done.size(); ++i) {
        const int value = done.at(i).at(0).toInt();
        QVERIFY2(value > previous, qPrintable(QStringLiteral("progress fell to %1").arg(value)));
        previous = value;
    }
    QCOMPARE(previous, 3);
}

void TestBatchProcessing::nothingToDo_data()
{
    QTest::addColumn<bool>("withUnsupportedFolder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty list") << false << L10n::t(L10nKey::statusNoFiles);
    QTest::newRow("folder without images") << true << L10n::t(L10nKey::statusNoSupportedImages);
}

void TestBatchProcessing::nothingToDo()
{
    QFETCH(bool, withUnsupportedFolder);
    QFETCH(QString, expected);
    QList<QUrl> urls;
    // The whole folder is handed over, not the text file itself. Leaving the block destroys the
    // QFile, which closes it, so the text is on disk before the queue looks.
    if (withUnsupportedFolder) {
        QFile text(QDir(m_root).filePath("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("hello");
        urls.append(fileURL(m_root));
    }
    auto model = makeModel();
    model->batchQueue().processInputURLs(urls, Trigger::external);
    // No run starts in either row, so there is no run end to wait for; the status text is polled
    // instead.
    QTRY_COMPARE_WITH_TIMEOUT(model->statusText(), expected, runTimeout);
    QVERIFY(!model->batchQueue().isProcessing());
    QCOMPARE(model->batchQueue().processingTotal(), 0);
}

void TestBatchProcessing::dropDuringRunJoinsIt()
{
    const QString first = QDir(m_root).filePath("first");
    const QString second = QDir(m_root).filePath("second");
    const QList<QUrl> firstFiles {fileURL(photo(first, "a.jpg")), fileURL(photo(first, "b.jpg"))};
    const QString c = photo(second, "c.jpg");
    const QString d = photo(second, "d.jpg");

    // Declared before the model and therefore destroyed after it, because the queue's render
    // function works with the gate.
    RenderGate gate;
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(gate.render());
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QSignalSpy pulse(&model->batchQueue(), &BatchQueue::processingCompletionPulseChanged);

    model->batchQueue().processInputURLs(firstFiles, Trigger::external);
    // Two renders at the gate mean that both files were taken and neither is finished, so the next
    // drop is certain to arrive during the run.
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 2, runTimeout);
    QCOMPARE(model->batchQueue().processingTotal(), 2);
    // d twice in one drop joins once.
    model->batchQueue().processInputURLs({fileURL(c), fileURL(d), fileURL(d)}, Trigger::external);
    // The total covers running and queued files: 2 + 2 distinct new ones = 4, not 5, although
    // three URLs were dropped.
    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingTotal(), 4, runTimeout);
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusProcessingFmt, 4));
    QVERIFY(model->batchQueue().isProcessing());

    gate.open();
    WAIT_FOR_RUN_END(*model, processing);
    // Each batch gives its own completion pulse, and lastOutputCount holds the last batch's 2,
    // while the finished text counts the whole run's 4.
    QCOMPARE(pulse.size(), 2);
    QCOMPARE(model->batchQueue().lastOutputCount(), 2);
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 4));
    // One report for the whole run: the first batch's end went straight on to the second.
    QCOMPARE(m_statusTexts.count(L10n::tf(L10nKey::statusFinishedFmt, 4)), 1);
    QCOMPARE(m_statusTexts.count(L10n::tf(L10nKey::statusFinishedFmt, 2)), 0);
    QVERIFY(m_statusTexts.contains(L10n::tf(L10nKey::statusProcessingFmt, 2))); // the second batch's start
    // The outputs lie beside their own sources, so each folder holds the two of its batch.
    QCOMPARE(outputsUnder(first).size(), 2);
    QCOMPARE(outputsUnder(second).size(), 2);
    QCOMPARE(model->settings().totalProcessedCount(), 4);
    QVERIFY(m_alerts.isEmpty());
}

void TestBatchProcessing::sameFolderHandedOverWhileWritingIsBorderedOnce()
{
    const QString source = QDir(m_root).filePath("in");
    photo(source, "a.jpg");
    photo(source, "b.jpg");

    // a is written at once; b waits in the engine while the folder is handed over again.
    RenderGate gate([](const QUrl& file) { return file.fileName() == QLatin1String("b.jpg"); });
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(gate.render());
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({fileURL(source)}, Trigger::external);
    // With b held and one output on disk, the folder now contains a.jpg, b.jpg and a bordered copy
    // of a. The second hand-over therefore scans a folder that already holds output.
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, runTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(outputsUnder(source).size(), 1, runTimeout);
    model->batchQueue().processInputURLs({fileURL(source)}, Trigger::external);
    // Waits just until the second hand-over has joined; the exact number of files is checked after
    // the run.
    QTRY_VERIFY_WITH_TIMEOUT(model->batchQueue().processingTotal() > 2, runTimeout);
    gate.open();
    WAIT_FOR_RUN_END(*model, processing);

    // Each photo twice, as handed over twice; no output bordered again.
    const QStringList outputs = outputNamesUnder(source);
    // Two photos, each handed over twice, give four outputs. An output taken as input would raise
    // the count and carry "border-" twice in its name.
    QCOMPARE(outputs.size(), 4);
    for (const QString& output : outputs)
        QVERIFY2(output.count(QStringLiteral("border-")) == 1, qPrintable(outputs.join(", ")));
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 4));
}

// The expected texts are written out instead of looked up through L10n, so the rows check the
// translations too and not just which key is used.
void TestBatchProcessing::writeProtectedOriginalIsNamedInTheNotices_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("affected");
    QTest::addColumn<QString>("done");
    QTest::newRow("en") << "en"
                        << "Done: 1 file(s) saved · 1 write-protected original file(s) not overwritten"
                        << "Export finished with a note"
                        << "1 original file(s) are write-protected"
                        << "Affected: a.jpg"
                        << "Done: 1 file(s) saved.";
    QTest::newRow("it") << "it"
                        << "Fatto: 1 file salvati · 1 originali protetti da scrittura non sovrascritti"
                        << "Esportazione terminata con un avviso"
                        << "1 originali sono protetti da scrittura"
                        << "Interessati: a.jpg"
                        << "Fatto: 1 file salvati.";
    QTest::newRow("sv") << "sv"
                        << "Klart: 1 fil(er) sparade · 1 skrivskyddade original skrevs inte över"
                        << "Exporten slutfördes med en anmärkning"
                        << "1 original är skrivskyddade"
                        << "Berörda: a.jpg"
                        << "Klart: 1 fil(er) sparade.";
}

// Every line of the status and the alert in the interface language.
void TestBatchProcessing::writeProtectedOriginalIsNamedInTheNotices()
{
    QFETCH(QString, language);
    QFETCH(QString, status);
    QFETCH(QString, title);
    QFETCH(QString, first);
    QFETCH(QString, affected);
    QFETCH(QString, done);
    // Chosen before the model is built, so that status and alert are both composed in this
    // language. cleanup takes it back.
    L10n::setManualLanguageCode(language);
    const QString source = QDir(m_root).filePath("in");
    const QString a = photo(source, "a.jpg");
    const QString b = photo(source, "b.jpg");
    // Read permission only, and just for a. The folder itself stays writable, so replacing a by
    // renaming another file over it would still work; the byte comparison after the run rules that
    // out.
    QCOMPARE(::chmod(QFile::encodeName(a).constData(), 0444), 0);
    // Read in a lambda called on the spot, so the file is closed again before the batch starts.
    const QByteArray before = [&] {
        QFile file(a);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    auto model = makeModel();
    // Each result is to replace its original. With a protected and b writable, one file is saved
    // and one is reported, which gives the two counts of 1 in the expected texts.
    model->settings().setOverwriteOriginal(true);
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({fileURL(a), fileURL(b)}, Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);

    QFile file(a);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(model->statusText(), status);
    QCOMPARE(m_alerts.size(), 1);
    QCOMPARE(m_alerts.first().messageText, title);
    const QString text = m_alerts.first().informativeText;
    // Fixes the order of the alert: the reason first, the affected names on the following line,
    // then a blank line and the summary as the last words.
    QVERIFY2(text.startsWith(first), qPrintable(text));
    QVERIFY2(text.contains(QLatin1Char('\n') + affected + QStringLiteral("\n\n")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\n\n") + done), qPrintable(text));
}

void TestBatchProcessing::cancelKeepsWhatWasWritten_data()
{
    QTest::addColumn<bool>("exportWithBrokenTrash");
    QTest::newRow("new files beside the originals") << false;
    QTest::newRow("export whose originals go to the fallback folder") << true;
}

void TestBatchProcessing::cancelKeepsWhatWasWritten()
{
    QFETCH(bool, exportWithBrokenTrash);
    const QString source = QDir(m_root).filePath("in");
    QList<QUrl> files;
    // Pads the number to two digits, giving p00.jpg to p19.jpg. The gate below picks out p00.jpg
    // by exactly this name.
    for (int i = 0; i < 20; ++i)
        files.append(fileURL(photo(source, QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')))));
    // Kept in a folder of its own, so that an output of the queued batch could not be mistaken for
    // one of the running batch.
    const QString queued = photo(QDir(m_root).filePath("queued"), "q.jpg");
    if (exportWithBrokenTrash)
        breakSystemTrash();

    // The first file goes through; the others wait in the engine until the stop is requested.
    RenderGate gate([](const QUrl& file) { return file.fileName() != QLatin1String("p00.jpg"); });
    auto model = makeModel();
    if (exportWithBrokenTrash)
        model->settings().setExportModeEnabled(true);
    model->batchQueue().setBatchRenderFunction(gate.render());
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs(files, Trigger::external);
    // Both conditions are needed before the stop: one file counted as done gives something to
    // keep, and a render at the gate shows that work is still going on.
    QTRY_VERIFY_WITH_TIMEOUT(model->batchQueue().processingDone() >= 1 && gate.waiting() > 0, runTimeout);
    model->batchQueue().processInputURLs({fileURL(queued)}, Trigger::external);
    // 20 files of the running batch and 1 queued. Waiting for 21 makes sure that the queued batch
    // exists when the stop has to drop it.
    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingTotal(), 21, runTimeout);

    model->batchQueue().cancelProcessing();
    // cancelProcessing only asks for the stop. The held renders cannot return while the gate is
    // shut, so the cancelling state and its text can be checked here without a race.
    QVERIFY(model->batchQueue().isCancelling());
    QCOMPARE(model->statusText(), L10n::t(L10nKey::statusStopping));
    gate.open();
    WAIT_FOR_RUN_END(*model, processing);

    QCOMPARE(model->statusText(), L10n::t(L10nKey::statusCancelled));
    QCOMPARE(model->batchQueue().processingDone(), 0);
    QCOMPARE(model->batchQueue().processingTotal(), 0);
    QVERIFY(!model->batchQueue().isCancelling());
    // How many files get written depends on how many renders were under way at the stop, so the
    // test sets bounds of 1 to 19 and requires the counters to agree with the files found on disk.
    const int written = static_cast<int>(outputsUnder(source).size());
    QVERIFY(written >= 1);
    QVERIFY2(written < 20, "the stop came while files were still waiting");
    QCOMPARE(model->settings().totalProcessedCount(), written);
    QCOMPARE(model->batchQueue().lastOutputCount(), written);
    QVERIFY(outputsUnder(QDir(m_root).filePath("queued")).isEmpty()); // the queued batch was dropped

    // The alert must count exactly the written files: an original whose output was not written has
    // no reason to be moved.
    if (exportWithBrokenTrash) {
        // The originals of the written files went to the fallback folder: the user hears of it.
        QCOMPARE(m_alerts.size(), 1);
        QVERIFY(m_alerts.first().informativeText.startsWith(
            QString::number(written) + QStringLiteral(" original file(s) could not be moved")));
    } else {
        QVERIFY(m_alerts.isEmpty());
    }
}

void TestBatchProcessing::corruptImageIsNamedAndWrittenFilesStay()
{
    const QString source = QDir(m_root).filePath("in");
    photo(source, "good1.jpg");
    photo(source, "good2.jpg");
    // The broken file sits in the same folder as the good ones, so a single batch contains both
    // outcomes.
    ImageFixtures::truncatedJpeg(source, "broken.jpg", 600, 400);

    auto model = makeModel();
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    QSignalSpy pulse(&model->batchQueue(), &BatchQueue::processingCompletionPulseChanged);
    model->batchQueue().processInputURLs({fileURL(source)}, Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);

    // The status line holds the engine's message, not a finished report.
    QVERIFY(!model->statusText().isEmpty());
    // Compares just the first four characters, "Done" in English, because the rest of the finished
    // text changes with the number of files.
    QVERIFY(!model->statusText().startsWith(L10n::tf(L10nKey::statusFinishedFmt, 0).left(4)));
    // A batch that fails gives no completion pulse, unlike the finished batches in the tests
    // above.
    QCOMPARE(pulse.size(), 0);
    QCOMPARE(m_alerts.size(), 1);
    QCOMPARE(m_alerts.first().style, Model::Alert::Style::warning);
    QVERIFY(m_alerts.first().informativeText.contains(QStringLiteral("broken.jpg: ") + model->statusText()));
    // Whatever the good files' workers wrote before the failure stopped them is kept and counted.
    const int written = static_cast<int>(outputsUnder(source).size());
    // Zero is allowed: the failure may stop the workers before either good file is written. The
    // counters and the alert have to name the same number in each case.
    QVERIFY(written <= 2);
    QCOMPARE(model->settings().totalProcessedCount(), written);
    QCOMPARE(model->batchQueue().lastOutputCount(), written);
    QVERIFY(
        m_alerts.first().informativeText.contains(QStringLiteral("Done: %1 file(s) saved.").arg(written)));
    QVERIFY(QFileInfo::exists(QDir(source).filePath("broken.jpg")));
}

void TestBatchProcessing::errorOfEarlierBatchIsReportedAtTheEnd()
{
    const QString first = QDir(m_root).filePath("first");
    const QString second = QDir(m_root).filePath("second");
    QVERIFY(QDir().mkpath(first));
    ImageFixtures::truncatedJpeg(first, "broken.jpg", 600, 400);
    const QString later = photo(second, "later.jpg");

    RenderGate gate;
    auto model = makeModel();
    model->batchQueue().setBatchRenderFunction(gate.render());
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({fileURL(QDir(first).filePath("broken.jpg"))}, Trigger::external);
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, runTimeout);
    model->batchQueue().processInputURLs({fileURL(later)}, Trigger::external);
    // The broken file is still held at the gate, so its failure comes when the second batch is
    // already queued.
    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingTotal(), 2, runTimeout);
    // Progress must be able to reach its total: the last report before the reset is done == total.
    QList<std::pair<int, int>> progress;
    // The total is read at the moment of each signal because it changes during the run: it drops
    // when the failed file leaves. A spy on the done count alone could not show the pairs.
    connect(&model->batchQueue(), &BatchQueue::processingDoneChanged, this, [&](int done) {
        progress.append({done, model->batchQueue().processingTotal()});
    });
    gate.open();
    WAIT_FOR_RUN_END(*model, processing);

    QCOMPARE(outputsUnder(second).size(), 1);
    QCOMPARE(model->settings().totalProcessedCount(), 1);
    // The queued batch's start replaced the error in the status line; the end puts it back.
    QVERIFY(model->statusText() != L10n::tf(L10nKey::statusFinishedFmt, 1));
    // Looks for the first appearance of the error. The start text of the queued batch must follow
    // directly, and it counts 1 file: 2 in total less the failed one.
    const qsizetype errorAt = m_statusTexts.indexOf(model->statusText());
    QVERIFY(errorAt >= 0);
    // The failed file left the run: one file is still to do, and the progress reaches its total.
    QCOMPARE(m_statusTexts.at(errorAt + 1), L10n::tf(L10nKey::statusProcessingFmt, 1));
    QVERIFY(progress.size() >= 2);
    // The size check above keeps this index valid. For entries (1, 1) and then the reset, it picks
    // (1, 1).
    const auto last = progress.at(progress.size() - 2); // the final entry is the reset to 0
    QCOMPARE(last.first, last.second);
    QCOMPARE(m_alerts.size(), 1);
    QVERIFY(m_alerts.first().informativeText.contains(QStringLiteral("broken.jpg")));
    QVERIFY(m_alerts.first().informativeText.contains(QStringLiteral("Done: 1 file(s) saved.")));
}

void TestBatchProcessing::filesAFailureLeftUnstartedAreNamed()
{
    const QString source = QDir(m_root).filePath("in");
    // bad.jpg is the first of 40 files; p01.jpg to p39.jpg follow, which is why the loop starts at
    // 1.
    QList<QUrl> files {fileURL(photo(source, "bad.jpg"))};
    for (int i = 1; i < 40; ++i)
        files.append(fileURL(photo(source, QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')))));

    // The first file fails at once while the others wait in the engine: the workers stop taking
    // files, and the files no worker took are left.
    RenderGate gate([](const QUrl& file) { return file.fileName() != QLatin1String("bad.jpg"); });
    // The gate's function is kept in a variable so that the function installed below can note each
    // file and then pass it on.
    const BatchQueue::BatchRenderFunction gated = gate.render();
    // Renders run on several worker threads at once, and QSet may not be changed from several
    // threads together. After the run ends the set is read without the lock.
    std::mutex mutex;
    QSet<QString> started;
    auto model = makeModel();
    // The name is noted before the throw, so bad.jpg counts as started and stays out of the list
    // of files left over. gated is captured by value, everything else by reference.
    model->batchQueue().setBatchRenderFunction(
        [&, gated](const QUrl& file, const BorderConfiguration& configuration) {
            {
                std::lock_guard lock(mutex);
                started.insert(file.fileName());
            }
            if (file.fileName() == QLatin1String("bad.jpg"))
                throw ProcessorError::loadFailed(file.fileName());
            return gated(file, configuration);
        });
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs(files, Trigger::external);
    // The failure may come before any other worker takes a file; then nothing waits at the gate.
    QTRY_VERIFY_WITH_TIMEOUT(
        gate.waiting() > 0 || (!processing.isEmpty() && !model->batchQueue().isProcessing()), runTimeout);
    gate.open();
    WAIT_FOR_RUN_END(*model, processing);

    QStringList unstarted;
    // Walks the list in the order given, because the report names the first three unstarted files
    // in that order and a QSet keeps none.
    for (const QUrl& file : std::as_const(files)) {
        if (!started.contains(file.fileName()))
            unstarted.append(file.fileName());
    }
    // More than three must be left, or the form "three names and so many more" would not apply.
    // With 30 left, the text gives three names and the number 27.
    QVERIFY(unstarted.size() > 3);
    const QString names = L10n::tf(
        L10nKey::namesAndMoreFmt, unstarted.mid(0, 3).join(QStringLiteral(", ")), unstarted.size() - 3);
    const QString error = ProcessorError::loadFailed(QStringLiteral("bad.jpg")).localizedDescription();
    // The status line joins the error and the count of unstarted files; the alert below gives them
    // on separate lines.
    QCOMPARE(model->statusText(),
        error + QStringLiteral(" · ") + L10n::tf(L10nKey::statusNotProcessedFmt, unstarted.size(), names));
    QCOMPARE(m_alerts.size(), 1);
    const QString text = m_alerts.first().informativeText;
    QVERIFY2(text.startsWith(QStringLiteral("1 file(s) could not be processed:\nbad.jpg: ") + error + "\n"
                 + L10n::tf(L10nKey::alertNotProcessedFmt, unstarted.size(), names) + "\n\n"),
        qPrintable(text));
    // Each file that a worker had taken is still finished and saved, apart from bad.jpg. With 27
    // unstarted, that makes 40 - 1 - 27 = 12.
    QVERIFY(text.endsWith(QStringLiteral("Done: %1 file(s) saved.").arg(40 - 1 - unstarted.size())));
}

void TestBatchProcessing::noticesOfEveryBatchReachTheReport()
{
    const QString first = QDir(m_root).filePath("first");
    const QString second = QDir(m_root).filePath("second");
    const QString a = photo(first, "a.jpg");
    const QString b = photo(second, "b.jpg");
    // With the system trash broken, the originals go to a fallback folder beside them, and each
    // batch has a notice to report.
    breakSystemTrash();

    RenderGate gate;
    auto model = makeModel();
    // Export mode is what moves the originals away after writing; without it there would be
    // nothing for the trash to refuse.
    model->settings().setExportModeEnabled(true);
    model->batchQueue().setBatchRenderFunction(gate.render());
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({fileURL(a)}, Trigger::external);
    QTRY_COMPARE_WITH_TIMEOUT(gate.waiting(), 1, runTimeout);
    model->batchQueue().processInputURLs({fileURL(b)}, Trigger::external);
    QTRY_COMPARE_WITH_TIMEOUT(model->batchQueue().processingTotal(), 2, runTimeout);
    gate.open();
    WAIT_FOR_RUN_END(*model, processing);

    // Each batch contributes one saved file and one moved original. The report adds them up to 2
    // and 2 in one alert, rather than showing the last batch's notices alone.
    QCOMPARE(model->statusText(),
        QStringLiteral("Done: 2 file(s) saved · 2 original file(s) moved to “Quorvel Trash”"));
    QCOMPARE(m_alerts.size(), 1);
    const QString text = m_alerts.first().informativeText;
    QVERIFY2(text.startsWith(QStringLiteral("2 original file(s)")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Examples: a.jpg, b.jpg")));
    QVERIFY2(text.endsWith(QStringLiteral("\n\nDone: 2 file(s) saved.")), qPrintable(text));
    // The fallback folder lies in the original's own folder, so a.jpg is found under first.
    QVERIFY(QFileInfo::exists(QDir(first).filePath("Quorvel Trash/a.jpg")));
}

void TestBatchProcessing::unreadableFileNameIsNamed_data()
{
    QTest::addColumn<bool>("inFolder");
    QTest::newRow("given directly") << false;
    QTest::newRow("met in a folder") << true;
}

void TestBatchProcessing::unreadableFileNameIsNamed()
{
    QFETCH(bool, inFolder);
    const QString source = QDir(m_root).filePath("in");
    const QString good = photo(source, "good.jpg");
    QFile goodFile(good);
    QVERIFY(goodFile.open(QIODevice::ReadOnly));
    // Real photo bytes, so that the name is the one thing wrong with the file.
    const QByteArray bytes = goodFile.readAll();
    // "café.jpg" in Latin-1: the é is no UTF-8, so the name decodes to "caf\uFFFD.jpg".
    const QByteArray native = QFile::encodeName(source) + "/caf\xE9.jpg";
    // Created through the POSIX call because a QString path would be encoded as UTF-8 and could
    // not yield the single byte E9. O_EXCL makes the call fail if the file already exists.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), bytes.size()), bytes.size());
    ::close(fd);
    const QString shown = QStringLiteral("caf") + QChar::ReplacementCharacter + QStringLiteral(".jpg");

    auto model = makeModel();
    // A URL made from the decoded name leads to no file: the replacement character encodes to
    // other bytes than the one on disk. No run starts, so the name is given in the status line
    // alone, without an alert.
    if (!inFolder) {
        const QList<QUrl> given {fileURL(QDir(source).filePath(shown))};
        // The shell's drop-time filter hands it on, so that the model can name it.
        QCOMPARE(ImageInputResolver().sanitizeInputURLs(given), given);
        model->batchQueue().processInputURLs(given, Trigger::external);
        QTRY_COMPARE_WITH_TIMEOUT(
            model->statusText(), L10n::tf(L10nKey::statusUnreadableNamesFmt, 1, shown), runTimeout);
        QVERIFY(m_alerts.isEmpty());
        return;
    }
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({fileURL(source)}, Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);
    // The readable photo is still bordered. The unreadable one is treated as a failure of the run,
    // so both the status line and the alert name it.
    QCOMPARE(outputsUnder(source).size(), 1);
    QCOMPARE(model->statusText(), shown + ": " + L10n::t(L10nKey::errFileNameUnreadable));
    QCOMPARE(m_alerts.size(), 1);
    QVERIFY2(
        m_alerts.first().informativeText.contains(shown + ": " + L10n::t(L10nKey::errFileNameUnreadable)),
        qPrintable(m_alerts.first().informativeText));
}

void TestBatchProcessing::filesThatAreNotImagesAreNamed_data()
{
    QTest::addColumn<bool>("withAPhoto");
    QTest::newRow("nothing else given") << false;
    QTest::newRow("among photos") << true;
}

void TestBatchProcessing::filesThatAreNotImagesAreNamed()
{
    QFETCH(bool, withAPhoto);
    const QString source = QDir(m_root).filePath("in");
    const QString good = photo(source, "good.jpg");
    // The file is closed when the lambda returns, so its bytes are on disk before the batch reads
    // them. The returned URL can go straight into the input list.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(source).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return fileURL(file.fileName());
    };
    // Both names end like image files, so the content has to give them away: one has no bytes at
    // all, the other holds plain text.
    const QUrl empty = write("empty.jpg", {});
    const QUrl text = write("notes.heic", "shopping list");
    QList<QUrl> given {empty, text};
    // The shell's drop-time filter hands them on, so that the model can name them.
    QCOMPARE(ImageInputResolver().sanitizeInputURLs(given), given);
    if (withAPhoto)
        given.prepend(fileURL(good));

    auto model = makeModel();
    if (!withAPhoto) {
        // With no photo among the files nothing is run: one status text counts both and names them
        // in the order given.
        model->batchQueue().processInputURLs(given, Trigger::external);
        QTRY_COMPARE_WITH_TIMEOUT(model->statusText(),
            L10n::tf(L10nKey::statusNotImagesFmt, 2, QStringLiteral("empty.jpg, notes.heic")), runTimeout);
        QVERIFY(m_alerts.isEmpty());
        return;
    }
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs(given, Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);
    QCOMPARE(outputsUnder(source).size(), 1);
    // With a photo the run takes place. The status line has room for the first refused file, while
    // the alert lists both.
    QCOMPARE(model->statusText(), "empty.jpg: " + L10n::t(L10nKey::errNotAnImage));
    QCOMPARE(m_alerts.size(), 1);
    for (const QString name : {"empty.jpg", "notes.heic"})
        QVERIFY2(m_alerts.first().informativeText.contains(name + ": " + L10n::t(L10nKey::errNotAnImage)),
            qPrintable(m_alerts.first().informativeText));
}

void TestBatchProcessing::staleTemporaryFilesOfAKilledRunGo_data()
{
    QTest::addColumn<bool>("customFolder");
    QTest::newRow("beside the sources") << false;
    QTest::newRow("into the chosen folder") << true;
}

void TestBatchProcessing::staleTemporaryFilesOfAKilledRunGo()
{
    QFETCH(bool, customFolder);
    const QString source = QDir(m_root).filePath("in");
    const QString a = photo(source, "a.jpg");
    const QString destination = customFolder ? QDir(m_root).filePath("out") : source;
    QVERIFY(QDir().mkpath(destination));
    const QDateTime now = QDateTime::currentDateTime();
    // Creates a file in the destination and dates it back by the given hours, so 30 becomes 108000
    // seconds before now. If writing fails, it returns an empty path.
    const auto leftover = [&](const QString& name, int hoursOld) {
        const QString path = QDir(destination).filePath(name);
        QFile file(path);
        // Written out first: a later flush would make the file new again.
        if (!file.open(QIODevice::WriteOnly) || file.write("half a picture") < 0 || !file.flush())
            return QString();
        file.setFileTime(now.addSecs(-3600 * hoursOld), QFileDevice::FileModificationTime);
        return path;
    };
    const QString uuid = QStringLiteral("0C1F3A2B-4D5E-4F60-8A71-92B3C4D5E6F7");
    // The ages enclose the age rule without fixing it: leftovers of 30 and 48 hours must go, one
    // of 2 hours must stay.
    const QString killedExport = leftover(".qvl-export-temp-" + uuid + ".jpg", 30);
    const QString killedReplace = leftover(".qvl-temp-" + uuid + ".tif", 48);
    const QString recent = leftover(".qvl-export-temp-A1B2C3D4-0000-4000-8000-000000000001.png", 2);
    // Old enough and with the right beginning, but "notes" stands where the UUID belongs.
    const QString notOurs = leftover(".qvl-export-temp-notes.txt", 48);
    // Lies one level above the destination and is made in the first row only; in the other row the
    // path is empty and the last check is skipped.
    const QString elsewhere = customFolder ? QString() : leftover("../.qvl-export-temp-" + uuid + ".jpg", 48);
    // Named by their writer: one whose writer has gone goes however young it is; one of a writer
    // still running (this process) stays until the age rule takes it.
    const pid_t gonePid = ::fork();
    // The child leaves through _exit, which skips exit handlers and so does not run the cleanup of
    // the copied test process.
    if (gonePid == 0)
        ::_exit(0);
    QVERIFY(gonePid > 0);
    // Collects the ended child. Until then it would remain as a zombie whose process ID still
    // exists, and its leftover could pass for one of a running writer.
    QCOMPARE(::waitpid(gonePid, nullptr, 0), gonePid);
    const QString ownPid = QString::number(::getpid());
    // Zero hours old, so the age rule cannot be the cause when it disappears; the writer that no
    // longer runs has to be.
    const QString writerGone
        = leftover(".qvl-export-temp-" + QString::number(gonePid) + "-" + uuid + ".jpg", 0);
    const QString writerRunning = leftover(".qvl-temp-" + ownPid + "-" + uuid + ".png", 0);
    // The same living writer as the file before, but 30 hours old: here age alone decides.
    const QString writerRunningLong = leftover(".qvl-temp-" + ownPid + "-" + uuid + ".tif", 30);

    auto model = makeModel();
    if (customFolder) {
        // Mode and folder are both set: the mode says that a chosen folder is to be used, the
        // bookmark says which one.
        model->settings().setOutputDestinationMode(OutputDestinationMode::customFolder);
        model->settings().setOutputDestinationBookmark(destination.toUtf8(), destination);
    }
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({fileURL(a)}, Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);

    QCOMPARE(outputsUnder(destination).size(), 1);
    QVERIFY(!QFileInfo::exists(killedExport));
    QVERIFY(!QFileInfo::exists(killedReplace));
    // One being written right now by another run is young; a name we never make is the user's.
    QVERIFY(QFileInfo::exists(recent));
    QVERIFY(QFileInfo::exists(notOurs));
    QVERIFY(!QFileInfo::exists(writerGone));
    QVERIFY(QFileInfo::exists(writerRunning));
    QVERIFY(!QFileInfo::exists(writerRunningLong));
    // Only the folders the batch writes into are tidied.
    if (!elsewhere.isEmpty())
        QVERIFY(QFileInfo::exists(elsewhere));
}

void TestBatchProcessing::missingOutputFolderWritesBesideTheSources_data()
{
    QTest::addColumn<bool>("folderChosen");
    QTest::addColumn<bool>("chosenIsAFile");
    QTest::addColumn<QString>("reason"); // empty: says the file is no folder
    QTest::newRow("chosen folder deleted")
        << true << false << L10n::t(L10nKey::prefsOutputFolderMissingNotFound);
    QTest::newRow("chosen folder is a file") << true << true << QString();
    QTest::newRow("no folder chosen")
        << false << false << L10n::t(L10nKey::prefsOutputFolderMissingNoSelection);
}

void TestBatchProcessing::missingOutputFolderWritesBesideTheSources()
{
    QFETCH(bool, folderChosen);
    QFETCH(bool, chosenIsAFile);
    QFETCH(QString, reason);
    const QString source = QDir(m_root).filePath("in");
    const QString a = photo(source, "a.jpg");
    // Kept for the comparison with the copy in the trash, after the original has left its place.
    const QByteArray originalBytes = [&] {
        QFile file(a);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // In the "deleted" row nothing is ever created at this path. In the "file" row, opening it for
    // writing leaves an empty file there.
    const QString gone = QDir(m_root).filePath("gone");
    if (chosenIsAFile) {
        QFile file(gone);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This text contains the path, which depends on the test's own root folder, so the table
        // cannot hold it and leaves the reason empty.
        reason = L10n::tf(L10nKey::prefsOutputFolderNotAFolderFmt, gone);
    }

    auto model = makeModel();
    AppSettings& settings = model->settings();
    // Export with plain names into another folder: the originals go to the trash.
    settings.setExportModeEnabled(true);
    settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
    // In the row without a choice the mode still asks for a custom folder, but no folder is set.
    if (folderChosen)
        settings.setOutputDestinationBookmark(gone.toUtf8(), gone);
    // Plain names would let the output be called a.jpg too. In the chosen folder that does no
    // harm; beside the source it would meet the original, and so the fallback is expected to
    // produce "a-border-…" instead.
    settings.setAppendBorderInfoToFilename(false);
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({fileURL(a)}, Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);

    QCOMPARE(m_alerts.size(), 1);
    QCOMPARE(m_alerts.first().messageText, L10n::t(L10nKey::prefsOutputFolderMissingTitle));
    QCOMPARE(m_alerts.first().informativeText, L10n::tf(L10nKey::prefsOutputFolderMissingBodyFmt, reason));
    // One alert, one suspension; cleanup checks that the resumption followed.
    QCOMPARE(m_suspensions, 1);
    // The fallback was for this batch only: the choice of a folder stays.
    QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::customFolder);
    // The stored settings are checked as well as the live value, since a fallback written to disk
    // would come back at the next start.
    QCOMPARE(
        m_defaults->writtenFile().value("outputDestinationMode").toString(), QStringLiteral("customFolder"));
    // A new file beside the original, which went to the trash as asked; nothing replaced in place.
    const QStringList outputs = outputsUnder(source);
    QCOMPARE(outputs.size(), 1);
    QVERIFY(outputs.first().startsWith(QStringLiteral("a-border-")));
    QVERIFY(!QFileInfo::exists(a));
    QFile trashed(QDir(trashFolder()).filePath("a.jpg"));
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    QCOMPARE(trashed.readAll(), originalBytes);
    QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 1));
    // Without a chosen folder there is none that could return, so the second half does not apply
    // to that row.
    if (!folderChosen)
        return;

    // The folder is back (the drive plugged in again): the next batch writes into it.
    if (chosenIsAFile)
        QVERIFY(QFile::remove(gone));
    QVERIFY(QDir().mkpath(gone));
    const QString b = photo(source, "b.jpg");
    // Clears the signals of the first run, so that they cannot be taken for the second run's while
    // waiting for its end.
    processing.clear();
    model->batchQueue().processInputURLs({fileURL(b)}, Trigger::external);
    WAIT_FOR_RUN_END(*model, processing);
    // Still the one alert from the first batch. b.jpg keeps its plain name in the returned folder,
    // and the source folder gains no further output.
    QCOMPARE(m_alerts.size(), 1);
    QVERIFY(QFileInfo::exists(QDir(gone).filePath("b.jpg")));
    QCOMPARE(outputsUnder(source).size(), 1);
}

void TestBatchProcessing::dropZoneAsksAboutTheCrop_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<std::optional<ImageContentTransform>>("crop");
    // The button the alert is answered with: 0 without the crop, 1 with it, 2 cancel, and -1 for
    // an alert closed without a choice.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("runs");
    const std::optional<ImageContentTransform> none;
    // Scale and offset are each 0.00005 away from the identity, little enough to count as no crop.
    const std::optional<ImageContentTransform> nearlyIdentity = ImageContentTransform {1.00005, 0.00005, 0};
    const std::optional<ImageContentTransform> zoomed = ImageContentTransform {1.5, 0.2, -0.1};
    QTest::newRow("drop zone, no crop") << Trigger::dropzone << none << 0 << false << true;
    QTest::newRow("drop zone, crop within the identity's tolerance")
        << Trigger::dropzone << nearlyIdentity << 0 << false << true;
    QTest::newRow("drop zone, crop, without it") << Trigger::dropzone << zoomed << 0 << true << true;
    QTest::newRow("drop zone, crop, apply it") << Trigger::dropzone << zoomed << 1 << true << true;
    QTest::newRow("drop zone, crop, cancel") << Trigger::dropzone << zoomed << 2 << true << false;
    QTest::newRow("drop zone, crop, alert closed") << Trigger::dropzone << zoomed << -1 << true << false;
    // The prepared answer would cancel, so a finished run shows that the question did not come up.
    QTest::newRow("tray icon never asks") << Trigger::external << zoomed << 2 << false << true;
}

void TestBatchProcessing::dropZoneAsksAboutTheCrop()
{
    QFETCH(Trigger, trigger);
    QFETCH(std::optional<ImageContentTransform>, crop);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, runs);
    const QString a = photo(QDir(m_root).filePath("in"), "a.jpg");
    // Set before the files are handed over, because the alert is raised while they are being
    // processed.
    m_answer = answer;
    auto model = makeModel();
    model->livePreview().setPreviewImageContentTransform(crop);
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().processInputURLs({fileURL(a)}, trigger);
    if (runs) {
        WAIT_FOR_RUN_END(*model, processing);
        QCOMPARE(model->statusText(), L10n::tf(L10nKey::statusFinishedFmt, 1));
    } else {
        // A refused batch never begins processing, so the text is polled and the spy has to stay
        // empty.
        QTRY_COMPARE_WITH_TIMEOUT(model->statusText(), L10n::t(L10nKey::statusCancelled), runTimeout);
        QVERIFY(processing.isEmpty());
    }
    QCOMPARE(m_alerts.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(m_alerts.first().messageText, L10n::t(L10nKey::cropBatchAlertTitle));
        // One button for each of the answers 0, 1 and 2.
        QCOMPARE(m_alerts.first().buttonTitles.size(), 3);
    }
}

// Starts a QCoreApplication, which provides the event loop the signals and waits depend on,
// without needing a display. The include after it brings in the moc code for the class declared in
// this source file.
QTEST_GUILESS_MAIN(TestBatchProcessing)
#include "TestBatchProcessing.moc"
