/*
 * Feeds mouse events, key presses and screen reader calls to slider widgets and checks which
 * values they report and show. A ResettableSlider wraps a track that handles the pointer; user
 * input leaves it as valueEdited, while setValue comes from the owner and glides or snaps without
 * reporting an edit. The last test goes one level up, to a whole adjustment row whose owner feeds
 * each value back. Theme and animation settings are shared by the whole program, so cleanup() puts
 * them back after each test.
 */
#include "AdjustmentSliderRow.h"
#include "Animations.h"
#include "ResettableSlider.h"
#include "ResettableSliderTrack.h"
#include "Theme.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

namespace {

// Delivers the event directly and returns once the widget has handled it, so signals can be
// checked on the next line. The event may live on the stack for the same reason. `buttons` is the
// state after the event.
void send(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    QMouseEvent event(
        type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void press(QWidget* widget, const QPoint& at)
{
    send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

void release(QWidget* widget, const QPoint& at)
{
    // The left button caused the event but is no longer held, so it is missing from the button
    // state.
    send(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Where the knob of `slider` sits, in its coordinates.
QPoint knob(const ResettableSliderTrack* slider)
{
    // The range must not be empty, since the span is a divisor. On a track 216 wide with a range
    // of -40 to 40, the value 25 gives 65 / 80 = 0.8125, and the knob is at 8 + 0.8125 * 200 =
    // 170.5, cut to 170.
    const double span = slider->maxValue() - slider->minValue();
    const double fraction = (slider->doubleValue() - slider->minValue()) / span;
    // The track runs a knob's half width in from each end; near enough for a press on the knob.
    return {int(8 + fraction * (slider->width() - 16)), slider->height() / 2};
}

} // namespace

// The slider of an adjustment row: the values it reports, its double-click, how it shows values.
class TestResettableSlider : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void aDoubleClickResetsWithoutMovingTheKnob();
    void aTripleClickIsAnOrdinaryClick();
    void withoutAnActionADoubleClickDoesNothing();
    void draggingPastTheEndReportsTheBound();
    void aValueFromElsewhereGlidesUnlessItIsTiny();
    void whileDraggingAFedBackValueSnaps();
    void aScreenReaderReadsARowAsShownAndKeysMoveItVisibly_data();
    void aScreenReaderReadsARowAsShownAndKeysMoveItVisibly();

private:
    std::unique_ptr<ResettableSlider> m_slider;
};

void TestResettableSlider::init()
{
    // The editor is built on its own here, as it looks in a dark appearance.
    Theme::current().setScheme(ColorScheme::dark);
    m_slider = std::make_unique<ResettableSlider>();
    m_slider->resize(216, 18);
    // The range is symmetric, so a slider at 0 has its knob in the middle and can be dragged
    // equally far to both sides.
    m_slider->setRange(-40, 40);
    m_slider->show();
    // If the window does not appear, this fails within init() and Qt Test leaves out the test
    // function itself.
    QVERIFY(QTest::qWaitForWindowExposed(m_slider.get()));
}

void TestResettableSlider::cleanup()
{
    // The scheme and the animation switch outlive the slider. Left as a test set them, they would
    // change how the next one runs.
    Theme::current().setScheme(ColorScheme::light);
    m_slider.reset();
    Animations::setEnabled(true);
}

void TestResettableSlider::aDoubleClickResetsWithoutMovingTheKnob()
{
    // Without animations the knob is at 25 as soon as setValue returns. During a glide, knob()
    // would give a place on the way there.
    Animations::setEnabled(false);
    m_slider->setValue(25);
    ResettableSliderTrack* track = m_slider->slider();
    const QPoint at = knob(track);
    QSignalSpy edited(m_slider.get(), &ResettableSlider::valueEdited);
    QSignalSpy resets(m_slider.get(), &ResettableSlider::doubleClicked);
    // The first click is an ordinary one on the knob; the second arrives as the double-click.
    press(track, at);
    release(track, at);
    // Counted instead of assumed to be zero, because knob() is only near the centre and the first
    // click may report a small change.
    const int editsAfterFirstClick = int(edited.count());
    // Lands 30 pixels beside the knob on purpose. If the double-click were treated as a press, the
    // knob would jump there and valueEdited would count one more.
    send(track, QEvent::MouseButtonDblClick, at + QPoint(30, 0), Qt::LeftButton);
    release(track, at + QPoint(30, 0));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(edited.count(), editsAfterFirstClick);
    // The double-click must not leave a drag open, or later values from the owner would be handled
    // as if the user still held the knob.
    QVERIFY(!track->isUserInteracting());
}

void TestResettableSlider::aTripleClickIsAnOrdinaryClick()
{
    ResettableSliderTrack* track = m_slider->slider();
    QSignalSpy resets(m_slider.get(), &ResettableSlider::doubleClicked);
    QSignalSpy edited(m_slider.get(), &ResettableSlider::valueEdited);
    // The third click of a triple click reaches the widget as a plain press.
    const QPoint right(track->width() - 20, track->height() / 2);
    // On a track 216 wide this is x = 196, which stands for (196 - 8) / 200 * 80 - 40 = 35.2, well
    // above the 20 asked for below.
    press(track, right);
    QVERIFY(track->isUserInteracting());
    release(track, right);
    QVERIFY(!track->isUserInteracting());
    QCOMPARE(resets.count(), 0);
    // The press moves the knob and reports; the release at the same point adds nothing.
    QCOMPARE(edited.count(), 1);
    QVERIFY(edited.at(0).at(0).toDouble() > 20);
}

void TestResettableSlider::withoutAnActionADoubleClickDoesNothing()
{
    // A bare track, without the ResettableSlider around it, so nothing has given it an action for
    // the double-click.
    ResettableSliderTrack track;
    track.resize(200, 18);
    track.setRange(-40, 40);
    track.setDoubleValue(10);
    QSignalSpy actions(&track, &ResettableSliderTrack::action);
    // Taken as a press, x = 190 would carry the knob from 10 to about 39, so the unchanged 10
    // below shows that the event was ignored.
    send(&track, QEvent::MouseButtonDblClick, QPoint(190, 9), Qt::LeftButton);
    release(&track, QPoint(190, 9));
    QCOMPARE(actions.count(), 0);
    QCOMPARE(track.doubleValue(), 10.0);
}

void TestResettableSlider::draggingPastTheEndReportsTheBound()
{
    ResettableSliderTrack* track = m_slider->slider();
    QSignalSpy edited(m_slider.get(), &ResettableSlider::valueEdited);
    press(track, knob(track));
    send(track, QEvent::MouseMove, QPoint(track->width() + 300, 9), Qt::LeftButton);
    send(track, QEvent::MouseMove, QPoint(-300, 9), Qt::LeftButton);
    release(track, QPoint(-300, 9));
    // Also guards the index below, which needs at least two entries.
    QVERIFY(edited.count() >= 2);
    // The last two edits are the two moves, right end and then left end. This holds only if the
    // release at -300 reports nothing; an extra edit would push 40 out of second-to-last place.
    QCOMPARE(edited.at(edited.count() - 2).at(0).toDouble(), 40.0);
    QCOMPARE(edited.last().at(0).toDouble(), -40.0);
    // Covers the press as well as the moves: no value outside the range may be reported, even in
    // between.
    for (const QList<QVariant>& values : edited) {
        QVERIFY(values.at(0).toDouble() >= -40);
        QVERIFY(values.at(0).toDouble() <= 40);
    }
}

void TestResettableSlider::aValueFromElsewhereGlidesUnlessItIsTiny()
{
    Animations::setEnabled(true);
    ResettableSliderTrack* track = m_slider->slider();
    QSignalSpy edited(m_slider.get(), &ResettableSlider::valueEdited);
    // A change this small is dropped, not merely shown at once: the track stays at exactly 0 and
    // no animation is made.
    m_slider->setValue(0.00005);
    QCOMPARE(track->doubleValue(), 0.0);
    QVERIFY(track->findChildren<QPropertyAnimation*>().isEmpty());

    m_slider->setValue(0.5);
    // The running animation is a child of the track, which is how the test can find it and wind it
    // forward.
    const QList<QPropertyAnimation*> glides = track->findChildren<QPropertyAnimation*>();
    QCOMPARE(glides.size(), 1);
    QCOMPARE(glides.first()->propertyName(), QByteArray("doubleValue"));
    QCOMPARE(glides.first()->duration(), 160);
    QCOMPARE(glides.first()->endValue().toDouble(), 0.5);
    // The glide has only begun, so the track is still short of its target.
    QVERIFY(track->doubleValue() < 0.5);
    // The glide is not the user's: it reports nothing, at its end either.
    glides.first()->setCurrentTime(160);
    // Setting the animation's time to its full 160 ms ends it at once, so the test does not have
    // to wait.
    QCOMPARE(track->doubleValue(), 0.5);
    QCOMPARE(edited.count(), 0);
}

void TestResettableSlider::whileDraggingAFedBackValueSnaps()
{
    // Animations stay on; with them off each value would snap and the test would prove nothing.
    Animations::setEnabled(true);
    ResettableSliderTrack* track = m_slider->slider();
    // The row's echo: the value rounded to whole numbers comes back at once.
    connect(m_slider.get(), &ResettableSlider::valueEdited, m_slider.get(),
        [this](double value) { m_slider->setValue(std::round(value)); });
    press(track, knob(track));
    // On a track 216 wide, 37 pixels are 37 / 200 of the span of 80, about 14.8. That is not a
    // whole number, so the echo of 15 really differs from what the pointer gave.
    send(track, QEvent::MouseMove, knob(track) + QPoint(37, 0), Qt::LeftButton);
    QVERIFY(track->isUserInteracting());
    QCOMPARE(track->doubleValue(), m_slider->value());
    QCOMPARE(track->doubleValue(), std::round(track->doubleValue()));
    // A glide towards the echoed value would pull against the pointer during the drag, so none may
    // be started.
    QVERIFY(track->findChildren<QPropertyAnimation*>().isEmpty());
    release(track, knob(track));
}

// Lets the pointer to member pass through addColumn and QFETCH. The macro specialises a template
// and so has to stand outside the class.
Q_DECLARE_METATYPE(SliderDefinition::Field)

void TestResettableSlider::aScreenReaderReadsARowAsShownAndKeysMoveItVisibly_data()
{
    QTest::addColumn<SliderDefinition::Field>("field");
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<int>("key"); // 0: the screen reader sets 12.2
    QTest::addColumn<double>("written");
    QTest::addColumn<QString>("writtenText");
    // One arrow key moves exposure by its step of 0.02, which the two decimals shown can express.
    QTest::newRow("exposure, right arrow") << &ImageEditSettings::exposure << 0.5 << QStringLiteral("+0.50")
                                           << int(Qt::Key_Right) << 0.52 << QStringLiteral("+0.52");
    // Page down moves by 0.5, which is 25 steps of 0.02. The starting 0 reads without a sign or
    // decimals.
    QTest::newRow("exposure, page down") << &ImageEditSettings::exposure << 0.0 << QStringLiteral("0")
                                         << int(Qt::Key_PageDown) << -0.5 << QStringLiteral("-0.50");
    // Half and quarter steps would not change the whole number shown.
    QTest::newRow("shadows, right arrow") << &ImageEditSettings::shadows << 10.0 << QStringLiteral("+10")
                                          << int(Qt::Key_Right) << 11.0 << QStringLiteral("+11");
    QTest::newRow("contrast, right arrow") << &ImageEditSettings::contrast << 0.0 << QStringLiteral("0")
                                           << int(Qt::Key_Right) << 1.0 << QStringLiteral("+1");
    QTest::newRow("saturation, left arrow")
        << &ImageEditSettings::saturation << -20.0 << QStringLiteral("-20") << int(Qt::Key_Left) << -21.0
        << QStringLiteral("-21");
    QTest::newRow("red, right arrow") << &ImageEditSettings::channelMixRed << 0.0 << QStringLiteral("0")
                                      << int(Qt::Key_Right) << 1.0 << QStringLiteral("+1");
    // With a step of 0.5, 12.2 is 24.4 steps, rounded to 24, so 12 is written: values from a
    // screen reader go through the same rounding as the pointer's.
    QTest::newRow("clarity, set by the screen reader")
        << &ImageEditSettings::clarity << 0.0 << QStringLiteral("0") << 0 << 12.0 << QStringLiteral("+12");
}

void TestResettableSlider::aScreenReaderReadsARowAsShownAndKeysMoveItVisibly()
{
    QFETCH(SliderDefinition::Field, field);
    QFETCH(double, start);
    QFETCH(QString, startText);
    QFETCH(int, key);
    QFETCH(double, written);
    QFETCH(QString, writtenText);
    // The texts are compared right after the input, so the knob must not still be on its way.
    Animations::setEnabled(false);
    AdjustmentSliderRow row(field, start);
    QList<double> writes;
    // The owner takes each value and shows it, as the editor does.
    connect(&row, &AdjustmentSliderRow::valueEdited, &row, [&](double value) {
        writes << value;
        row.setValue(value);
    });
    row.resize(216, 40);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));

    ResettableSliderTrack* track = row.slider()->slider();
    // Qt keeps and owns this object, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(track);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Slider);
    QCOMPARE(accessible->text(QAccessible::Name), row.definition().title);
    QCOMPARE(accessible->text(QAccessible::Value), startText);
    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value);
    // The number is the plain value, while the text above carries the sign and decimals of the
    // label.
    QCOMPARE(value->currentValue().toDouble(), start);
    QCOMPARE(value->minimumValue().toDouble(), row.definition().lowerBound);
    QCOMPARE(value->maximumValue().toDouble(), row.definition().upperBound);
    // The text beside the title is read as it shows.
    QAccessibleInterface* valueLabel = QAccessible::queryAccessibleInterface(row.valueLabel());
    QCOMPARE(valueLabel->text(QAccessible::Name), startText);

    if (key) {
        track->setFocus();
        QTest::keyClick(track, Qt::Key(key));
    } else {
        value->setCurrentValue(12.2);
    }
    // Exactly one write, although the owner calls setValue from inside the signal: showing a value
    // must not report it again, or the two would call each other without end.
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.first(), written);
    QCOMPARE(row.valueLabel()->text(), writtenText);
    // The same interface object as before the change is asked again, so it has to read the current
    // value and not one kept from its creation.
    QCOMPARE(accessible->text(QAccessible::Value), writtenText);
    QCOMPARE(valueLabel->text(QAccessible::Name), writtenText);
}

QTEST_MAIN(TestResettableSlider)
#include "TestResettableSlider.moc"
