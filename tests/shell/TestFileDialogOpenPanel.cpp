/*
 * Opens real file dialogs through BorderWorkflowModel and checks their parent, their modality and
 * the notifications around them. A dialog test shows a host widget where its row asks for one,
 * calls runStandardOpenPanel, finds the dialog among the top-level widgets, rejects it and waits
 * for the completion callback. The recorded events and the virtual clock come from the fixture,
 * which init and cleanup set up and take down around each row. Two kinds of time are at work:
 * QTest waits let real timers run, while the glide back follows the virtual clock. The last test
 * calls the shift calculation directly with plain rectangles.
 */
#include "BorderWorkflowModel.h"
#include "FileDialogOpenPanelRunner.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationLog.h"
#include "NotificationNames.h"
#include "OpenPanelTestFixture.h"
#include "PanelHostWindow.h"
#include "PanelWindowMarks.h"
#include "TestDefaults.h"
#include "VipsRuntime.h"
#include "VirtualClock.h"

#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>

using Model = BorderWorkflowModel;
using Request = BorderWorkflowModel::OpenPanelRequest;
using Response = BorderWorkflowModel::OpenPanelResponse;

namespace {

// A dialog with a parent is still a top-level widget, so this finds it on a host as well. The
// visibility check passes over closed dialogs that are not deleted yet; with none showing the
// result is null.
QFileDialog* shownFileDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// The model's open panels as file dialogs: which window they hang on, and the host window that
// moves aside to keep the dialog on screen and glides back after it.
class TestFileDialogOpenPanel : public QObject, private OpenPanelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void fileDialogHost_data();
    void fileDialogHost();
    void hostWindowMovesAsideAndBack_data();
    void hostWindowMovesAsideAndBack();
    void shiftKeepsPanelOnScreen_data();
    void shiftKeepsPanelOnScreen();

private:
    // A model whose open panels are the shell's file dialogs.
    std::unique_ptr<Model> makeModel();
    // A shown top-level window marked the way the shell marks its panel window.
    std::unique_ptr<QWidget> makePanelWindow(const QRect& geometry);
};

// If libvips cannot start, the failed check here keeps Qt Test from running the test functions.
void TestFileDialogOpenPanel::initTestCase()
{
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestFileDialogOpenPanel::init()
{
    setUpOpenPanelTest();
}

void TestFileDialogOpenPanel::cleanup()
{
    tearDownOpenPanelTest();
}

std::unique_ptr<Model> TestFileDialogOpenPanel::makeModel()
{
    auto model = std::make_unique<Model>();
    // Answers at once, so an alert cannot stop a test with a window that waits for a click.
    model->setAlertPresenter([](const Model::Alert&) { return 0; });
    model->setOpenPanelRunner(fileDialogOpenPanelRunner());
    return model;
}

std::unique_ptr<QWidget> TestFileDialogOpenPanel::makePanelWindow(const QRect& geometry)
{
    auto window = std::make_unique<QWidget>();
    // Set before show(), so the window is never visible without its mark.
    window->setProperty(PanelWindowMarks::panelWindowProperty, true);
    window->setGeometry(geometry);
    window->show();
    return window;
}

void TestFileDialogOpenPanel::fileDialogHost_data()
{
    QTest::addColumn<QString>("window"); // "panel", "active" or "none"
    QTest::newRow("on the panel window") << QStringLiteral("panel");
    QTest::newRow("on the active window when no panel window shows") << QStringLiteral("active");
    QTest::newRow("application-modal without a window") << QStringLiteral("none");
}

void TestFileDialogOpenPanel::fileDialogHost()
{
    QFETCH(QString, window);
    std::unique_ptr<QWidget> other;
    std::unique_ptr<QWidget> panel;
    // Stays null in the row without a window, where the dialog must have no parent.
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
        // Activation may need a turn of the event loop. Opening the dialog before it could leave
        // no active window to hang it on.
        QTRY_COMPARE(QApplication::activeWindow(), other.get());
        expectedHost = other.get();
    }
    // In the rows without a panel this compares with null, which also catches a marked window left
    // over from an earlier row.
    QCOMPARE(PanelHostWindow::visiblePopoverWindow(), panel.get());

    auto model = makeModel();
    Request request;
    request.title = QStringLiteral("Choose");
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    int completions = 0;
    // Starts out accepted, so the check after the rejection can pass only if the callback has
    // written its answer.
    Response answer {true, {}};
    // The call returns while the dialog is still open; the result comes later through the
    // callback, as the count of 0 below shows.
    model->runStandardOpenPanel(request, [&](const Response& response) {
        ++completions;
        answer = response;
    });
    QFileDialog* dialog = shownFileDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Choose"));
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    QCOMPARE(dialog->parentWidget(), expectedHost);
    // With a host the dialog blocks input to that window; without one it has to block the whole
    // application.
    QCOMPARE(dialog->windowModality(), expectedHost ? Qt::WindowModal : Qt::ApplicationModal);
    QCOMPARE(completions, 0);
    QCOMPARE(events(), QStringList({QStringLiteral("suspendPopoverAutoClose")}));

    dialog->reject();
    QTRY_COMPARE(completions, 1);
    QVERIFY(!answer.accepted);
    QCOMPARE(events(),
        QStringList({QStringLiteral("suspendPopoverAutoClose"), QStringLiteral("resumePopoverAutoClose")}));
    // Waits until the dialog is gone, so that the next row's search cannot find it.
    QTRY_VERIFY(!shownFileDialog());
}

void TestFileDialogOpenPanel::hostWindowMovesAsideAndBack_data()
{
    QTest::addColumn<bool>("nearRightEdge");
    QTest::addColumn<bool>("hiddenWhenClosed");
    QTest::newRow("near the right edge: aside, then back") << true << false;
    QTest::newRow("with room: never moved, nothing to put back") << false << false;
    QTest::newRow("hidden when the dialog closes: left where it is") << true << true;
}

void TestFileDialogOpenPanel::hostWindowMovesAsideAndBack()
{
    QFETCH(bool, nearRightEdge);
    QFETCH(bool, hiddenWhenClosed);
    // The host itself stays on screen: it starts 120 px left of right() and is 100 px wide, so its
    // last column is 21 px short of right(). It is the wider dialog that sticks out.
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
    // The shift keeps 10 px free at a side, so a dialog needs 20 px more than its width to fit
    // between both insets.
    QVERIFY2(dialog->width() + 20 < screen.width(), "the test screen is wide enough for the dialog");

    if (nearRightEdge) {
        QTRY_VERIFY(panel->x() < saved.x());
        // A dialog exactly 10 px inside has its last column at right() - 10; the 9 leaves one
        // pixel of slack.
        QTRY_VERIFY(dialog->frameGeometry().right() <= screen.right() - 9);
        QCOMPARE(panel->y(), saved.y());
    } else {
        // That nothing moves cannot be polled for, so this branch waits a fixed real time.
        QTest::qWait(400); // a few ticks of the watch
        QCOMPARE(panel->pos(), saved);
    }
    const QPoint aside = panel->pos();
    if (hiddenWhenClosed)
        panel->hide();

    dialog->reject();
    QTRY_COMPARE(completions, 1);
    QTest::qWait(50); // the return starts after the dialog has gone
    // The way back is timed by the virtual clock, so waiting in real time does not finish it.
    // These 0.2 s take it to its end before the positions are compared.
    m_clock->advanceSeconds(0.2);
    QCoreApplication::processEvents();
    // Of the three rows only the first moves back: in the second the window never left its place,
    // and in the third it is hidden and stays at aside.
    const bool movedBack = nearRightEdge && !hiddenWhenClosed;
    QCOMPARE(panel->pos(), hiddenWhenClosed ? aside : saved);
    QCOMPARE(events().count(QStringLiteral("requestRealignPopover")), movedBack ? 1 : 0);
    if (movedBack) {
        // The realignment follows the resumption: the popover is set right once the dialog is gone.
        QCOMPARE(events().last(), QStringLiteral("requestRealignPopover"));
    }
    // The watch has stopped: moving the window now stays as it is.
    if (!hiddenWhenClosed) {
        // This is the spot that made the host move while the dialog was open, so a watch still
        // running would push it left again.
        panel->move(screen.right() - 120, saved.y());
        QTest::qWait(300);
        QCOMPARE(panel->x(), screen.right() - 120);
    }
}

// A negative result moves left, a positive one right. Past the right edge, 1700 + 400 = 2100 must
// come back to 1920 - 10 = 1910, which is -190. Past the left edge, -50 must become 10, which is
// 60.
void TestFileDialogOpenPanel::shiftKeepsPanelOnScreen_data()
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
    // Both insets cannot be kept, and the left one wins: 10 - 300 = -290, where the right one
    // would ask for 1910 - 2300 = -390.
    QTest::newRow("wider than the screen: left edge 10 inside")
        << QRectF(300, 100, 2000, 300) << screen << -290.0;
    // The right side is at 1910.4, just 0.4 over the limit. A correction this small is dropped,
    // while the 0.6 of the next row is passed on unrounded.
    QTest::newRow("correction of 0.4 moves nothing") << QRectF(1510.4, 100, 400, 300) << screen << 0.0;
    QTest::newRow("correction of 0.6 moves") << QRectF(1510.6, 100, 400, 300) << screen << -0.6;
    // The limits include the screen's offset: 1920 + 1920 - 10 = 3830, and the panel ends at 4000,
    // hence -170.
    QTest::newRow("second screen to the right")
        << QRectF(3700, 100, 300, 300) << QRectF(1920, 0, 1920, 1080) << -170.0;
    QTest::newRow("screen with a top bar and a dock")
        << QRectF(1800, 40, 300, 300) << QRectF(0, 32, 1920, 1000) << -190.0;
    QTest::newRow("panel without area") << QRectF(1900, 100, 0, 300) << screen << 0.0;
    QTest::newRow("no screen to measure against") << QRectF(1900, 100, 300, 300) << QRectF() << 0.0;
}

void TestFileDialogOpenPanel::shiftKeepsPanelOnScreen()
{
    QFETCH(QRectF, panel);
    QFETCH(QRectF, screen);
    QFETCH(double, expected);
    // The host is 20 px wider on either side, yet the expected shifts follow from the panel alone:
    // measured on the host, the second row would give -210 instead of -190.
    const QRectF host(panel.left() - 20, panel.top() - 30, panel.width() + 40, panel.height() + 60);
    // QCOMPARE allows doubles a tiny relative error, which helps the -0.6 row. Against 0.0 that
    // allowance is nil, so the rows without a move require an exact zero.
    QCOMPARE(shiftHostWindowToKeepPanelVisible(panel, host, screen), expected);
}

QTEST_MAIN(TestFileDialogOpenPanel)
#include "TestFileDialogOpenPanel.moc"
