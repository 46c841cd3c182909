/*
 * Drives the model's file and folder panels with scripted answers instead of a dialog, and checks
 * what reaches the status text, the settings and the event list. A test builds a model with
 * makeModel, installs a runner that hands a Response to the completion, and then opens a panel
 * through the batch queue, the preview session or the model itself. The runner has to be installed
 * first, because a model without one takes the panel as cancelled. The fixture's events() holds
 * the suspend and resume names in order, and the files that the answers point to live in a folder
 * made anew for each row.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationLog.h"
#include "NotificationNames.h"
#include "OpenPanelTestFixture.h"
#include "PreviewSession.h"
#include "TestDefaults.h"
#include "VipsRuntime.h"
#include "VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using Model = BorderWorkflowModel;
using Trigger = BatchQueue::InputProcessingTrigger;
using Request = BorderWorkflowModel::OpenPanelRequest;
using Response = BorderWorkflowModel::OpenPanelResponse;

// In milliseconds. The wait ends as soon as the expected status text appears, so only a failing
// row takes the full minute.
constexpr int runTimeout = 60000;

// QObject has to stay the first base class, since moc requires it there when a class inherits from
// several.
class TestOpenPanels : public QObject, private OpenPanelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls initTestCase once before the first test, and init and cleanup around each data
    // row.
    void initTestCase();
    void init();
    void cleanup();

    void imagePanelAnswers_data();
    void imagePanelAnswers();
    void folderPanelAnswers_data();
    void folderPanelAnswers();
    void completionRunsOnceAfterTheResumption();
    void completionComesBackToTheMainThread();
    void withoutARunnerThePanelIsCancelled();
    void panelsStartWhereTheUserLastChose_data();
    void panelsStartWhereTheUserLastChose();

private:
    std::unique_ptr<Model> makeModel();

    // Null outside a running row: init makes it and cleanup drops it, so no row sees the files of
    // another.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestOpenPanels::initTestCase()
{
    // A failure here ends the run before any test function, so no row works with an image library
    // that did not start.
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestOpenPanels::init()
{
    setUpOpenPanelTest();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestOpenPanels::cleanup()
{
    // Undone in the reverse order of init: the folder goes first, then what the fixture set up.
    m_folder.reset();
    tearDownOpenPanelTest();
}

std::unique_ptr<Model> TestOpenPanels::makeModel()
{
    auto model = std::make_unique<Model>();
    // Each alert is answered with 0 at once, so no row can stop at a window that waits for a
    // click.
    model->setAlertPresenter([](const Model::Alert&) { return 0; });
    return model;
}

void TestOpenPanels::imagePanelAnswers_data()
{
    QTest::addColumn<bool>("accepted");
    // The data function runs before init, while m_folder is null, so a row names its choice by a
    // keyword and the test turns that into a URL.
    QTest::addColumn<QString>("choice"); // "photo", "text folder" or nothing
    QTest::addColumn<QString>("expected");
    QTest::newRow("cancelled") << false << QString() << L10n::t(L10nKey::statusCancelled);
    QTest::newRow("confirmed without a choice") << true << QString() << L10n::t(L10nKey::statusNoFiles);
    QTest::newRow("a folder of text files")
        << true << QStringLiteral("text folder") << L10n::t(L10nKey::statusNoSupportedImages);
    // The one row in which an image is processed; the 1 in the expected text is the count for
    // a.jpg.
    QTest::newRow("a photo") << true << QStringLiteral("photo") << L10n::tf(L10nKey::statusFinishedFmt, 1);
}

void TestOpenPanels::imagePanelAnswers()
{
    QFETCH(bool, accepted);
    QFETCH(QString, choice);
    QFETCH(QString, expected);
    QList<QUrl> chosen;
    // With an empty choice neither branch runs, and the runner answers with an empty list of URLs.
    if (choice == QLatin1String("photo")) {
        chosen.append(QUrl::fromLocalFile(ImageFixtures::jpeg(m_folder->path(), "a.jpg", 64, 48)));
    } else if (choice == QLatin1String("text folder")) {
        const QString folder = QDir(m_folder->path()).filePath("notes");
        QVERIFY(QDir().mkpath(folder));
        QFile text(QDir(folder).filePath("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("hello");
        // The folder is chosen, not the file in it, so the intake has to look inside to find that
        // there is no image.
        chosen.append(QUrl::fromLocalFile(folder));
    }

    auto model = makeModel();
    QList<Request> requests;
    // The completion is called before the runner returns, so the request is already recorded when
    // selectAndProcessImages comes back.
    model->setOpenPanelRunner([&](const Request& request, std::function<void(const Response&)> completion) {
        requests.append(request);
        completion({accepted, chosen});
    });
    // Made before the panel opens, so that a short change of the processing state is counted even
    // if it is over before the checks.
    QSignalSpy processing(&model->batchQueue(), &BatchQueue::isProcessingChanged);
    model->batchQueue().selectAndProcessImages(Trigger::dropzone);

    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().title, L10n::t(L10nKey::panelChooseImages));
    QVERIFY(requests.first().allowsMultipleSelection);
    QVERIFY(requests.first().canChooseFiles);
    QVERIFY(requests.first().canChooseDirectories);
    QVERIFY(requests.first().allowedExtensions.isEmpty()); // the intake sorts the choice out
    // The wait keeps the event loop running, which lets the photo row's later status arrive; 60
    // seconds is the limit.
    QTRY_COMPARE_WITH_TIMEOUT(model->statusText(), expected, runTimeout);
    QVERIFY(!model->batchQueue().isProcessing());
    // Only the photo row may signal a change of the processing state; in the three others the spy
    // has to stay empty.
    QCOMPARE(processing.isEmpty(), choice != QLatin1String("photo"));
    // Exactly one pair in each row, the cancelled one included, so the popover is not left
    // suspended whatever the answer was.
    QCOMPARE(events(),
        QStringList({QStringLiteral("suspendPopoverAutoClose"), QStringLiteral("resumePopoverAutoClose")}));
}

void TestOpenPanels::folderPanelAnswers_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("choice"); // "folder", "missing folder" or nothing
    QTest::addColumn<bool>("cancelExpected");
    QTest::addColumn<bool>("destinationExpected");
    QTest::newRow("cancelled") << false << QString() << true << false;
    // Tells whether the accepted flag decides: a URL comes with the answer, but the answer still
    // counts as a cancel.
    QTest::newRow("cancelled with a folder still selected")
        << false << QStringLiteral("folder") << true << false;
    QTest::newRow("confirmed without a folder") << true << QString() << true << false;
    QTest::newRow("a folder") << true << QStringLiteral("folder") << false << true;
    // Neither a cancel nor a destination: this row ends in an error text, and the cancel callback
    // must not run.
    QTest::newRow("a folder that is gone") << true << QStringLiteral("missing folder") << false << false;
}

void TestOpenPanels::folderPanelAnswers()
{
    QFETCH(bool, accepted);
    QFETCH(QString, choice);
    QFETCH(bool, cancelExpected);
    QFETCH(bool, destinationExpected);
    const QString folder = QDir(m_folder->path()).filePath("out");
    QVERIFY(QDir().mkpath(folder));
    QList<QUrl> chosen;
    // The chosen URL ends in a slash and the settings are expected to hold the path without it:
    // ".../out/" comes back as ".../out".
    if (choice == QLatin1String("folder"))
        chosen.append(QUrl::fromLocalFile(folder + QStringLiteral("/")));
    else if (choice == QLatin1String("missing folder"))
        chosen.append(QUrl::fromLocalFile(QDir(m_folder->path()).filePath("gone")));

    auto model = makeModel();
    AppSettings& settings = model->settings();
    QList<Request> requests;
    model->setOpenPanelRunner([&](const Request& request, std::function<void(const Response&)> completion) {
        requests.append(request);
        completion({accepted, chosen});
    });
    // The spies and the old status text are taken before the panel opens, so the checks below can
    // tell "unchanged" from "set again to the same value".
    QSignalSpy modeChanges(&settings, &AppSettings::outputDestinationModeChanged);
    QSignalSpy bookmarkChanges(&settings, &AppSettings::outputDestinationBookmarkChanged);
    const QString statusBefore = model->statusText();
    int cancels = 0;
    model->chooseCustomOutputFolder([&] { ++cancels; });

    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().title, L10n::t(L10nKey::prefsChooseFolder));
    QCOMPARE(requests.first().prompt, L10n::t(L10nKey::prefsChooseFolder));
    QVERIFY(!requests.first().allowsMultipleSelection);
    QVERIFY(!requests.first().canChooseFiles);
    QVERIFY(requests.first().canChooseDirectories);
    QVERIFY(requests.first().canCreateDirectories);
    // The callback runs once for a cancel and also for a confirmation without a folder, but not
    // for a folder that is gone.
    QCOMPARE(cancels, cancelExpected ? 1 : 0);
    if (destinationExpected) {
        QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::customFolder);
        // The bookmark is the UTF-8 form of the path, so both settings are compared with the same
        // folder string.
        QCOMPARE(settings.outputDestinationBookmark(), std::optional<QByteArray>(folder.toUtf8()));
        QCOMPARE(settings.outputDestinationPath(), std::optional<QString>(folder));
        // Reads the settings file as well, since a value held only in memory would pass the checks
        // above.
        QCOMPARE(m_defaults->writtenFile().value("outputDestinationMode").toString(),
            QStringLiteral("customFolder"));
        // A successful choice leaves the status text alone.
        QCOMPARE(model->statusText(), statusBefore);
    } else {
        QVERIFY(modeChanges.isEmpty());
        QVERIFY(bookmarkChanges.isEmpty());
        QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::originalFolder);
        QVERIFY(!settings.outputDestinationBookmark());
        // The one row that changes the status text: the not-found message is set into the text of
        // statusPreviewFailedFmt.
        const bool failed = choice == QLatin1String("missing folder") && accepted;
        QCOMPARE(model->statusText(),
            failed ? L10n::tf(
                L10nKey::statusPreviewFailedFmt, L10n::t(L10nKey::prefsOutputFolderMissingNotFound))
                   : statusBefore);
    }
}

void TestOpenPanels::completionRunsOnceAfterTheResumption()
{
    auto model = makeModel();
    // A careless runner that answers twice.
    model->setOpenPanelRunner([](const Request&, std::function<void(const Response&)> completion) {
        // The two answers differ in their accepted flag, so the one response that arrives shows
        // which call counted: true means the first.
        completion({true, {}});
        completion({false, {}});
    });
    QList<Response> responses;
    model->runStandardOpenPanel(Request {}, [&](const Response& response) {
        responses.append(response);
        // Written into the same list as the suspend and resume names, so a single comparison
        // covers the order of all three.
        events().append(QStringLiteral("completion"));
    });
    QCOMPARE(responses.size(), 1);
    QVERIFY(responses.first().accepted);
    QCOMPARE(events(),
        QStringList({QStringLiteral("suspendPopoverAutoClose"), QStringLiteral("resumePopoverAutoClose"),
            QStringLiteral("completion")}));
}

void TestOpenPanels::completionComesBackToTheMainThread()
{
    auto model = makeModel();
    std::unique_ptr<QThread> answering;
    // The completion is copied into the worker's function, because the runner's own parameter is
    // gone once the runner returns, perhaps before the thread has run.
    model->setOpenPanelRunner([&](const Request&, std::function<void(const Response&)> completion) {
        answering.reset(QThread::create([completion] { completion({true, {}}); }));
        answering->start();
    });
    QThread* completedOn = nullptr;
    int completions = 0;
    model->runStandardOpenPanel(Request {}, [&](const Response&) {
        completedOn = QThread::currentThread();
        ++completions;
    });
    // Waiting here does not turn the event loop, so a completion queued for the main thread runs
    // only in the QTRY_COMPARE below. If the worker were held until the main thread had run the
    // completion, this wait would fail after 10 seconds.
    QVERIFY(answering->wait(10000));
    QTRY_COMPARE(completions, 1);
    QCOMPARE(completedOn, QThread::currentThread());
    // The resumption too must come once, although the answer was given on another thread.
    QCOMPARE(events().count(QStringLiteral("resumePopoverAutoClose")), 1);
}

void TestOpenPanels::withoutARunnerThePanelIsCancelled()
{
    auto model = makeModel();
    // No runner is set in this test, so both choosers have to come to an end by themselves.
    model->batchQueue().selectAndProcessImages(Trigger::dropzone);
    QCOMPARE(model->statusText(), L10n::t(L10nKey::statusCancelled));
    int cancels = 0;
    model->chooseCustomOutputFolder([&] { ++cancels; });
    QCOMPARE(cancels, 1);
    // Two panels give two complete pairs, one after the other: the suspension is undone even
    // though no panel could be shown.
    QCOMPARE(events(),
        QStringList({QStringLiteral("suspendPopoverAutoClose"), QStringLiteral("resumePopoverAutoClose"),
            QStringLiteral("suspendPopoverAutoClose"), QStringLiteral("resumePopoverAutoClose")}));
}

void TestOpenPanels::panelsStartWhereTheUserLastChose_data()
{
    QTest::addColumn<QString>("chooser"); // "images", "preview" or "output folder"
    QTest::addColumn<QString>("picturesEntry"); // the desktop's Pictures entry; empty: none
    QTest::addColumn<bool>("picturesMade"); // whether the folder it names exists
    QTest::addColumn<QString>("chosenBefore"); // the chooser answered before; empty: none
    QTest::addColumn<bool>("choiceGone"); // the folder of that choice was removed since
    QTest::addColumn<QString>("expected"); // "home", "pictures" or "choice"
    // Goes into the desktop's file with "$HOME" unexpanded, so finding the folder also depends on
    // resolving the variable.
    const QString photos = QStringLiteral("$HOME/Photos");
    QTest::newRow("images: home without a Pictures folder")
        << "images" << QString() << false << QString() << false << "home";
    QTest::newRow("images: the desktop's Pictures folder")
        << "images" << photos << true << QString() << false << "pictures";
    QTest::newRow("images: a Pictures folder that was never made")
        << "images" << photos << false << QString() << false << "home";
    // An entry that names home itself gives home, although the Photos folder is made in this row
    // too.
    QTest::newRow("images: Pictures named as home itself")
        << "images" << QStringLiteral("$HOME/") << true << QString() << false << "home";
    QTest::newRow("images: where the last images were chosen")
        << "images" << photos << true << "images" << false << "choice";
    // Images and previews share one remembered folder, so a choice in either moves the start of
    // both.
    QTest::newRow("images: where the last preview was chosen")
        << "images" << photos << true << "preview" << false << "choice";
    QTest::newRow("preview: where the last images were chosen")
        << "preview" << photos << true << "images" << false << "choice";
    QTest::newRow("preview: the last choice's folder is gone")
        << "preview" << photos << true << "preview" << true << "pictures";
    // The output folder is remembered apart from the image folder; this row and the last one check
    // the two directions.
    QTest::newRow("images: a folder choice is no image choice")
        << "images" << photos << true << "output folder" << false << "pictures";
    QTest::newRow("output folder: the desktop's Pictures folder")
        << "output folder" << photos << true << QString() << false << "pictures";
    QTest::newRow("output folder: home without a Pictures folder")
        << "output folder" << QString() << false << QString() << false << "home";
    QTest::newRow("output folder: the folder last chosen")
        << "output folder" << photos << true << "output folder" << false << "choice";
    QTest::newRow("output folder: the folder last chosen is gone")
        << "output folder" << photos << true << "output folder" << true << "pictures";
    QTest::newRow("output folder: an image choice is no folder choice")
        << "output folder" << QString() << false << "images" << false << "home";
}

void TestOpenPanels::panelsStartWhereTheUserLastChose()
{
    QFETCH(QString, chooser);
    QFETCH(QString, picturesEntry);
    QFETCH(bool, picturesMade);
    QFETCH(QString, chosenBefore);
    QFETCH(bool, choiceGone);
    QFETCH(QString, expected);
    // A home and desktop folders of the test's own, and a working folder that is neither.
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QString savedWorkingFolder = QDir::currentPath();
    // A guard, because a failing QVERIFY returns early and would leave the changed environment to
    // the next rows. A null savedConfig means that the variable was not set, so it is unset again
    // and not made empty.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", savedHome);
        savedConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", savedConfig);
        QDir::setCurrent(savedWorkingFolder);
    });
    const QDir root(m_folder->path());
    const QString home = root.filePath("home");
    const QString config = root.filePath("config");
    const QString working = root.filePath("working");
    for (const QString& folder : {home, config, working})
        QVERIFY(QDir().mkpath(folder));
    // Set before the model is made, so the model meets only the test's own home and configuration
    // folders.
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    // Differs from each expected folder, so a panel that started in the current folder would fail
    // the row.
    QVERIFY(QDir::setCurrent(working));
    // An empty entry means that no user-dirs.dirs is written at all. Otherwise it holds one line,
    // such as XDG_PICTURES_DIR="$HOME/Photos".
    if (!picturesEntry.isEmpty()) {
        QFile userDirs(QDir(config).filePath("user-dirs.dirs"));
        QVERIFY(userDirs.open(QIODevice::WriteOnly));
        userDirs.write("XDG_PICTURES_DIR=\"" + picturesEntry.toUtf8() + "\"\n");
    }
    const QString pictures = QDir(home).filePath("Photos");
    if (picturesMade)
        QVERIFY(QDir().mkpath(pictures));

    // Images are chosen from a shoot; a folder is chosen for the output.
    const QString shoot = QDir(home).filePath("shoot");
    const QString output = QDir(home).filePath("bordered");
    QVERIFY(QDir().mkpath(shoot));
    QVERIFY(QDir().mkpath(output));
    // A text file is enough: the folder of the choice is what counts, and the intake ends without
    // rendering anything.
    QFile notes(QDir(shoot).filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    auto model = makeModel();
    QList<Request> requests;
    QList<QUrl> answer;
    model->setOpenPanelRunner([&](const Request& request, std::function<void(const Response&)> completion) {
        requests.append(request);
        completion({true, answer});
    });
    // Sets the answer before it opens the panel, since the runner reads it during the call. Images
    // and previews are answered with a file, so the folder to remember is its parent, shoot.
    const auto open = [&](const QString& which) {
        if (which == QLatin1String("output folder")) {
            answer = {QUrl::fromLocalFile(output)};
            model->chooseCustomOutputFolder();
        } else if (which == QLatin1String("preview")) {
            answer = {QUrl::fromLocalFile(notes.fileName())};
            model->previewSession().choosePreviewImage();
        } else {
            answer = {QUrl::fromLocalFile(notes.fileName())};
            model->batchQueue().selectAndProcessImages(Trigger::dropzone);
        }
    };
    if (!chosenBefore.isEmpty()) {
        open(chosenBefore);
        // The intake of the text file ends, naming it as no image, before the next panel opens.
        if (chosenBefore == QLatin1String("images"))
            QTRY_VERIFY(model->statusText().contains(QLatin1String("notes.txt")));
        // The folder is removed only after it was chosen, so the model has remembered a path that
        // no longer exists.
        if (choiceGone)
            QVERIFY(
                QDir(chosenBefore == QLatin1String("output folder") ? output : shoot).removeRecursively());
    }
    // Forgets the request of the earlier panel, so that the single one counted below belongs to
    // the chooser under test.
    requests.clear();
    open(chooser);

    QCOMPARE(requests.size(), 1);
    // Taken from the chooser, not from chosenBefore: the rows that expect "choice" have an earlier
    // choice of the same kind, a folder for the output or a file in shoot.
    const QString choice = chooser == QLatin1String("output folder") ? output : shoot;
    const QString folder = expected == QLatin1String("home") ? home
        : expected == QLatin1String("pictures")              ? pictures
                                                             : choice;
    QCOMPARE(requests.first().startingFolder, folder);
}

QTEST_MAIN(TestOpenPanels)
#include "TestOpenPanels.moc"
