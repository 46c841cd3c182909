/*
 * Tests the drop-zone panel in two layers. The view alone is sent drag and drop events directly;
 * the controller's drop zone is fed drag states through dragAt(), as if the pointer were being
 * watched across the screen. makeController() puts hooks in place that read the tray icon's place
 * and the popover's state from members of the test, so a slot can change them midway. Delays and
 * fades run on the virtual clock, and panels are really deleted only when posted DeferredDelete
 * events are sent. The last slot follows a drop into the model's batch queue, where a recording
 * function takes the place of rendering.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "DropEvents.h"
#include "DropZone.h"
#include "DropZoneDragState.h"
#include "DropZoneHooks.h"
#include "DropZonePanel.h"
#include "DropZonePanelView.h"
#include "ImageFixtures.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "VipsRuntime.h"
#include "VirtualClock.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QMutex>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Batch files are recorded instead of rendered.
class RecordingRender
{
public:
    // The returned function holds its own share of the state. A render that is still running after
    // init() has replaced m_render writes into the old list, not into freed memory or the next
    // slot's list.
    BatchQueue::BatchRenderFunction render() const
    {
        return [state = m_state](const QUrl& file, const BorderConfiguration&) {
            // files() is polled by the test while the batch may be rendering on another thread, so
            // both sides take the lock.
            QMutexLocker lock(&state->mutex);
            state->files.append(file.toLocalFile());
            return ProcessingReport {{file}, {}};
        };
    }
    // Returns a sorted copy, since the order in which batch files finish is not something to rely
    // on; callers compare with a sorted list.
    QStringList files() const
    {
        QMutexLocker lock(&m_state->mutex);
        QStringList sorted = m_state->files;
        sorted.sort();
        return sorted;
    }

private:
    struct State
    {
        QMutex mutex;
        QStringList files;
    };
    // Held by pointer because a QMutex can be neither copied nor moved; as a direct member it
    // would rule out the assignment in init().
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Where the tests drop on the panel's view.
constexpr QPointF dropPoint(160, 50);

} // namespace

// The drop-zone panel as the user meets it: it comes up near the tray while images are dragged,
// goes away after the drag, and hands what is dropped on it to the model.
class TestDropZonePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void viewTakesOnlyUsableDrops_data();
    void viewTakesOnlyUsableDrops();
    void highlightFollowsTheDrag();

    void showsUnderTheTrayIconWithTheFrameColours_data();
    void showsUnderTheTrayIconWithTheFrameColours();
    void leavingTheZoneHidesAfterTheDelay();
    void comingBackInTimeKeepsThePanel();
    void popoverOrDetachedModeHidesAtOnce_data();
    void popoverOrDetachedModeHidesAtOnce();
    void dragEndAwayFromThePanelFadesItOut();
    void dragEndOverThePanelWaitsForTheDrop();
    void dropOnThePanelReachesTheModel();

private:
    void makeController();
    void dragAt(const QPoint& pointer);
    QString makeFile(const QString& name);
    // Runs the panel's fade-out and its deferred deletion.
    void finishFade();

    // Declared in the order of construction; cleanup() takes them down explicitly so that pending
    // deletions can run in between.
    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_folder;
    RecordingRender m_render;
    std::unique_ptr<BorderWorkflowModel> m_model;
    std::unique_ptr<StatusBarController> m_controller;
    // Read by the hook at each call, not copied when the controller is made.
    QRect m_trayIcon;
    // Flipping this makes the drop zone believe that the popover is open, without opening one.
    bool m_popoverShown = false;
    QList<QUrl> m_dropped;
};

void TestDropZonePanel::initTestCase()
{
    // Runs once, ahead of the slots; when it fails, QTest skips all of them.
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestDropZonePanel::init()
{
    m_defaults = std::make_unique<TestDefaults>();
    m_clock = std::make_unique<VirtualClock>();
    m_folder = std::make_unique<QTemporaryDir>();
    m_render = RecordingRender();
    m_model = std::make_unique<BorderWorkflowModel>();
    // Answers alerts with 0 at once, so that no dialog can halt an unattended run.
    m_model->setAlertPresenter([](const BorderWorkflowModel::Alert&) { return 0; });
    // Installed on the new model before anything can be dropped, so no file is ever rendered for
    // real here.
    m_model->batchQueue().setBatchRenderFunction(m_render.render());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A 24 by 24 icon touching the middle of the screen's top edge, which is why the placement is
    // later computed for the top edge.
    m_trayIcon = QRect(screen.left() + screen.width() / 2, screen.top(), 24, 24);
    m_popoverShown = false;
    m_dropped.clear();
}

void TestDropZonePanel::cleanup()
{
    // The controller refers to the model and goes first. Panels it left for later deletion are
    // then destroyed while the model and the clock still exist, and the defaults go last because
    // everything else was built on them.
    m_controller.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_model.reset();
    m_folder.reset();
    m_clock.reset();
    m_defaults.reset();
}

// Called by the slots rather than by init(), so that settings can be made beforehand and the
// view's own tests need no controller.
void TestDropZonePanel::makeController()
{
    m_controller = std::make_unique<StatusBarController>(*m_model);
    DropZoneHooks hooks;
    hooks.trayIconGeometry = [this] { return m_trayIcon; };
    hooks.isPopoverShown = [this] { return m_popoverShown; };
    m_controller->dropZone().setDropZoneHooks(hooks);
}

// One look at a running drag that carries a single image, with the pointer in screen coordinates.
// Calling it again with another point moves the same drag.
void TestDropZonePanel::dragAt(const QPoint& pointer)
{
    DropZoneDragState drag;
    drag.active = true;
    drag.pointer = pointer;
    drag.offersUriList = true;
    drag.urls = QList<QUrl> {QUrl::fromLocalFile("/home/u/Pictures/a.jpg")};
    m_controller->dropZone().handleGlobalDragProximity(drag);
}

// Writes plain text whatever the name says, enough for checks that go by name and existence.
// Returns an empty string when the file cannot be created, and the file is closed when the
// function returns.
QString TestDropZonePanel::makeFile(const QString& name)
{
    const QString path = QDir(m_folder->path()).filePath(name);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write("not looked at before the batch");
    return path;
}

void TestDropZonePanel::finishFade()
{
    // Both steps are needed: the clock brings the fade to its end, and the panel's deferred
    // deletion then waits for its event to be sent.
    m_clock->advanceSeconds(DropZonePanel::fadeSeconds);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestDropZonePanel::viewTakesOnlyUsableDrops_data()
{
    QTest::addColumn<QStringList>("names"); // files made in the test folder; "dir/" makes a folder
    QTest::addColumn<QStringList>("extra"); // URLs as given
    QTest::addColumn<QStringList>("expected"); // names handed on, in order

    // The capital extension shows that the type check ignores case.
    QTest::newRow("two images") << QStringList {"a.png", "b.JPG"} << QStringList()
                                << QStringList {"a.png", "b.JPG"};
    QTest::newRow("images kept, other files dropped")
        << QStringList {"notes.txt", "c.tiff"} << QStringList() << QStringList {"c.tiff"};
    QTest::newRow("a folder is taken") << QStringList {"shoot/"} << QStringList() << QStringList {"shoot"};
    QTest::newRow("only other files: refused")
        << QStringList {"notes.txt", "a.pdf"} << QStringList() << QStringList();
    // The name would pass as an image, so this row fails on existence alone.
    QTest::newRow("a file that is gone: refused")
        << QStringList() << QStringList {"file:///nonexistent/gone.png"} << QStringList();
    QTest::newRow("web addresses: refused")
        << QStringList() << QStringList {"https://example.org/a.png"} << QStringList();
}

void TestDropZonePanel::viewTakesOnlyUsableDrops()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, expected);

    QList<QUrl> urls;
    for (const QString& name : names) {
        // The trailing slash is cut off, so "shoot/" becomes ".../shoot"; with the slash kept,
        // QFileInfo::fileName() would later return an empty name.
        const QString path = QDir(m_folder->path()).filePath(name.chopped(name.endsWith('/') ? 1 : 0));
        if (name.endsWith('/'))
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(!makeFile(name).isEmpty());
        urls.append(QUrl::fromLocalFile(path));
    }
    for (const QString& url : extra)
        urls.append(QUrl(url));

    DropZonePanelView view(DropZonePanelView::Appearance(), nullptr);
    // Takes the panel's real size, since no layout or window sizes the view here and dropPoint is
    // given in its coordinates.
    view.resize(DropZoneGeometry::panelSize);
    QList<QUrl> handed;
    // Counted separately because an empty list alone could not tell "not called" from "called with
    // nothing".
    int calls = 0;
    view.onDropURLs = [&](const QList<QUrl>& dropped) {
        handed = dropped;
        ++calls;
    };
    const DropOutcome outcome = dropOn(&view, *dragOf(urls), dropPoint, true);

    // A drag with nothing usable is refused on entering, so no drop follows either. One usable
    // file is enough: "notes.txt" with "c.tiff" is accepted, and just the image is handed on.
    QCOMPARE(outcome.entered, !expected.isEmpty());
    QCOMPARE(outcome.dropped, !expected.isEmpty());
    QCOMPARE(calls, expected.isEmpty() ? 0 : 1);
    QStringList handedNames;
    for (const QUrl& url : handed)
        handedNames.append(QFileInfo(url.toLocalFile()).fileName());
    QCOMPARE(handedNames, expected);
    // The highlight must be gone after a drop as well as after a refusal.
    QVERIFY(!view.isHighlighted());
}

void TestDropZonePanel::highlightFollowsTheDrag()
{
    DropZonePanelView view(DropZonePanelView::Appearance(), nullptr);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(makeFile("a.png"))});
    // Sent straight to the view, which is never shown; sendEvent() is synchronous, so the
    // highlight can be checked right after it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    QVERIFY(view.isHighlighted());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&view, &leave);
    QVERIFY(!view.isHighlighted());

    QMimeData text;
    // Holds text and no URLs, so the enter event must be left unaccepted and the view must stay
    // plain.
    text.setText("just words");
    QDragEnterEvent textEnter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &textEnter);
    QVERIFY(!textEnter.isAccepted());
    QVERIFY(!view.isHighlighted());
}

void TestDropZonePanel::showsUnderTheTrayIconWithTheFrameColours_data()
{
    QTest::addColumn<bool>("doubleBorder");
    QTest::newRow("one frame") << false;
    QTest::newRow("two frames") << true;
}

void TestDropZonePanel::showsUnderTheTrayIconWithTheFrameColours()
{
    QFETCH(bool, doubleBorder);
    // Two clearly different colours, set before the controller exists, so that swapped frames
    // would be noticed.
    m_model->settings().setPrimaryColor(QColor(200, 30, 40));
    m_model->settings().setSecondaryColor(QColor(10, 220, 90));
    m_model->settings().setDoubleBorderEnabled(doubleBorder);
    makeController();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    dragAt(QPoint(screen.center().x(), screen.top() + 40));
    DropZonePanel* panel = m_controller->dropZone().dropZonePanel();
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    // Position and size are compared with the geometry helper's own answer; the next check ties
    // the top edge to the icon independently of it.
    const auto expected = DropZoneGeometry::panelPlacement(m_trayIcon, DropZoneGeometry::Edge::top, screen);
    QCOMPARE(panel->geometry(), expected.frame);
    // QRect::bottom() is the last row inside the rectangle: an icon 24 high at top 0 has bottom()
    // 23, so 1 is added to reach the first free row, 24, before the gap.
    QCOMPARE(panel->geometry().top(), m_trayIcon.bottom() + 1 + DropZoneGeometry::iconGap);
    const auto& appearance = panel->view()->appearance();
    // The arrow is placed in the panel's own coordinates: the icon's centre on the screen less the
    // panel's left edge.
    QCOMPARE(appearance.arrowX, m_trayIcon.x() + m_trayIcon.width() / 2 - panel->geometry().x());
    QCOMPARE(appearance.primaryColor, QColor(200, 30, 40));
    // The second colour is handed over even with one frame; the flag alone decides whether it
    // counts.
    QCOMPARE(appearance.secondaryColor, QColor(10, 220, 90));
    QCOMPARE(appearance.doubleBorderEnabled, doubleBorder);
    QVERIFY(!panel->view()->grab().isNull()); // the callout paints without a display

    // Further looks at the same drag keep the one panel.
    dragAt(QPoint(screen.center().x(), screen.top() + 50));
    QCOMPARE(m_controller->dropZone().dropZonePanel(), panel);
}

void TestDropZonePanel::leavingTheZoneHidesAfterTheDelay()
{
    makeController();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    dragAt(QPoint(100, screen.top() + 10));
    // A QPointer turns null when the panel is deleted, which lets the test tell a panel that was
    // let go from one that is destroyed.
    QPointer<DropZonePanel> panel = m_controller->dropZone().dropZonePanel();
    QVERIFY(panel);

    // 300 pixels below the top edge is outside the zone, whereas 10 was inside; leaving starts a
    // pending hide and does not close the panel yet.
    dragAt(QPoint(100, screen.top() + 300));
    QVERIFY(m_controller->dropZone().hasPendingDropZoneHide());
    dragAt(QPoint(100, screen.top() + 320)); // a second look does not push the hide back
    // Brackets the delay: still there after 0.34 seconds, let go by 0.36.
    m_clock->advanceSeconds(0.34);
    QCOMPARE(m_controller->dropZone().dropZonePanel(), panel.data());
    m_clock->advanceSeconds(0.02);
    // The drop zone gives up its pointer as the fade begins, while the panel object lives on until
    // the fade ends.
    QVERIFY(!m_controller->dropZone().dropZonePanel());
    QVERIFY(panel); // fading out
    finishFade();
    QVERIFY(!panel);
}

void TestDropZonePanel::comingBackInTimeKeepsThePanel()
{
    makeController();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    dragAt(QPoint(100, screen.top() + 10));
    DropZonePanel* panel = m_controller->dropZone().dropZonePanel();
    dragAt(QPoint(100, screen.top() + 300));
    // Short of the hide delay, so coming back has to cancel the pending hide; the full second that
    // follows would otherwise have ended the panel.
    m_clock->advanceSeconds(0.3);
    dragAt(QPoint(100, screen.top() + 20));
    QVERIFY(!m_controller->dropZone().hasPendingDropZoneHide());
    m_clock->advanceSeconds(1);
    QCOMPARE(m_controller->dropZone().dropZonePanel(), panel);

    // A drag whose content stops being images counts as leaving.
    DropZoneDragState words;
    words.active = true;
    // The pointer stays within the zone, so only the kind of file can cause the hide.
    words.pointer = QPoint(100, screen.top() + 20);
    words.urls = QList<QUrl> {QUrl::fromLocalFile("/tmp/notes.txt")};
    m_controller->dropZone().handleGlobalDragProximity(words);
    // The same delay applies as when the pointer leaves.
    m_clock->advanceSeconds(0.35);
    QVERIFY(!m_controller->dropZone().dropZonePanel());
}

void TestDropZonePanel::popoverOrDetachedModeHidesAtOnce_data()
{
    QTest::addColumn<bool>("popover");
    QTest::newRow("popover shown") << true;
    QTest::newRow("detached-window mode") << false;
}

void TestDropZonePanel::popoverOrDetachedModeHidesAtOnce()
{
    QFETCH(bool, popover);
    makeController();
    const QPoint nearTop(100, QGuiApplication::primaryScreen()->geometry().top() + 10);
    dragAt(nearTop);
    QPointer<DropZonePanel> panel = m_controller->dropZone().dropZonePanel();
    QVERIFY(panel);
    if (popover)
        m_popoverShown = true;
    else
        m_model->settings().setDetachedWindowMode(true);
    // Another look at the drag with the pointer unmoved, so the hide comes from the changed state
    // and not from leaving the zone.
    dragAt(nearTop);
    QVERIFY(!m_controller->dropZone().dropZonePanel());
    // Either already deleted or at least invisible: there is no fade in this case.
    QVERIFY(!panel || !panel->isVisible());
    // The clock is not moved, so the deletion must have been asked for without waiting for a fade.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel);
    // As long as the popover or the detached mode is active, further looks at the drag must not
    // bring a panel back.
    dragAt(nearTop);
    QVERIFY(!m_controller->dropZone().dropZonePanel());
}

void TestDropZonePanel::dragEndAwayFromThePanelFadesItOut()
{
    makeController();
    dragAt(QPoint(100, 10));
    QPointer<DropZonePanel> panel = m_controller->dropZone().dropZonePanel();
    QVERIFY(panel);
    // The release point is far below the panel. No drop can follow, so the drop zone lets go
    // without the hide delay, and just the fade remains.
    m_controller->dropZone().handleDropZoneDragEnded(QPoint(100, 400));
    QVERIFY(!m_controller->dropZone().dropZonePanel());
    finishFade();
    QVERIFY(!panel);
}

void TestDropZonePanel::dragEndOverThePanelWaitsForTheDrop()
{
    makeController();
    dragAt(QPoint(100, 10));
    QPointer<DropZonePanel> panel = m_controller->dropZone().dropZonePanel();
    QVERIFY(panel);
    // The end of the drag can be noticed before the drop event arrives; hiding the panel now would
    // take away the drop's target.
    m_controller->dropZone().handleDropZoneDragEnded(panel->geometry().center());
    QCOMPARE(m_controller->dropZone().dropZonePanel(), panel.data());
    QVERIFY(dropOn(panel->view(), *dragOf({QUrl::fromLocalFile(makeFile("late.png"))}), dropPoint).dropped);
    QVERIFY(!m_controller->dropZone().dropZonePanel());

    // A release over the panel without a drop still ends it.
    dragAt(QPoint(100, 10));
    // The earlier drop ended the first panel, so the pointer is set to the new one that this drag
    // brought up.
    panel = m_controller->dropZone().dropZonePanel();
    m_controller->dropZone().handleDropZoneDragEnded(panel->geometry().center());
    // With no drop arriving, the panel is given up within 0.35 seconds and then fades as usual.
    m_clock->advanceSeconds(0.35);
    QVERIFY(!m_controller->dropZone().dropZonePanel());
    finishFade();
    QVERIFY(!panel);
}

void TestDropZonePanel::dropOnThePanelReachesTheModel()
{
    makeController();
    const QString first = ImageFixtures::jpeg(m_folder->path(), "first.jpg", 40, 30);
    QVERIFY(!first.isEmpty());
    const QString second = ImageFixtures::jpeg(m_folder->path(), "second.jpeg", 30, 40);
    // Placed between the two images in the drag, to show that it is left out without disturbing
    // them.
    const QString text = makeFile("notes.txt");

    dragAt(QPoint(100, 10));
    QPointer<DropZonePanel> panel = m_controller->dropZone().dropZonePanel();
    QVERIFY(panel);
    const auto drag
        = dragOf({QUrl::fromLocalFile(first), QUrl::fromLocalFile(text), QUrl::fromLocalFile(second)});
    QVERIFY(dropOn(panel->view(), *drag, dropPoint).dropped);
    // The panel goes at once; the model hears of the drop only after the drop was answered.
    QVERIFY(!m_controller->dropZone().dropZonePanel());
    QVERIFY(!panel->isVisible());
    // Checked before the event loop turns again, so the counters must still be those of an idle
    // queue.
    QCOMPARE(m_model->batchQueue().processingTotal(), 0);
    QVERIFY(!m_model->batchQueue().isProcessing());

    // Polling turns the event loop, which delivers the postponed hand-over. The list is sorted,
    // and "first.jpg" comes before "second.jpeg"; a recorded "notes.txt" would break the match.
    QTRY_COMPARE_WITH_TIMEOUT(m_render.files(), (QStringList {first, second}), 30000);
    // A file is recorded before its batch ends, so the queue is given time to become idle before
    // cleanup() destroys the model.
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), 30000);
}

QTEST_MAIN(TestDropZonePanel)
#include "TestDropZonePanel.moc"
