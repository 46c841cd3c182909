/*
 * Tests the presenter in two ways: data tables feed its static frame arithmetic, and live runs
 * open and close a large window over a real host widget. A live run starts with makeHost(), which
 * parents a presenter to the host and lets it attach, and then normally goes through open(), which
 * sets the wish and waits for exposure. turn() plays the event loop's part, so a check before it
 * sees what happens at once and a check after it sees what was queued. Frames pass from one window
 * to the next as text in the test defaults, and time moves when a test advances the clock.
 */
#include "L10n.h"
#include "NotificationLog.h"
#include "NotificationNames.h"
#include "PanelColors.h"
#include "PreviewImageEditFullscreenWindow.h"
#include "PreviewImageEditFullscreenWindowPresenter.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

using Presenter = PreviewImageEditFullscreenWindowPresenter;

namespace {

// Tests write a frame text under this key to plant a saved frame and read it to see what the
// presenter stored. It has to equal the key the presenter itself uses, or planted frames would go
// unnoticed.
constexpr char frameKey[] = "PreviewImageEditFullscreenWindowFrame";

// Stands for the tray's popover: only its class name tells the presenter what it is.
class StandInPopoverWindow : public QWidget
{
    Q_OBJECT
public:
    // Starts out staying on top, so the popover test can see that flag dropped while the large
    // window shows and set again after it closes.
    StandInPopoverWindow()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
    }
};

// Looks at the widget's flags, not at the native window's; the closing test compares the two
// separately.
bool isFloating(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A host at opacity 0 that is still mapped would swallow clicks meant for what lies under it,
// hence a check of its own beside the opacity.
bool letsClicksThrough(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowTransparentForInput);
}

} // namespace

// The editor's large window against a stand-in host window on the offscreen platform: its frames,
// how the host is hidden and given back, the re-check a quarter of a second after opening (on the
// virtual clock), and what happens when the presenter leaves its window. The offscreen platform
// exposes a shown window only once its events are processed, as X11 does; a window that is never
// given that chance stands for one that failed to reach the screen.
class TestPreviewImageEditFullscreenWindowPresenter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void defaultFullscreenFrame_data();
    void defaultFullscreenFrame();
    void restoredFullscreenFrame_data();
    void restoredFullscreenFrame();
    void theFrameLiesOnTheScreen_data();
    void theFrameLiesOnTheScreen();

    void theWindowCarriesTheRootViewAtTheDefaultFrame();
    void aSavedFrameIsTakenByTheNewWindow();
    void hostComesBackAsItWasWhenTheUserCloses_data();
    void hostComesBackAsItWasWhenTheUserCloses();
    void aPopoverHostIsOnlyMadeInvisibleAndReopenedOnce();
    void reopeningReusesTheWindowAtItsLastFrame();
    void theHostClosingTheWindowGivesItsWindowBack();
    void aWindowThatNeverShowsGivesTheHostBackAfterAQuarterSecond();
    void aMinimisedWindowGivesTheHostBackUntilItIsRestored();
    void movingToAnotherWindowGivesTheFirstHostBack();
    void leavingItsWindowForgetsTheLargeWindow();
    void aDestroyedPresenterTakesItsWindowAlong();
    void aHostThatGoesTakesThePresenterAlong();
    void theTitleFollowsTheLanguage_data();
    void theTitleFollowsTheLanguage();

private:
    // A host window with the presenter in it, shown or not, the presenter attached to it.
    void makeHost(QWidget* host, bool shown);
    // Asks for the large window and lets it reach the screen.
    PreviewImageEditFullscreenWindow* open();
    // The queued steps: attaching, exposure, the reopen notice, deferred deletions.
    static void turn()
    {
        // Runs posted and window system events, among them the exposure that the presenter waits
        // for before it counts its window as visible.
        QCoreApplication::processEvents();
        // processEvents() leaves deleteLater() requests pending when no event loop is running, so
        // they are delivered by hand. The null receiver means the requests of every object;
        // without this call the QPointer checks for deleted windows and views would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    // Owns the host and, through the parent relation, the presenter inside it.
    std::unique_ptr<QWidget> m_host;
    // Guarded because the host or a test may delete the presenter; it turns null then, which the
    // destruction tests check.
    QPointer<Presenter> m_presenter;
    // Guarded as well: the presenter takes the view over and deletes it when another replaces it
    // or when the presenter itself goes.
    QPointer<QLabel> m_rootView;
};

void TestPreviewImageEditFullscreenWindowPresenter::init()
{
    // Qt Test calls init() before every data row, not just before every test function, so each row
    // works with its own defaults and clock.
    m_defaults = std::make_unique<TestDefaults>();
    m_clock = std::make_unique<VirtualClock>();
}

void TestPreviewImageEditFullscreenWindowPresenter::cleanup()
{
    // The host goes first and takes a presenter still inside it along. The turn that follows
    // carries out the deferred deletion of the large window and the root view while the clock and
    // the defaults still exist.
    m_host.reset();
    turn();
    m_clock.reset();
    m_defaults.reset();
}

// Takes ownership of the host. With shown false the host is never shown, which is how the rows
// about a hidden host get their starting state.
void TestPreviewImageEditFullscreenWindowPresenter::makeHost(QWidget* host, bool shown)
{
    m_host.reset(host);
    m_host->resize(320, 480);
    // As a child of the host the presenter finds its host window through its parent, and dies with
    // it.
    m_presenter = new Presenter(m_host.get());
    m_rootView = new QLabel(QStringLiteral("editor"));
    m_presenter->setRootView(m_rootView);
    if (shown) {
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
    }
    // Attaching is queued, so hostWindow() is compared after this turn and not straight after
    // construction.
    turn();
    QCOMPARE(m_presenter->hostWindow(), m_host.get());
}

// Returns null when there is no window or it was not exposed in time, so the caller's check ends
// the test before the pointer is used. Calling it again after a close asks for the window anew.
PreviewImageEditFullscreenWindow* TestPreviewImageEditFullscreenWindowPresenter::open()
{
    m_presenter->setPresented(true);
    PreviewImageEditFullscreenWindow* window = m_presenter->fullscreenWindow();
    // Waiting here processes events, which gives the window its exposure. The test of a window
    // that never shows must therefore not go through this helper.
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    turn();
    return window;
}

// The rows show 94 % of the width and 93 % of the height, centred, held between the 1280 x 820
// minimum and 1840 x 1240, and never larger than the area.
void TestPreviewImageEditFullscreenWindowPresenter::defaultFullscreenFrame_data()
{
    QTest::addColumn<bool>("hasScreen");
    QTest::addColumn<QRect>("visibleArea");
    QTest::addColumn<QRect>("expected");
    // 1600 x 0.94 = 1504 and 1000 x 0.93 = 930; the left over 96 and 70 pixels are halved into
    // offsets of 48 and 35.
    QTest::newRow("1600 x 1000 gives 1504 x 930, centred")
        << true << QRect(0, 0, 1600, 1000) << QRect(48, 35, 1504, 930);
    // The same size and offsets as above, added to the area's own origin: 1920 + 48 = 1968 and 24
    // + 35 = 59.
    QTest::newRow("an area beside the first screen, below a top bar")
        << true << QRect(1920, 24, 1600, 1000) << QRect(1968, 59, 1504, 930);
    // 94 % and 93 % would be 2406.4 x 1302, so both upper limits apply; centring then gives (2560
    // - 1840) / 2 = 360 and (1400 - 1240) / 2 = 80.
    QTest::newRow("2560 x 1400 stops at 1840 x 1240")
        << true << QRect(0, 0, 2560, 1400) << QRect(360, 80, 1840, 1240);
    // The shares come to 1203.2 x 744, below the minimum of 1280 x 820. The raised height would
    // exceed the 800 available, so the frame ends up as the area itself.
    QTest::newRow("1280 x 800 is filled: the minimum never exceeds the screen")
        << true << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800);
    // The width is 1284.04 from x = 40.98, so the right edge is at 1325.02. Rounded outwards to 40
    // and 1326 that makes 1286. The height of 688.2 is raised to 820 and cut to 740.
    QTest::newRow("a 1366 x 740 laptop screen: full height, 94 % of the width")
        << true << QRect(0, 28, 1366, 740) << QRect(40, 28, 1286, 740);
    // 1353.6 x 837 at (43.2, 31.5), widened to whole pixels.
    QTest::newRow("no screen: a 1440 x 900 area at the origin")
        << false << QRect() << QRect(43, 31, 1354, 838);
}

void TestPreviewImageEditFullscreenWindowPresenter::defaultFullscreenFrame()
{
    QFETCH(bool, hasScreen);
    QFETCH(QRect, visibleArea);
    QFETCH(QRect, expected);
    // Having no screen is passed as an empty optional, which is not the same as a null rectangle;
    // this is why the table needs a hasScreen column.
    const auto area = hasScreen ? std::optional(visibleArea) : std::nullopt;
    QCOMPARE(Presenter::defaultFullscreenFrame(area, QSize(1280, 820)), expected);
}

// Each saved text is judged against the same free area and a 1280 x 820 minimum. A frame a little
// outside the area is moved onto it, while one too far out, too small or unreadable gives no
// frame.
void TestPreviewImageEditFullscreenWindowPresenter::restoredFullscreenFrame_data()
{
    // The free area is 1600 x 1000 at (200, 30): left edge 200, top 30, bottom 1030.
    QTest::addColumn<QString>("saved");
    // When this is false no frame may come back and the expected column is ignored.
    QTest::addColumn<bool>("used");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("nothing saved") << QString() << false << QRect();
    QTest::newRow("1279 wide is too narrow") << "{{300, 100}, {1279, 900}}" << false << QRect();
    QTest::newRow("819 high is too low") << "{{300, 100}, {1300, 819}}" << false << QRect();
    QTest::newRow("1280 x 820 on screen")
        << "{{300, 100}, {1280, 820}}" << true << QRect(300, 100, 1280, 820);
    // The right edge is at -1200 + 1300 = 100, which is 100 short of the area's left edge at 200.
    // That is still near enough, and x becomes 200 while y and the size stay.
    QTest::newRow("right edge 100 left of the area is moved onto it")
        << "{{-1200, 100}, {1300, 900}}" << true << QRect(200, 100, 1300, 900);
    // Here the right edge is at 0, 200 away from the area, and the frame is dropped.
    QTest::newRow("right edge 200 left of the area") << "{{-1300, 100}, {1300, 900}}" << false << QRect();
    // The top at 1130 is 100 below the bottom edge at 1030; moved up until it fits, the frame
    // starts at 1030 - 900 = 130.
    QTest::newRow("top edge 100 below the area is moved onto it")
        << "{{300, 1130}, {1300, 900}}" << true << QRect(300, 130, 1300, 900);
    QTest::newRow("top edge 150 below the area") << "{{300, 1180}, {1300, 900}}" << false << QRect();
    // The bottom edge is at -970 + 900 = -70, 100 above the area's top at 30, so y becomes 30.
    QTest::newRow("bottom edge 100 above the area is moved onto it")
        << "{{300, -970}, {1300, 900}}" << true << QRect(300, 30, 1300, 900);
    // The size is cut to 1600 x 1000 first; a frame that fills the area can then only start at its
    // origin.
    QTest::newRow("larger than the area is made to fit it")
        << "{{100, 0}, {2400, 1300}}" << true << QRect(200, 30, 1600, 1000);
    // The edges run from 300.5 to 1601 and from 100.25 to 1000.25. Rounded outwards they become
    // 300 to 1601 and 100 to 1001, so 1301 x 901.
    QTest::newRow("fractions widen to whole pixels")
        << "{{300.5, 100.25}, {1300.5, 900}}" << true << QRect(300, 100, 1301, 901);
    QTest::newRow("unreadable text") << "somewhere on the left" << false << QRect();
    QTest::newRow("a number missing") << "{{300, 100}, {1300}}" << false << QRect();
    QTest::newRow("another window's format") << "300 100 1300 900" << false << QRect();
    // Far beyond what an int can hold, so this is refused rather than cut to the area as the 2400
    // x 1300 frame is.
    QTest::newRow("absurdly large") << "{{0, 0}, {1e30, 1e30}}" << false << QRect();
}

void TestPreviewImageEditFullscreenWindowPresenter::restoredFullscreenFrame()
{
    QFETCH(QString, saved);
    QFETCH(bool, used);
    QFETCH(QRect, expected);
    // Only the row with a null string leaves the key unset; any other text is stored, readable or
    // not.
    if (!saved.isNull())
        m_defaults->defaults().setText(QLatin1String(frameKey), saved);
    const auto frame = Presenter::restoredFullscreenFrame(QRect(200, 30, 1600, 1000), QSize(1280, 820));
    // Compared first because a mismatch returns from the test, so the optional is read only when
    // it holds a frame.
    QCOMPARE(frame.has_value(), used);
    if (used)
        QCOMPARE(*frame, expected);
}

// Crosses four screens with seven saved states, 28 rows in all. No expected frame is listed: the
// test checks properties that must hold whichever way a row is resolved.
void TestPreviewImageEditFullscreenWindowPresenter::theFrameLiesOnTheScreen_data()
{
    QTest::addColumn<QRect>("visibleArea");
    QTest::addColumn<QString>("saved");

    // Wide enough for the minimum of 1280 but too low for 820, whereas the next screen is too
    // small in both directions.
    const QRect laptop(0, 28, 1366, 740);
    const QRect small(0, 0, 1024, 700);
    const QRect second(1920, 24, 1600, 1000);
    const QRect large(0, 0, 2560, 1400);
    for (const auto& screen : {std::pair {"laptop", laptop}, std::pair {"small screen", small},
             std::pair {"second screen", second}, std::pair {"large screen", large}}) {
        // Named apart: a lambda may not capture a structured binding in C++20 as clang reads it.
        const char* const name = screen.first;
        const QRect area = screen.second;
        // Adds one row for the current screen. The null string of the first call means that
        // nothing is saved.
        const auto row = [&](const char* what, const QString& saved) {
            QTest::addRow("%s, %s", name, what) << area << saved;
        };
        row("nothing saved", QString());
        // QRect::right() is the last pixel inside, x + width - 1. On the laptop it is 1365, so the
        // saved frame starts at 1405, 39 pixels past the edge at 1366.
        row("saved wholly right of it",
            Presenter::frameText(QRect(area.right() + 40, area.y() + 20, 1300, 850)));
        row("saved wholly below it",
            Presenter::frameText(QRect(area.x() + 20, area.bottom() + 60, 1300, 850)));
        // With a height of 850 the frame's bottom edge lies 50 pixels above the area.
        row("saved wholly above it", Presenter::frameText(QRect(area.x() + 20, area.y() - 900, 1300, 850)));
        row("saved larger than it",
            Presenter::frameText(
                QRect(area.x() - 50, area.y() - 50, area.width() + 400, area.height() + 300)));
        // Only about 300 x 200 pixels of the frame overlap the area, so it has to be moved
        // although it is partly on screen.
        row("saved across its bottom right corner",
            Presenter::frameText(QRect(area.right() - 300, area.bottom() - 200, 1300, 850)));
        row("saved at the minimum", Presenter::frameText(QRect(area.x() + 10, area.y() + 10, 1280, 820)));
    }
}

void TestPreviewImageEditFullscreenWindowPresenter::theFrameLiesOnTheScreen()
{
    QFETCH(QRect, visibleArea);
    QFETCH(QString, saved);
    if (!saved.isNull())
        m_defaults->defaults().setText(QLatin1String(frameKey), saved);
    const QSize minimum = PreviewImageEditFullscreenWindow::minimumFrameSize;
    // Takes the saved frame if it is usable and the default otherwise. The checks below apply to
    // both, so the rows need not say which one is meant.
    const QRect frame = Presenter::restoredFullscreenFrame(visibleArea, minimum)
                            .value_or(Presenter::defaultFullscreenFrame(visibleArea, minimum));
    QVERIFY2(visibleArea.contains(frame),
        qPrintable(Presenter::frameText(frame) + QStringLiteral(" on ") + Presenter::frameText(visibleArea)));
    // On the 1024 x 700 screen a 1280 x 820 minimum cannot be met, so the frame is measured
    // against the minimum as reduced for that area.
    const QSize least = Presenter::minimumSizeOn(visibleArea, minimum);
    QVERIFY(least.width() <= visibleArea.width() && least.height() <= visibleArea.height());
    QVERIFY(frame.width() >= least.width() && frame.height() >= least.height());
}

void TestPreviewImageEditFullscreenWindowPresenter::theWindowCarriesTheRootViewAtTheDefaultFrame()
{
    makeHost(new QWidget, true);
    // Set before the window is asked for, so the palette check below shows that a new window takes
    // over a scheme chosen earlier.
    m_presenter->setAppearance(ColorScheme::dark);
    PreviewImageEditFullscreenWindow* window = open();
    QVERIFY(window);
    // Worded in the interface language; theTitleFollowsTheLanguage checks the words.
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("Tessaline \u2013 ")));
    // The window and its frame fit the screen, however small.
    const QRect area = m_host->screen()->availableGeometry();
    // The minimum size and geometry() leave out the title bar and borders, while frameGeometry()
    // includes them. Taking the margins off the free area first is what lets the whole decorated
    // window fit.
    const QRect inner = area.marginsRemoved(window->windowHandle()->frameMargins());
    QCOMPARE(window->minimumSize(), Presenter::minimumSizeOn(inner, QSize(1280, 820)));
    QVERIFY(!window->parentWidget());
    // window() gives the topmost ancestor, so this shows that the view has moved out of the
    // presenter and into the large window.
    QCOMPARE(m_rootView->window(), window);
    QVERIFY(m_rootView->isVisible());
    QCOMPARE(window->palette().color(QPalette::Window),
        PanelColors::palette(ColorScheme::dark).color(QPalette::Window));
    QCOMPARE(window->geometry(), Presenter::defaultFullscreenFrame(inner, QSize(1280, 820)));
    QVERIFY(area.contains(window->frameGeometry()));
    QVERIFY(m_presenter->isWindowVisible());
    // The presenter itself is nothing a screen reader should find.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(m_presenter);
    QVERIFY(accessible && accessible->state().invisible);

    // Another root view takes the old one's place; the old one goes.
    QPointer<QLabel> previous = m_rootView;
    m_rootView = new QLabel(QStringLiteral("another editor"));
    // Replaces the view while the window is open: the new one must land in that window directly,
    // and the old one has gone by the end of the next turn.
    m_presenter->setRootView(m_rootView);
    turn();
    QVERIFY(!previous);
    QCOMPARE(m_rootView->window(), window);
}

void TestPreviewImageEditFullscreenWindowPresenter::aSavedFrameIsTakenByTheNewWindow()
{
    // Planted before the presenter exists, so that the very first window can start from it.
    m_defaults->defaults().setText(QLatin1String(frameKey), QStringLiteral("{{10, 20}, {1300, 850}}"));
    makeHost(new QWidget, true);
    PreviewImageEditFullscreenWindow* window = open();
    QVERIFY(window);
    // As far as the screen allows: where it was left, no larger than the screen's free area.
    const QRect area = m_host->screen()->availableGeometry();
    const QRect inner = area.marginsRemoved(window->windowHandle()->frameMargins());
    // boundedTo() takes the smaller value in each direction: an inner area of 1000 x 900 would
    // give 1000 x 850. The position is not compared, as fitting the screen may move the window.
    QCOMPARE(window->size(), QSize(1300, 850).boundedTo(inner.size()));
    QVERIFY(area.contains(window->frameGeometry()));
}

// All four combinations of floating and shown, since the presenter changes both and has to
// remember each on its own.
void TestPreviewImageEditFullscreenWindowPresenter::hostComesBackAsItWasWhenTheUserCloses_data()
{
    QTest::addColumn<bool>("floating");
    QTest::addColumn<bool>("shownBefore");
    QTest::newRow("a shown host") << false << true;
    QTest::newRow("a floating detached host returns to floating") << true << true;
    QTest::newRow("a hidden host stays hidden") << false << false;
    QTest::newRow("a hidden floating host stays hidden and floating") << true << false;
}

void TestPreviewImageEditFullscreenWindowPresenter::hostComesBackAsItWasWhenTheUserCloses()
{
    QFETCH(bool, floating);
    QFETCH(bool, shownBefore);
    makeHost(
        new QWidget(nullptr, floating ? Qt::Window | Qt::WindowStaysOnTopHint : Qt::Window), shownBefore);
    // The spies start after the presenter has attached, so the counts below cover just the opening
    // and the closing.
    QSignalSpy presentedWritten(m_presenter, &Presenter::presentedWritten);
    QSignalSpy visibleWritten(m_presenter, &Presenter::windowVisibleWritten);
    PreviewImageEditFullscreenWindow* window = open();
    QVERIFY(window);
    QCOMPARE(visibleWritten.size(), 1);
    QCOMPARE(visibleWritten.at(0).at(0).toBool(), true);

    // Out of the way while the large window shows.
    QVERIFY(!m_host->isVisible());
    // Opacity and click-through are set in addition to hiding, so all of them have to be undone
    // when the window closes.
    QCOMPARE(m_host->windowOpacity(), 0.0);
    QVERIFY(letsClicksThrough(m_host.get()));
    QVERIFY(!isFloating(m_host.get()));

    // Closes the window as the user would, not through setPresented(). The presenter has to report
    // the ended wish itself, hence exactly one presentedWritten with false.
    window->close();
    turn();
    QCOMPARE(presentedWritten.size(), 1);
    QCOMPARE(presentedWritten.at(0).at(0).toBool(), false);
    QVERIFY(!m_presenter->isPresented());
    QCOMPARE(visibleWritten.size(), 2);
    QCOMPARE(visibleWritten.at(1).at(0).toBool(), false);
    QVERIFY(!window->isVisible());

    QCOMPARE(m_host->isVisible(), shownBefore);
    QCOMPARE(m_host->windowOpacity(), 1.0);
    QVERIFY(!letsClicksThrough(m_host.get()));
    QCOMPARE(isFloating(m_host.get()), floating);
    // A host that was never shown may have no native window. Where there is one, its flags must
    // agree with the widget's, or the platform could go on letting clicks through after the
    // widget's flag was cleared.
    if (m_host->windowHandle())
        QCOMPARE(m_host->windowHandle()->flags(), m_host->windowFlags());
}

void TestPreviewImageEditFullscreenWindowPresenter::aPopoverHostIsOnlyMadeInvisibleAndReopenedOnce()
{
    makeHost(new StandInPopoverWindow, true);
    // Listens from before the opening, so a notice sent too early would be counted as well.
    NotificationLog log({Notifications::requestReopenPopover});
    PreviewImageEditFullscreenWindow* window = open();
    QVERIFY(window);
    // Still shown, for the tray controller that owns it, but not seen and not in the way: below
    // the large window, as its opacity needs a compositing manager.
    QVERIFY(m_host->isVisible());
    QCOMPARE(m_host->windowOpacity(), 0.0);
    QVERIFY(letsClicksThrough(m_host.get()));
    QVERIFY(!isFloating(m_host.get()));

    window->close();
    // Checked without a turn: the popover is hidden and its opacity and flags are restored within
    // close(), and only the notice is left for later.
    QVERIFY(!m_host->isVisible());
    QCOMPARE(m_host->windowOpacity(), 1.0);
    QVERIFY(!letsClicksThrough(m_host.get()));
    QVERIFY(isFloating(m_host.get()));
    QVERIFY(log.events().isEmpty()); // posted once the popover has gone
    turn();
    QCOMPARE(log.events(), QStringList {Notifications::requestReopenPopover});

    // The host then takes back its wish; nothing more is asked of the tray.
    m_presenter->setPresented(false);
    turn();
    // A full second carries the clock past the quarter-second re-check, so a notice from a late
    // timer would show up in the count.
    m_clock->advanceSeconds(1);
    turn();
    QCOMPARE(log.events().size(), 1);
}

void TestPreviewImageEditFullscreenWindowPresenter::reopeningReusesTheWindowAtItsLastFrame()
{
    makeHost(new QWidget, true);
    PreviewImageEditFullscreenWindow* window = open();
    QVERIFY(window);
    // The user moves and resizes it.
    window->setGeometry(QRect(40, 30, 1300, 860));
    turn();
    // The new frame is stored while the window is still open; closing is not needed for it.
    QCOMPARE(m_defaults->defaults().textValue(QLatin1String(frameKey)),
        std::optional(QStringLiteral("{{40, 30}, {1300, 860}}")));
    window->close();
    turn();

    // The pointer is the same, so closing has hidden the window and not deleted it.
    QCOMPARE(open(), window);
    // Compared without the screen limit that applies to a new window: a reused one stays exactly
    // where the user left it.
    QCOMPARE(window->geometry(), QRect(40, 30, 1300, 860));
    QVERIFY(!m_host->isVisible());
}

void TestPreviewImageEditFullscreenWindowPresenter::theHostClosingTheWindowGivesItsWindowBack()
{
    makeHost(new QWidget, true);
    QSignalSpy presentedWritten(m_presenter, &Presenter::presentedWritten);
    PreviewImageEditFullscreenWindow* window = open();
    QVERIFY(window);
    QVERIFY(!m_host->isVisible());

    // The opposite direction to a close by the user: the wish is withdrawn from outside, so the
    // presenter hides the window and restores the host but must not report the change back.
    m_presenter->setPresented(false);
    turn();
    QVERIFY(!window->isVisible());
    QVERIFY(!m_presenter->isWindowVisible());
    QVERIFY(m_host->isVisible());
    QCOMPARE(m_host->windowOpacity(), 1.0);
    QVERIFY(presentedWritten.isEmpty()); // the host's own wish is not written back
}

void TestPreviewImageEditFullscreenWindowPresenter::aWindowThatNeverShowsGivesTheHostBackAfterAQuarterSecond()
{
    makeHost(new QWidget, true);
    QSignalSpy presentedWritten(m_presenter, &Presenter::presentedWritten);
    // Asked for, but given no chance to be exposed.
    m_presenter->setPresented(true);
    // Fetched without open(), whose wait would process the exposure and spoil the case.
    PreviewImageEditFullscreenWindow* window = m_presenter->fullscreenWindow();
    // show() alone makes isVisible() true; the presenter counts the window as visible only once it
    // is exposed, and until then leaves the host in place.
    QVERIFY(window && window->isVisible());
    QVERIFY(!m_presenter->isWindowVisible());
    QVERIFY(m_host->isVisible());

    // 0.24 s stays just short of the 0.25 s limit, and the next 0.02 s brings the clock to 0.26 s,
    // past it.
    m_clock->advanceSeconds(0.24);
    QVERIFY(window->isVisible());
    m_clock->advanceSeconds(0.02);
    QVERIFY(!window->isVisible());
    // Giving up hides the window but leaves the wish as it was, and nothing is written back to the
    // host's owner.
    QVERIFY(m_presenter->isPresented());
    QVERIFY(presentedWritten.isEmpty());
    QVERIFY(!m_presenter->isWindowVisible());

    // The exposure that arrives late changes nothing.
    turn();
    QVERIFY(!m_presenter->isWindowVisible());
    QVERIFY(m_host->isVisible());
    QCOMPARE(m_host->windowOpacity(), 1.0);
    QVERIFY(!letsClicksThrough(m_host.get()));
}

void TestPreviewImageEditFullscreenWindowPresenter::aMinimisedWindowGivesTheHostBackUntilItIsRestored()
{
    makeHost(new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), true);
    PreviewImageEditFullscreenWindow* window = open();
    QVERIFY(window);
    m_clock->advanceSeconds(0.3); // the re-check leaves a window that did show alone
    QVERIFY(window->isVisible());
    QVERIFY(!m_host->isVisible());

    // Minimising is not closing: the wish stays set while the host returns with its floating flag,
    // so restoring the window can hide the host again without a new request.
    window->showMinimized();
    turn();
    QVERIFY(!m_presenter->isWindowVisible());
    QVERIFY(m_presenter->isPresented());
    QVERIFY(m_host->isVisible());
    QVERIFY(isFloating(m_host.get()));

    window->showNormal();
    turn();
    QVERIFY(m_presenter->isWindowVisible());
    QVERIFY(!m_host->isVisible());
    QVERIFY(!isFloating(m_host.get()));
}

void TestPreviewImageEditFullscreenWindowPresenter::movingToAnotherWindowGivesTheFirstHostBack()
{
    makeHost(new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), true);
    PreviewImageEditFullscreenWindow* window = open();
    QVERIFY(window);
    QVERIFY(!m_host->isVisible());

    // Local to the test, so it is destroyed together with the presenter it has received before
    // cleanup() deletes the first host.
    auto other = std::make_unique<QWidget>();
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other.get()));
    // Reparenting an open presenter has to restore the old host and hide the new one while the
    // same large window stays in use.
    m_presenter->setParent(other.get());
    turn();
    QCOMPARE(m_presenter->hostWindow(), other.get());
    QCOMPARE(m_presenter->fullscreenWindow(), window);
    // The first host is not left invisible and click-through.
    QVERIFY(m_host->isVisible());
    QCOMPARE(m_host->windowOpacity(), 1.0);
    QVERIFY(!letsClicksThrough(m_host.get()));
    QVERIFY(isFloating(m_host.get()));
    QVERIFY(!other->isVisible());
}

void TestPreviewImageEditFullscreenWindowPresenter::leavingItsWindowForgetsTheLargeWindow()
{
    makeHost(new QWidget, true);
    QPointer<PreviewImageEditFullscreenWindow> window = open();
    QVERIFY(window);
    window->setGeometry(QRect(20, 30, 1300, 850));
    turn();

    // Without a parent there is no host window. The large window is hidden and the host restored
    // at once; deleting the window waits for the next turn.
    m_presenter->setParent(nullptr);
    QVERIFY(!window->isVisible());
    QVERIFY(!m_presenter->isWindowVisible());
    QVERIFY(m_host->isVisible());
    turn();
    QVERIFY(!window);
    QVERIFY(m_rootView); // the presenter keeps it
    // The view is handed back to the presenter before the window is deleted; left as the window's
    // child it would be destroyed with it.
    QCOMPARE(m_rootView->parentWidget(), m_presenter.data());

    // Back in a window while still wanted: a new window, at the frame the last one was left at.
    m_presenter->setParent(m_host.get());
    turn();
    // setPresented() has not been called again: the wish outlived the time without a host and
    // brings up the new window.
    PreviewImageEditFullscreenWindow* another = m_presenter->fullscreenWindow();
    QVERIFY(another);
    QVERIFY(QTest::qWaitForWindowExposed(another));
    turn();
    // As far as the screen allows.
    const QRect area = m_host->screen()->availableGeometry();
    const QRect inner = area.marginsRemoved(another->windowHandle()->frameMargins());
    QCOMPARE(another->size(), QSize(1300, 850).boundedTo(inner.size()));
    QVERIFY(area.contains(another->frameGeometry()));
    QCOMPARE(m_rootView->window(), another);
    QVERIFY(!m_host->isVisible());
}

void TestPreviewImageEditFullscreenWindowPresenter::aDestroyedPresenterTakesItsWindowAlong()
{
    makeHost(new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint), true);
    QPointer<PreviewImageEditFullscreenWindow> window = open();
    QVERIFY(window);
    QVERIFY(!m_host->isVisible());

    // Deleting a child removes it from its parent, so the host can still be destroyed normally in
    // cleanup().
    delete m_presenter;
    QVERIFY(!window->isVisible());
    // The host is given back on the next turn: it might have been going too.
    turn();
    QVERIFY(m_host->isVisible());
    QVERIFY(isFloating(m_host.get()));
    QCOMPARE(m_host->windowOpacity(), 1.0);
    QVERIFY(!window);
    // Unlike leaving the host, destroying the presenter ends the root view too.
    QVERIFY(!m_rootView);
}

void TestPreviewImageEditFullscreenWindowPresenter::aHostThatGoesTakesThePresenterAlong()
{
    makeHost(new QWidget, true);
    QPointer<PreviewImageEditFullscreenWindow> window = open();
    QVERIFY(window);
    QVERIFY(!m_host->isVisible());

    // Destroying the host deletes the presenter within the same call, so its pointer is null
    // before any turn, while the large window goes in the turn after. Whatever was queued for the
    // host must cope with its being gone.
    m_host.reset();
    QVERIFY(!m_presenter);
    turn();
    QVERIFY(!window);
    QVERIFY(!m_rootView);
}

void TestPreviewImageEditFullscreenWindowPresenter::theTitleFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::newRow("de") << "de" << QString::fromUtf8("Tessaline – Bild bearbeiten");
    QTest::newRow("en") << "en" << QString::fromUtf8("Tessaline – Edit Image");
    QTest::newRow("fr") << "fr" << QString::fromUtf8("Tessaline – Modifier l’image");
    QTest::newRow("ja") << "ja" << QString::fromUtf8("Tessaline – 画像を編集");
    QTest::newRow("tr") << "tr" << QString::fromUtf8("Tessaline – Görseli düzenle");
}

// Also a window already open takes the new language's title.
void TestPreviewImageEditFullscreenWindowPresenter::theTitleFollowsTheLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    // Swedish is not in the table, so every row, English included, makes a real change of
    // language.
    L10n::setManualLanguageCode(QStringLiteral("sv"));
    // Made without a presenter, which shows that the window itself keeps its title up to date.
    PreviewImageEditFullscreenWindow window;
    QCOMPARE(window.windowTitle(), QString::fromUtf8("Tessaline – Redigera bild"));
    L10n::setManualLanguageCode(code);
    QCOMPARE(window.windowTitle(), title);
    // The manual choice is not held by this object and init() does not reset it, so it is cleared
    // here for whatever runs next.
    L10n::setManualLanguageCode(std::nullopt);
}

// The moc output is included because classes with Q_OBJECT are defined in this source file and not
// in a header.
QTEST_MAIN(TestPreviewImageEditFullscreenWindowPresenter)
#include "TestPreviewImageEditFullscreenWindowPresenter.moc"
