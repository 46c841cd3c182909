/*
 * Works with real wells and with the one colour panel that ColorPanelBridge shares between them. A
 * click on a well's swatch opens the panel and makes that well the active coordinator; setting the
 * panel's colour then stands for a pick by the user. Picks count only after the panel has settled,
 * so the tests advance the virtual clock by 0.02 s between the click and the pick. The panel
 * outlives each test, which is why cleanup() hides it.
 */
#include "ColorPanelBridge.h"
#include "ColorPanelPlacement.h"
#include "ColorSwatchButton.h"
#include "ColorWell.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QAccessible>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

// Which well the shared colour panel's colours go to, which picks count as a change, and where the
// panel opens.
class TestColorWell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void colorToApply_data();
    void colorToApply();
    void aWellInNoShownWindowDoesNothing();
    void openingAnnouncesThePanelAndWritesNothingBack();
    void aScreenReaderPressesTheSwatchAsAButton();
    void picksWhileThePanelSettlesAreIgnored();
    void theLastOpenedWellTakesThePanel();
    void closingThePanelReleasesTheWell();
    void aDestroyedWellDropsThePick();
    void thePanelOpensBesideItsWindowThenWhereItWasLeft();

private:
    // A shown window holding one well per colour.
    QList<ColorWell*> makeWells(const QList<QColor>& colors, const QPoint& at = {100, 100});
    void click(ColorWell* well);
    QColorDialog* panel() { return ColorPanelBridge::shared().colorPanel(); }

    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<TestDefaults> m_defaults;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

void TestColorWell::init()
{
    // Clock and defaults are in place before a well exists or the panel opens.
    m_clock = std::make_unique<VirtualClock>();
    m_defaults = std::make_unique<TestDefaults>();
}

void TestColorWell::cleanup()
{
    // The shared panel is hidden while the wells and the defaults still exist. The windows follow,
    // and what they may use goes last.
    panel()->hide();
    m_windows.clear();
    m_defaults.reset();
    m_clock.reset();
}

QList<ColorWell*> TestColorWell::makeWells(const QList<QColor>& colors, const QPoint& at)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(window.get());
    // The wells belong to the window, so these pointers hold only as long as the window stays in
    // m_windows.
    QList<ColorWell*> wells;
    for (const QColor& color : colors) {
        wells << new ColorWell(color, window.get());
        layout->addWidget(wells.last());
    }
    window->move(at);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    // Only the ownership moves. The widget stays where it is, so the pointers in wells remain
    // valid.
    m_windows.push_back(std::move(window));
    return wells;
}

void TestColorWell::click(ColorWell* well)
{
    // The swatch inside the well takes the click, not the well itself.
    auto* swatch = well->findChild<ColorSwatchButton*>();
    QTest::mouseClick(swatch, Qt::LeftButton, {}, swatch->rect().center());
}

void TestColorWell::colorToApply_data()
{
    QTest::addColumn<QColor>("picked");
    QTest::addColumn<QColor>("current");
    QTest::addColumn<std::optional<QColor>>("applied");
    const QColor current = QColor(100, 150, 200);
    QTest::newRow("the same colour") << current << current << std::optional<QColor>();
    QTest::newRow("one step off in every channel")
        << QColor(101, 149, 201) << current << std::optional<QColor>();
    // The differences are 3, 0 and 3. Steps this small do not count as a pick, so a colour that
    // comes back slightly changed does not overwrite the current one.
    QTest::newRow("three steps off maps back to the current colour")
        << QColor(103, 150, 197) << current << std::optional<QColor>();
    // A single channel that is 4 off is enough, even if the other two match.
    QTest::newRow("four steps off in one channel is a change")
        << QColor(104, 150, 200) << current << std::optional<QColor>(QColor(104, 150, 200));
    QTest::newRow("another colour") << QColor(Qt::red) << current << std::optional<QColor>(QColor(255, 0, 0));
    QTest::newRow("a colour of another model arrives as sRGB")
        << QColor::fromHsv(0, 255, 255) << current << std::optional<QColor>(QColor(255, 0, 0));
}

void TestColorWell::colorToApply()
{
    QFETCH(QColor, picked);
    QFETCH(QColor, current);
    QFETCH(std::optional<QColor>, applied);
    const auto result = ColorWell::colorToApply(picked, current);
    QCOMPARE(result.has_value(), applied.has_value());
    // QColor's equality also compares the colour model, so both sides are turned into RGB first.
    if (applied)
        QCOMPARE(result->toRgb(), applied->toRgb());
}

void TestColorWell::aWellInNoShownWindowDoesNothing()
{
    int announcements = 0;
    QObject context;
    NotificationHub::shared().subscribe(QString::fromLatin1(Notifications::colorPanelDidOpen), &context,
        [&](const QVariantMap&) { ++announcements; });
    ColorWell well(Qt::red);
    // Called directly, since a well that was never shown has no swatch on the screen to click.
    well.openColorPanel();
    QCOMPARE(announcements, 0);
    QVERIFY(!ColorPanelBridge::shared().activeCoordinator());
    QVERIFY(!panel()->isVisible());
}

void TestColorWell::openingAnnouncesThePanelAndWritesNothingBack()
{
    int announcements = 0;
    QObject context;
    NotificationHub::shared().subscribe(
        QString::fromLatin1(Notifications::colorPanelDidOpen), &context, [&](const QVariantMap& info) {
            ++announcements;
            // A failing QVERIFY here leaves only the lambda: the failure is recorded, but the test
            // function runs on.
            QVERIFY(info.isEmpty());
        });
    ColorWell* well = makeWells({QColor(10, 20, 30)}).first();
    QSignalSpy picks(well, &ColorWell::colorPicked);
    click(well);
    QCOMPARE(announcements, 1);
    QVERIFY(panel()->isVisible());
    QCOMPARE(panel()->currentColor(), QColor(10, 20, 30));
    QCOMPARE(ColorPanelBridge::shared().activeCoordinator(), well);
    // Opening gives the panel the well's own colour. By the end of the settling time this must not
    // have come back as a pick.
    m_clock->advanceSeconds(0.02);
    QCOMPARE(picks.count(), 0);
}

void TestColorWell::aScreenReaderPressesTheSwatchAsAButton()
{
    ColorWell* well = makeWells({QColor(10, 20, 30)}).first();
    auto* swatch = well->findChild<ColorSwatchButton*>();
    // Qt keeps and owns this interface, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(swatch);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    // The press action must have the same effect as a mouse click: the panel opens and this well
    // becomes the active one.
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(panel()->isVisible());
    QCOMPARE(ColorPanelBridge::shared().activeCoordinator(), well);
}

void TestColorWell::picksWhileThePanelSettlesAreIgnored()
{
    ColorWell* well = makeWells({QColor(Qt::white)}).first();
    QSignalSpy picks(well, &ColorWell::colorPicked);
    click(well);
    // Halfway through the settling time the blue is still ignored; 0.01 s later, at 0.02 s in
    // total, the green counts.
    m_clock->advanceSeconds(0.01);
    panel()->setCurrentColor(Qt::blue);
    QCOMPARE(picks.count(), 0);
    // The ignored colour must not reach the well silently either, so the colour is checked as well
    // as the signal.
    QCOMPARE(well->color(), QColor(Qt::white));
    m_clock->advanceSeconds(0.01);
    panel()->setCurrentColor(Qt::green);
    QCOMPARE(picks.count(), 1);
    QCOMPARE(well->color().toRgb(), QColor(Qt::green));
}

void TestColorWell::theLastOpenedWellTakesThePanel()
{
    const auto wells = makeWells({QColor(Qt::red), QColor(Qt::blue)});
    ColorWell* first = wells[0];
    ColorWell* second = wells[1];
    click(first);
    m_clock->advanceSeconds(0.02);
    panel()->setCurrentColor(Qt::green);
    QCOMPARE(first->color().toRgb(), QColor(Qt::green));

    // Opening the second well sets the panel to blue: that must not reach the first well.
    click(second);
    QCOMPARE(first->color().toRgb(), QColor(Qt::green));
    QCOMPARE(panel()->currentColor(), QColor(Qt::blue));
    // The second opening has a settling time of its own, which has to pass before yellow counts.
    m_clock->advanceSeconds(0.02);
    panel()->setCurrentColor(Qt::yellow);
    QCOMPARE(second->color().toRgb(), QColor(Qt::yellow));
    QCOMPARE(first->color().toRgb(), QColor(Qt::green));
}

void TestColorWell::closingThePanelReleasesTheWell()
{
    ColorWell* well = makeWells({QColor(Qt::red)}).first();
    click(well);
    m_clock->advanceSeconds(0.02);
    panel()->close();
    // Closing lets go of the well at once, without the clock moving.
    QVERIFY(!ColorPanelBridge::shared().activeCoordinator());
    // The panel can still change its colour while closed, but no well is listening, so the red
    // stays.
    panel()->setCurrentColor(Qt::cyan);
    QCOMPARE(well->color(), QColor(Qt::red));
}

void TestColorWell::aDestroyedWellDropsThePick()
{
    ColorWell* well = makeWells({QColor(Qt::red)}).first();
    click(well);
    m_clock->advanceSeconds(0.02);
    // This destroys the window together with its well, so the pointer above must not be used from
    // here on.
    m_windows.clear();
    QVERIFY(!ColorPanelBridge::shared().activeCoordinator());
    panel()->setCurrentColor(Qt::cyan); // reaches no one, and nothing breaks
    QVERIFY(panel()->isVisible());
}

void TestColorWell::thePanelOpensBesideItsWindowThenWhereItWasLeft()
{
    ColorWell* first = makeWells({QColor(Qt::red)}, QPoint(300, 50)).first();
    click(first);
    // The expected place is worked out after the click, from the screen and frame the window
    // really got, because a window manager may have moved it and the panel has its frame only once
    // shown.
    const QRect visible = first->screen()->availableGeometry();
    const QPoint beside = ColorPanelPlacement::defaultOrigin(
        visible, first->window()->frameGeometry(), panel()->frameGeometry().size());
    QCOMPARE(panel()->pos(), beside);

    // Moving the panel stores its position straight away, before it is closed. Reading the keys as
    // optionals tells a missing entry from a stored 0.
    panel()->move(beside + QPoint(40, 30));
    QCOMPARE(m_defaults->defaults().realValue(ColorPanelBridge::originXKey),
        std::optional<double>(beside.x() + 40));
    QCOMPARE(m_defaults->defaults().realValue(ColorPanelBridge::originYKey),
        std::optional<double>(beside.y() + 30));
    panel()->close();

    // The new window is in another place, so the default position would differ; only the stored
    // one can match below.
    ColorWell* second = makeWells({QColor(Qt::blue)}, QPoint(10, 10)).first();
    click(second);
    QCOMPARE(panel()->pos(), beside + QPoint(40, 30));
}

QTEST_MAIN(TestColorWell)
#include "TestColorWell.moc"
