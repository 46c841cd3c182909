#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "TestDefaults.h"
#include "VipsRuntime.h"
#include "VirtualClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

using Model = BorderWorkflowModel;
using Trigger = BorderWorkflowModel::InputProcessingTrigger;
using Request = BorderWorkflowModel::OpenPanelRequest;
using Response = BorderWorkflowModel::OpenPanelResponse;

namespace {

constexpr int runTimeout = 60000;

QFileDialog* shownFileDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

class TestOpenPanels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void shiftKeepsPanelOnScreen_data();
    void shiftKeepsPanelOnScreen();
    void imagePanelAnswers_data();
    void imagePanelAnswers();
    void folderPanelAnswers_data();
    void folderPanelAnswers();
    void completionRunsOnceAfterTheResumption();
    void completionComesBackToTheMainThread();
    void fileDialogHost_data();
    void fileDialogHost();
    void hostWindowMovesAsideAndBack_data();
    void hostWindowMovesAsideAndBack();

private:
    std::unique_ptr<Model> makeModel();
    // A shown top-level window marked the way the shell marks its panel window.
    std::unique_ptr<QWidget> makePanelWindow(const QRect& geometry);

    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<VirtualClock> m_clock;
    QStringList m_events; // suspensions, resumptions, realignments and completions, in order
    QList<QMetaObject::Connection> m_subscriptions;
};

void TestOpenPanels::initTestCase()
{
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestOpenPanels::init()
{
    m_defaults = std::make_unique<TestDefaults>();
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-GB")});
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_clock = std::make_unique<VirtualClock>();
    m_events.clear();
    for (const char* name : {Notifications::suspendPopoverAutoClose, Notifications::resumePopoverAutoClose,
             Notifications::requestRealignPopover}) {
        const QString event = QString::fromLatin1(name);
        m_subscriptions.append(NotificationHub::shared().subscribe(
            event, this, [this, event](const QVariantMap&) { m_events.append(event); }));
    }
}

void TestOpenPanels::cleanup()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_subscriptions))
        QObject::disconnect(connection);
    m_subscriptions.clear();
    QCOMPARE(m_events.count(QStringLiteral("resumePopoverAutoClose")),
        m_events.count(QStringLiteral("suspendPopoverAutoClose")));
    m_clock.reset();
    L10n::setSystemPreferredLanguages(std::nullopt);
    m_folder.reset();
    m_defaults.reset();
}

std::unique_ptr<Model> TestOpenPanels::makeModel()
{
    auto model = std::make_unique<Model>();
    model->setAlertPresenter([](const Model::Alert&) { return 0; });
    return model;
}

std::unique_ptr<QWidget> TestOpenPanels::makePanelWindow(const QRect& geometry)
{
    auto window = std::make_unique<QWidget>();
    window->setProperty(Model::panelWindowProperty, true);
    window->setGeometry(geometry);
    window->show();
    return window;
}

void TestOpenPanels::shiftKeepsPanelOnScreen_data()
{
    QTest::addColumn<QRectF>("panel");
    QTest::addColumn<QRectF>("screen");
    QTest::addColumn<double>("expected");
    const QRectF screen(0, 0, 1920, 1080);
    QTest::newRow("fits: no move") << QRectF(600, 100, 500, 400) << screen << 0.0;
    QTest::newRow("past the right edge: right edge kept 10 inside")
        << QRectF(1700, 100, 400, 300) << screen << -190.0;
    QTest::newRow("past the left edge: left edge kept 10 inside")
        << QRectF(-50, 100, 400, 300) << screen << 60.0;
    QTest::newRow("touching the inset exactly: no move") << QRectF(10, 100, 1900, 300) << screen << 0.0;
    QTest::newRow("wider than the screen: left edge 10 inside")
        << QRectF(300, 100, 2000, 300) << screen << -290.0;
    QTest::newRow("correction of 0.4 moves nothing") << QRectF(1510.4, 100, 400, 300) << screen << 0.0;
    QTest::newRow("correction of 0.6 moves") << QRectF(1510.6, 100, 400, 300) << screen << -0.6;
    QTest::newRow("second screen to the right")
        << QRectF(3700, 100, 300, 300) << QRectF(1920, 0, 1920, 1080) << -170.0;
    QTest::newRow("screen with a top bar and a dock")
        << QRectF(1800, 40, 300, 300) << QRectF(0, 32, 1920, 1000) << -190.0;
    QTest::newRow("panel without area") << QRectF(1900, 100, 0, 300) << screen << 0.0;
    QTest::newRow("no screen to measure against") << QRectF(1900, 100, 300, 300) << QRectF() << 0.0;
}

void TestOpenPanels::shiftKeepsPanelOnScreen()
{
    QFETCH(QRectF, panel);
    QFETCH(QRectF, screen);
    QFETCH(double, expected);
    const QRectF host(panel.left() - 20, panel.top() - 30, panel.width() + 40, panel.height() + 60);
    QCOMPARE(Model::shiftHostWindowToKeepPanelVisible(panel, host, screen), expected);
}

void TestOpenPanels::imagePanelAnswers_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("choice"); // "photo", "text folder" or nothing
    QTest::addColumn<QString>("expected");
    QTest::newRow("cancelled") << false << QString() << L10n::t(L10nKey::statusCancelled);
    QTest::newRow("confirmed without a choice") << true << QString() << L10n::t(L10nKey::statusNoFiles);
    QTest::newRow("a folder of text files")
        << true << QStringLiteral("text folder") << L10n::t(L10nKey::statusNoSupportedImages);
    QTest::newRow("a photo") << true << QStringLiteral("photo") << L10n::tf(L10nKey::statusFinishedFmt, 1);
}

void TestOpenPanels::imagePanelAnswers()
{
    QFETCH(bool, accepted);
    QFETCH(QString, choice);
    QFETCH(QString, expected);
    QList<QUrl> chosen;
    if (choice == QLatin1String("photo")) {
        chosen.append(QUrl::fromLocalFile(ImageFixtures::jpeg(m_folder->path(), "a.jpg", 64, 48)));
    } else if (choice == QLatin1String("text folder")) {
        const QString folder = QDir(m_folder->path()).filePath("notes");
        QVERIFY(QDir().mkpath(folder));
        QFile text(QDir(folder).filePath("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("hello");
        chosen.append(QUrl::fromLocalFile(folder));
    }

    auto model = makeModel();
    QList<Request> requests;
    model->setOpenPanelRunner([&](const Request& request, std::function<void(const Response&)> completion) {
        requests.append(request);
        completion({accepted, chosen});
    });
    QSignalSpy processing(model.get(), &Model::isProcessingChanged);
    model->selectAndProcessImages(Trigger::dropzone);

    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().title, L10n::t(L10nKey::panelChooseImages));
    QVERIFY(requests.first().allowsMultipleSelection);
    QVERIFY(requests.first().canChooseFiles);
    QVERIFY(requests.first().canChooseDirectories);
    QVERIFY(requests.first().allowedExtensions.isEmpty()); // the intake sorts the choice out
    QTRY_COMPARE_WITH_TIMEOUT(model->statusText(), expected, runTimeout);
    QVERIFY(!model->isProcessing());
    QCOMPARE(processing.isEmpty(), choice != QLatin1String("photo"));
    QCOMPARE(m_events,
        QStringList({QStringLiteral("suspendPopoverAutoClose"), QStringLiteral("resumePopoverAutoClose")}));
}

void TestOpenPanels::folderPanelAnswers_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("choice"); // "folder", "missing folder" or nothing
    QTest::addColumn<bool>("cancelExpected");
    QTest::addColumn<bool>("destinationExpected");
    QTest::newRow("cancelled") << false << QString() << true << false;
    QTest::newRow("cancelled with a folder still selected")
        << false << QStringLiteral("folder") << true << false;
    QTest::newRow("confirmed without a folder") << true << QString() << true << false;
    QTest::newRow("a folder") << true << QStringLiteral("folder") << false << true;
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
    QCOMPARE(cancels, cancelExpected ? 1 : 0);
    if (destinationExpected) {
        QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::customFolder);
        QCOMPARE(settings.outputDestinationBookmark(), std::optional<QByteArray>(folder.toUtf8()));
        QCOMPARE(settings.outputDestinationPath(), std::optional<QString>(folder));
        QCOMPARE(m_defaults->writtenFile().value("outputDestinationMode").toString(),
            QStringLiteral("customFolder"));
        QCOMPARE(model->statusText(), statusBefore);
    } else {
        QVERIFY(modeChanges.isEmpty());
        QVERIFY(bookmarkChanges.isEmpty());
        QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::originalFolder);
        QVERIFY(!settings.outputDestinationBookmark());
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
        completion({true, {}});
        completion({false, {}});
    });
    QList<Response> responses;
    model->runStandardOpenPanel(Request {}, [&](const Response& response) {
        responses.append(response);
        m_events.append(QStringLiteral("completion"));
    });
    QCOMPARE(responses.size(), 1);
    QVERIFY(responses.first().accepted);
    QCOMPARE(m_events,
        QStringList({QStringLiteral("suspendPopoverAutoClose"), QStringLiteral("resumePopoverAutoClose"),
            QStringLiteral("completion")}));
}

void TestOpenPanels::completionComesBackToTheMainThread()
{
    auto model = makeModel();
    std::unique_ptr<QThread> answering;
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
    QVERIFY(answering->wait(10000));
    QTRY_COMPARE(completions, 1);
    QCOMPARE(completedOn, QThread::currentThread());
    QCOMPARE(m_events.count(QStringLiteral("resumePopoverAutoClose")), 1);
}

void TestOpenPanels::fileDialogHost_data()
{
    QTest::addColumn<QString>("window"); // "panel", "active" or "none"
    QTest::newRow("on the panel window") << QStringLiteral("panel");
    QTest::newRow("on the active window when no panel window shows") << QStringLiteral("active");
    QTest::newRow("application-modal without a window") << QStringLiteral("none");
}

void TestOpenPanels::fileDialogHost()
{
    QFETCH(QString, window);
    std::unique_ptr<QWidget> other;
    std::unique_ptr<QWidget> panel;
    QWidget* expectedHost = nullptr;
    if (window == QLatin1String("panel")) {
        // Another window is active, yet the panel window hosts the dialog.
        other = std::make_unique<QWidget>();
        other->show();
        QApplication::setActiveWindow(other.get());
        panel = makePanelWindow(QRect(100, 100, 300, 400));
        expectedHost = panel.get();
    } else if (window == QLatin1String("active")) {
        other = std::make_unique<QWidget>();
        other->show();
        QApplication::setActiveWindow(other.get());
        QTRY_COMPARE(QApplication::activeWindow(), other.get());
        expectedHost = other.get();
    }
    QCOMPARE(Model::visiblePopoverWindow(), panel.get());

    auto model = makeModel();
    Request request;
    request.title = QStringLiteral("Choose");
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    int completions = 0;
    Response answer {true, {}};
    model->runStandardOpenPanel(request, [&](const Response& response) {
        ++completions;
        answer = response;
    });
    QFileDialog* dialog = shownFileDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose"));
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    QCOMPARE(dialog->parentWidget(), expectedHost);
    QCOMPARE(dialog->windowModality(), expectedHost ? Qt::WindowModal : Qt::ApplicationModal);
    QCOMPARE(completions, 0);
    QCOMPARE(m_events, QStringList({QStringLiteral("suspendPopoverAutoClose")}));

    dialog->reject();
    QTRY_COMPARE(completions, 1);
    QVERIFY(!answer.accepted);
    QCOMPARE(m_events,
        QStringList({QStringLiteral("suspendPopoverAutoClose"), QStringLiteral("resumePopoverAutoClose")}));
    QTRY_VERIFY(!shownFileDialog());
}

void TestOpenPanels::hostWindowMovesAsideAndBack_data()
{
    QTest::addColumn<bool>("nearRightEdge");
    QTest::addColumn<bool>("hiddenWhenClosed");
    QTest::newRow("near the right edge: aside, then back") << true << false;
    QTest::newRow("with room: never moved, nothing to put back") << false << false;
    QTest::newRow("hidden when the dialog closes: left where it is") << true << true;
}

void TestOpenPanels::hostWindowMovesAsideAndBack()
{
    QFETCH(bool, nearRightEdge);
    QFETCH(bool, hiddenWhenClosed);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The dialog is centred on its host: a narrow host at the right edge puts it half off screen.
    const QRect start = nearRightEdge ? QRect(screen.right() - 120, screen.top() + 60, 100, 200)
                                      : QRect(screen.center().x() - 50, screen.top() + 60, 100, 200);
    auto panel = makePanelWindow(start);
    const QPoint saved = panel->pos();

    auto model = makeModel();
    Request request;
    request.title = QStringLiteral("Choose");
    int completions = 0;
    model->runStandardOpenPanel(request, [&](const Response&) { ++completions; });
    QFileDialog* dialog = shownFileDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), panel.get());
    QVERIFY2(dialog->width() + 20 < screen.width(), "the test screen is wide enough for the dialog");

    if (nearRightEdge) {
        QTRY_VERIFY(panel->x() < saved.x());
        QTRY_VERIFY(dialog->frameGeometry().right() <= screen.right() - 9);
        QCOMPARE(panel->y(), saved.y());
    } else {
        QTest::qWait(400); // a few ticks of the watch
        QCOMPARE(panel->pos(), saved);
    }
    const QPoint aside = panel->pos();
    if (hiddenWhenClosed)
        panel->hide();

    dialog->reject();
    QTRY_COMPARE(completions, 1);
    QTest::qWait(50); // the return starts after the dialog has gone
    m_clock->advanceSeconds(0.2);
    QCoreApplication::processEvents();
    const bool movedBack = nearRightEdge && !hiddenWhenClosed;
    QCOMPARE(panel->pos(), hiddenWhenClosed ? aside : saved);
    QCOMPARE(m_events.count(QStringLiteral("requestRealignPopover")), movedBack ? 1 : 0);
    if (movedBack) {
        // The realignment follows the resumption: the popover is set right once the dialog is gone.
        QCOMPARE(m_events.last(), QStringLiteral("requestRealignPopover"));
    }
    // The watch has stopped: moving the window now stays as it is.
    if (!hiddenWhenClosed) {
        panel->move(screen.right() - 120, saved.y());
        QTest::qWait(300);
        QCOMPARE(panel->x(), screen.right() - 120);
    }
}

QTEST_MAIN(TestOpenPanels)
#include "TestOpenPanels.moc"
