/*
 * Feeds made-up wheel events to the shortcuts' scroll handler and looks at three results: the
 * width of the frame, the distance carried to the next event, and whether the event was taken or
 * passed on. Two plain widgets stand in for the popover and the detached window, and two flags
 * decide which of them counts as shown. The events go through scroll(), which turns notches or
 * pixels into the figures Qt would deliver. The table in stepping_data() covers the sizes and
 * thresholds; the two tests after it cover the order of events and the window they arrive at.
 */
#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "ShellShortcuts.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "TrayControllerFixture.h"
#include "VirtualClock.h"

#include <QTest>
#include <QWheelEvent>

// Ctrl with the wheel over the panel steps the frame widths: thresholds by unit and width, the
// carried distance between events, the steps one event may make, the axes, and what passes on.
class TestWheelStepping : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void stepping_data();
    void stepping();
    void usingTheOtherAxisDropsTheCarry();
    void onlyOverTheShownPanel();

private:
    bool scroll(QPointF delta, bool precise, Qt::KeyboardModifiers modifiers = Qt::ControlModifier,
        Qt::ScrollPhase phase = Qt::NoScrollPhase, QWidget* window = nullptr);

    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<BorderWorkflowModel> m_model;
    std::unique_ptr<StatusBarController> m_controller;
    std::unique_ptr<QWidget> m_popover;
    std::unique_ptr<QWidget> m_detached;
    // The hooks read both flags anew at each call, so a test can change them between two events.
    bool m_popoverShown = true;
    bool m_detachedVisible = false;
};

void TestWheelStepping::init()
{
    TrayControllerFixture::start(m_defaults, m_clock, m_model, m_controller);
    m_popover = std::make_unique<QWidget>();
    m_detached = std::make_unique<QWidget>();
    m_popoverShown = true;
    m_detachedVisible = false;

    ShellShortcuts::ShortcutHooks hooks;
    hooks.popoverWindow = [this] { return m_popover.get(); };
    hooks.detachedWindow = [this] { return m_detached.get(); };
    hooks.isPopoverShown = [this] { return m_popoverShown; };
    hooks.isDetachedWindowVisible = [this] { return m_detachedVisible; };
    m_controller->shortcuts().setShortcutHooks(hooks);
}

void TestWheelStepping::cleanup()
{
    m_detached.reset();
    m_popover.reset();
    TrayControllerFixture::stop(m_defaults, m_clock, m_model, m_controller);
}

bool TestWheelStepping::scroll(
    QPointF delta, bool precise, Qt::KeyboardModifiers modifiers, Qt::ScrollPhase phase, QWidget* window)
{
    // A wheel reports eighths of a degree, 120 to the notch; a trackpad reports pixels.
    const QPoint pixels = precise ? delta.toPoint() : QPoint();
    // One notch, {0, 1}, becomes an angle of 120 with no pixels. Six trackpad pixels become 6
    // pixels and an angle of 48, so a precise event carries both figures, as it does in Qt.
    const QPoint angle = precise ? delta.toPoint() * 8 : (delta * 120).toPoint();
    const QWheelEvent event(
        QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, modifiers, phase, false);
    return m_controller->shortcuts().handleScrollWheel(event, window ? window : m_popover.get());
}

void TestWheelStepping::stepping_data()
{
    // The columns from here to the modifiers set up one case, and the last three say what must be
    // true after its final event. Frame 0 is the first frame and frame 1 the second.
    QTest::addColumn<bool>("pixelUnit");
    QTest::addColumn<double>("width"); // of the frame the wheel should step
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("doubleBorder");
    QTest::addColumn<QList<QPointF>>("deltas"); // in notches for a wheel, pixels for a trackpad
    QTest::addColumn<bool>("precise");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("lastHandled");
    QTest::addColumn<double>("expectedWidth");
    QTest::addColumn<double>("expectedCarry"); // of that frame

    using D = QList<QPointF>;
    const int ctrl = Qt::ControlModifier;
    const QPointF up(0, 1);
    const QPointF down(0, -1);

    // At this width one notch is too little for a step, so the distance is kept and the event is
    // passed on.
    QTest::newRow("20 px: one notch is carried")
        << true << 20.0 << 0 << false << D {up} << false << ctrl << false << 20.0 << 1.0;
    QTest::newRow("20 px: the second notch steps 1 px and clears the carry")
        << true << 20.0 << 0 << false << D {up, up} << false << ctrl << true << 21.0 << 0.0;
    // Five notches would be enough for more than one step, but an event in pixels makes one here
    // and nothing is left over for the next.
    QTest::newRow("20 px: a fast notch steps once and drops the rest")
        << true << 20.0 << 0 << false << D {QPointF(0, 5)} << false << ctrl << true << 21.0 << 0.0;
    QTest::newRow("50 px: downwards narrows")
        << true << 50.0 << 0 << false << D {QPointF(0, -2)} << false << ctrl << true << 49.0 << 0.0;
    // Four notches stay below 4.2 and are carried whole. The fifth brings the sum to 5, which
    // makes one step, and the 0.8 beyond the threshold is dropped.
    QTest::newRow("10 px needs 4.2 notches")
        << true << 10.0 << 0 << false << D {up, up, up, up} << false << ctrl << false << 10.0 << 4.0;
    QTest::newRow("10 px: the fifth notch steps")
        << true << 10.0 << 0 << false << D {up, up, up, up, up} << false << ctrl << true << 11.0 << 0.0;
    // From 100 px up the cases here move by 5 px and need just one notch, in either direction.
    QTest::newRow("120 px steps 5 px a notch")
        << true << 120.0 << 0 << false << D {up} << false << ctrl << true << 125.0 << 0.0;
    QTest::newRow("100 px: down steps 5 px")
        << true << 100.0 << 0 << false << D {down} << false << ctrl << true << 95.0 << 0.0;
    // A step that cannot change the width is not taken and leaves no carry, so the wheel is free
    // to scroll the panel.
    QTest::newRow("1500 px: the limit passes the wheel on")
        << true << 1500.0 << 0 << false << D {up} << false << ctrl << false << 1500.0 << 0.0;
    QTest::newRow("1 px: the lower limit passes the wheel on")
        << true << 1.0 << 0 << false << D {QPointF(0, -5)} << false << ctrl << false << 1.0 << 0.0;

    // In percent the rest can survive: the threshold here is 0.95, so one notch makes a step of
    // 0.2 and leaves 1 - 0.95 = 0.05.
    QTest::newRow("5 %: a notch steps 0.2")
        << false << 5.0 << 0 << false << D {up} << false << ctrl << true << 5.2 << 0.05;
    // Ten notches would be good for ten steps. Three are made, 3 times 0.2, and because the event
    // used up its allowance the rest is dropped.
    QTest::newRow("5 %: a fast notch makes at most three steps")
        << false << 5.0 << 0 << false << D {QPointF(0, 10)} << false << ctrl << true << 5.6 << 0.0;
    QTest::newRow("20 %: one notch is below 1.1")
        << false << 20.0 << 0 << false << D {up} << false << ctrl << false << 20.0 << 1.0;
    // The carried notch and the new one make 2, which covers 1.1 once. The 0.9 beyond it is not
    // kept.
    QTest::newRow("20 %: two notches step 1")
        << false << 20.0 << 0 << false << D {up, up} << false << ctrl << true << 21.0 << 0.0;
    QTest::newRow("40 %: a notch steps 1")
        << false << 40.0 << 0 << false << D {up} << false << ctrl << true << 41.0 << 0.0;
    QTest::newRow("2 % trackpad needs 6.3 per step")
        << false << 2.0 << 0 << false << D {QPointF(0, 6)} << true << ctrl << false << 2.0 << 6.0;
    // Twenty pixels hold three steps of 6.3, but two are made: 2 + 2 * 0.2 = 2.4. The remaining
    // 7.4 pixels are dropped.
    QTest::newRow("2 % trackpad: at most two steps an event")
        << false << 2.0 << 0 << false << D {QPointF(0, 20)} << true << ctrl << true << 2.4 << 0.0;
    // One step of the two allowed was tried: what it did not use stays for the next event.
    QTest::newRow("0 %: down at the limit passes on")
        << false << 0.0 << 0 << false << D {QPointF(0, -3)} << false << ctrl << false << 0.0 << -0.9;

    // Sideways movement belongs to the second frame, which is not in use without the double
    // border. The distance is not stored either.
    QTest::newRow("sideways with the double border off passes")
        << true << 20.0 << 1 << false << D {QPointF(3, 0)} << false << ctrl << false << 20.0 << 0.0;
    // The sign is the other way round from the first frame: a positive distance makes the second
    // frame narrower, sideways as well as with Shift.
    QTest::newRow("sideways narrows the second frame")
        << true << 20.0 << 1 << true << D {QPointF(2, 0)} << false << ctrl << true << 19.0 << 0.0;
    QTest::newRow("Ctrl+Shift with the wheel steps the second frame")
        << true << 20.0 << 1 << true << D {QPointF(0, 2)} << false
        << int(Qt::ControlModifier | Qt::ShiftModifier) << true << 19.0 << 0.0;
    QTest::newRow("Ctrl+Shift with the double border off passes")
        << true << 20.0 << 1 << false << D {QPointF(0, 2)} << false
        << int(Qt::ControlModifier | Qt::ShiftModifier) << false << 20.0 << 0.0;
    // At 120 px one notch is enough for a step, so it is the direction that makes this one pass,
    // not a threshold.
    QTest::newRow("diagonal passes") << true << 120.0 << 0 << false << D {QPointF(1, 0.9)} << false << ctrl
                                     << false << 120.0 << 0.0;
    // An angle of 18 is ignored altogether: the carry stays at 0, so many such events would not
    // add up to a step.
    QTest::newRow("a tiny distance passes")
        << true << 120.0 << 0 << false << D {QPointF(0, 0.15)} << false << ctrl << false << 120.0 << 0.0;
    QTest::newRow("without Ctrl the wheel scrolls")
        << true << 120.0 << 0 << false << D {up} << false << int(Qt::NoModifier) << false << 120.0 << 0.0;
    QTest::newRow("Ctrl+Alt passes") << true << 120.0 << 0 << false << D {up} << false
                                     << int(Qt::ControlModifier | Qt::AltModifier) << false << 120.0 << 0.0;
    QTest::newRow("Ctrl+Meta passes") << true << 120.0 << 0 << false << D {up} << false
                                      << int(Qt::ControlModifier | Qt::MetaModifier) << false << 120.0 << 0.0;
}

// Sets up one row, sends its events in order and compares the outcome. The unit is set before the
// width because each unit has a setter of its own.
void TestWheelStepping::stepping()
{
    QFETCH(bool, pixelUnit);
    QFETCH(double, width);
    QFETCH(int, frame);
    QFETCH(bool, doubleBorder);
    QFETCH(QList<QPointF>, deltas);
    QFETCH(bool, precise);
    QFETCH(int, modifiers);
    QFETCH(bool, lastHandled);
    QFETCH(double, expectedWidth);
    QFETCH(double, expectedCarry);

    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(doubleBorder);
    const WidthUnit unit = pixelUnit ? WidthUnit::pixel : WidthUnit::percent;
    if (frame == 0) {
        settings.setPrimaryWidthUnit(unit);
        pixelUnit ? settings.setPrimaryWidthPixel(int(width)) : settings.setPrimaryWidthPercent(width);
    } else {
        settings.setSecondaryWidthUnit(unit);
        pixelUnit ? settings.setSecondaryWidthPixel(int(width)) : settings.setSecondaryWidthPercent(width);
    }
    // Makes sure the settings took the starting width as given; a changed start would make the
    // expected width meaningless.
    QCOMPARE(m_controller->shortcuts().currentWidthState(frame).value, width);

    bool handled = false;
    // Each event overwrites the result, so the row's expectation is about the last one.
    for (const QPointF& delta : deltas)
        handled = scroll(delta, precise, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(handled, lastHandled);
    // Steps of 0.2 do not add up exactly in binary, hence the small tolerance for the width and
    // for the carry.
    QVERIFY2(qAbs(m_controller->shortcuts().currentWidthState(frame).value - expectedWidth) < 1e-9,
        qPrintable(QString::number(m_controller->shortcuts().currentWidthState(frame).value)));
    const double carry = frame == 0 ? m_controller->shortcuts().frame1ScrollCarry()
                                    : m_controller->shortcuts().frame2ScrollCarry();
    QVERIFY2(qAbs(carry - expectedCarry) < 1e-9, qPrintable(QString::number(carry)));
}

// Both frames start at 20 px, where one notch is carried and two make a step. Each single notch
// below therefore shows up in a carry and not in a width.
void TestWheelStepping::usingTheOtherAxisDropsTheCarry()
{
    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(true);
    settings.setPrimaryWidthUnit(WidthUnit::pixel);
    settings.setPrimaryWidthPixel(20);
    settings.setSecondaryWidthUnit(WidthUnit::pixel);
    settings.setSecondaryWidthPixel(20);

    QVERIFY(!scroll(QPointF(0, 1), false));
    QCOMPARE(m_controller->shortcuts().frame1ScrollCarry(), 1.0);
    // A sideways distance of -1 is carried as +1 for the second frame, because its direction is
    // reversed, and it clears what the first frame had saved.
    QVERIFY(!scroll(QPointF(-1, 0), false));
    QCOMPARE(m_controller->shortcuts().frame1ScrollCarry(), 0.0);
    QCOMPARE(m_controller->shortcuts().frame2ScrollCarry(), 1.0);
    // Back to the first frame: the sideways distance is gone, and one notch is not enough again.
    QVERIFY(!scroll(QPointF(0, 1), false));
    QCOMPARE(m_controller->shortcuts().frame2ScrollCarry(), 0.0);
    QCOMPARE(settings.primaryWidthPixel(), 20);
    QCOMPARE(settings.secondaryWidthPixel(), 20);

    // The glide after a flick is taken and changes nothing.
    QVERIFY(scroll(QPointF(0, 30), true, Qt::ControlModifier, Qt::ScrollMomentum));
    // The carry is still the single notch from before the glide: the event was taken, yet none of
    // its 30 pixels was counted.
    QCOMPARE(settings.primaryWidthPixel(), 20);
    QCOMPARE(m_controller->shortcuts().frame1ScrollCarry(), 1.0);
}

// At 150 px a single notch steps by 5, so an event that got through by mistake would change the
// width at once.
void TestWheelStepping::onlyOverTheShownPanel()
{
    AppSettings& settings = m_model->settings();
    settings.setPrimaryWidthUnit(WidthUnit::pixel);
    settings.setPrimaryWidthPixel(150);
    QWidget other;

    QVERIFY(!scroll(QPointF(0, 1), false, Qt::ControlModifier, Qt::NoScrollPhase, &other));
    // The right widget, but its flag says it is not visible, so the event is passed on.
    QVERIFY(!scroll(QPointF(0, 1), false, Qt::ControlModifier, Qt::NoScrollPhase, m_detached.get()));
    QCOMPARE(settings.primaryWidthPixel(), 150);

    // With the popover down, the visible detached window takes the wheel.
    m_popoverShown = false;
    QVERIFY(!scroll(QPointF(0, 1), false));
    m_detachedVisible = true;
    QVERIFY(scroll(QPointF(0, 1), false, Qt::ControlModifier, Qt::NoScrollPhase, m_detached.get()));
    QCOMPARE(settings.primaryWidthPixel(), 155);
}

QTEST_MAIN(TestWheelStepping)
#include "TestWheelStepping.moc"
