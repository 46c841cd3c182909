/*
 * Sends synthetic mouse, wheel and key events to the editor's input widgets and checks what they
 * report through their callback members. Each test makes its widget as a child of a fresh window
 * and sets callbacks that record into m_log, where order matters, or into local variables, where
 * values do. Most tests show the window and wait until it is exposed before sending input; the
 * wheel and clamping tests address the widget directly. The slider tests also keep apart values
 * set by the program, which are not reported back, and values set by the user, which are.
 */
#include "CompareHandleInteractionView.h"
#include "MouseTrackingView.h"
#include "PointerEvents.h"
#include "ResettableZoomSlider.h"
#include "WindowDisplayScaleReader.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <memory>

// The editor's event views: what the pointer view reports (y turned upward once, here), the split
// handle's drags, the display-scale reader and the zoom slider's double-click.
class TestEditorEventViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt calls init() before and cleanup() after each test function and each data row, so no
    // widget or log entry carries over.
    void init();
    void cleanup();

    void locationsAreReportedWithYUpward();
    void dragsAreReportedFromThePressWithYUpward();
    void aDoubleClickReportsItsClicksInOrder();
    void scrollDeltas_data();
    void scrollDeltas();
    void theHandleReportsHorizontalDragsAndEveryPress();
    void theScaleIsPublishedOnShowingAndWhenAsked();
    void theSliderClampsAndSkipsTinyChanges();
    void aDoubleClickOnTheSliderOnlyRunsItsAction();
    void aScreenReaderReadsTheZoomAsShownAndKeysMoveItVisibly_data();
    void aScreenReaderReadsTheZoomAsShownAndKeysMoveItVisibly();

private:
    // Parent of the widgets under test, which are made with plain new and deleted along with it.
    std::unique_ptr<QWidget> m_window;
    // Names of the callbacks in the order they ran.
    QStringList m_log;
};

void TestEditorEventViews::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 300);
    m_log.clear();
}

void TestEditorEventViews::cleanup()
{
    m_window.reset();
}

void TestEditorEventViews::locationsAreReportedWithYUpward()
{
    auto* view = new MouseTrackingView(m_window.get());
    // The height of 100 sets the flip: y is reported as 100 - y, so 30 becomes 70 and 99 becomes
    // 1.
    view->setGeometry(0, 0, 200, 100);
    QPointF reported;
    view->onMove = [&](QPointF location) { reported = location; };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // No button is held. Qt delivers such moves only to a widget that has mouse tracking on, so
    // the view must enable it.
    QTest::mouseMove(view, QPoint(10, 30));
    QCOMPARE(reported, QPointF(10, 70));
    QTest::mouseMove(view, QPoint(150, 99));
    QCOMPARE(reported, QPointF(150, 1));
}

void TestEditorEventViews::dragsAreReportedFromThePressWithYUpward()
{
    auto* view = new MouseTrackingView(m_window.get());
    // The view's offset of (50, 50) turns its own point (50, 150) into the window point (100, 200)
    // named below.
    view->setGeometry(50, 50, 300, 200);
    QList<QSizeF> drags;
    view->onDragStart = [&] { m_log << "start"; };
    view->onDragChanged = [&](QSizeF t) { drags << t; };
    view->onDragEnd = [&] { m_log << "end"; };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Window point (100, 200) to (130, 220) in Qt's terms: 30 right and 20 down, reported as -20 up.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(50, 150));
    QTest::mouseMove(view, QPoint(80, 170));
    // Released where the last move ended. The single entry expected in `drags` shows that the
    // release reports an end but no further change.
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(80, 170));
    QCOMPARE(drags, QList<QSizeF> {QSizeF(30, -20)});
    QCOMPARE(m_log, (QStringList {"start", "end"}));
    // Without a press nothing is a drag.
    QTest::mouseMove(view, QPoint(120, 120));
    QCOMPARE(drags.size(), 1);
}

void TestEditorEventViews::aDoubleClickReportsItsClicksInOrder()
{
    auto* view = new MouseTrackingView(m_window.get());
    view->setGeometry(0, 0, 200, 200);
    view->onDragStart = [&] { m_log << "start"; };
    view->onDragChanged = [&](QSizeF) { m_log << "drag"; };
    view->onDragEnd = [&] { m_log << "end"; };
    view->onDoubleClick = [&] { m_log << "double"; };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    doubleClick(view, QPoint(40, 40));
    // The second press arrives as a double-click and reports "double" instead of "start", yet its
    // release still reports "end". Ends can therefore outnumber starts, and a receiver must cope
    // with an end that has no drag open.
    QCOMPARE(m_log, (QStringList {"start", "end", "double", "end"}));
}

void TestEditorEventViews::scrollDeltas_data()
{
    QTest::addColumn<QPoint>("pixelDelta");
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<QSizeF>("expected");
    // A pixel delta wins and the angle delta beside it is ignored. Without one, 120 angle units
    // make ten points, so -60 gives -5. Unlike locations and drags, scroll deltas keep Qt's sign
    // for y.
    QTest::newRow("a touchpad's points as they are") << QPoint(2, -1) << QPoint(24, -12) << QSizeF(2, -1);
    QTest::newRow("one wheel line is ten points") << QPoint() << QPoint(0, 120) << QSizeF(0, 10);
    QTest::newRow("half a line sideways") << QPoint() << QPoint(-60, 0) << QSizeF(-5, 0);
}

void TestEditorEventViews::scrollDeltas()
{
    QFETCH(QPoint, pixelDelta);
    QFETCH(QPoint, angleDelta);
    QFETCH(QSizeF, expected);
    auto* view = new MouseTrackingView(m_window.get());
    view->setGeometry(0, 0, 200, 200);
    QList<QSizeF> deltas;
    view->onScroll = [&](QSizeF delta) { deltas << delta; };
    // Handed straight to the view below, so the window need not be shown and no widget is looked
    // up by position.
    QWheelEvent event(QPointF(20, 20), QPointF(20, 20), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    // Delivery is synchronous and the event stays on the stack, so its accepted flag can be read
    // afterwards.
    QCoreApplication::sendEvent(view, &event);
    QCOMPARE(deltas, QList<QSizeF> {expected});
    // Taken here: an enclosing scroll area never sees it.
    QVERIFY(event.isAccepted());
}

void TestEditorEventViews::theHandleReportsHorizontalDragsAndEveryPress()
{
    auto* handle = new CompareHandleInteractionView(m_window.get());
    handle->setGeometry(100, 0, 34, 300);
    QList<double> drags;
    handle->onDragStart = [&] { m_log << "start"; };
    handle->onDragChanged = [&](double dx) { drags << dx; };
    handle->onDragEnd = [&] { m_log << "end"; };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(!handle->accessibleName().isEmpty());
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(17, 200));
    // Moves 30 to the right and 20 up; only the horizontal part, 47 - 17 = 30, is reported.
    QTest::mouseMove(handle, QPoint(47, 180));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(47, 180));
    QCOMPARE(drags, QList<double> {30});
    // Drops the drag's own start and end, so that the log below holds the double-click alone.
    m_log.clear();
    doubleClick(handle, QPoint(17, 200));
    // Unlike MouseTrackingView, the handle treats the second press as an ordinary one, so its
    // starts and ends pair up.
    QCOMPARE(m_log, (QStringList {"start", "end", "start", "end"}));
}

void TestEditorEventViews::theScaleIsPublishedOnShowingAndWhenAsked()
{
    auto* reader = new WindowDisplayScaleReader(m_window.get());
    QList<double> scales;
    reader->onChange = [&](double scale) { scales << scale; };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A widget has no window handle until its native window is created, so this is read only after
    // showing.
    const double expected = m_window->windowHandle()->screen()->devicePixelRatio();
    QVERIFY(!scales.isEmpty());
    // Showing may publish more than once; the last value is the one that counts.
    QCOMPARE(scales.last(), expected);
    const qsizetype before = scales.size();
    reader->publishScaleIfNeeded();
    reader->publishScaleIfNeeded();
    // Equal values are passed on each time: the receiver decides what is a change.
    QCOMPARE(scales.size(), before + 2);
    // The reader takes up no room in its window and still publishes.
    QCOMPARE(reader->size(), QSize(0, 0));
}

void TestEditorEventViews::theSliderClampsAndSkipsTinyChanges()
{
    auto* slider = new ResettableZoomSlider(m_window.get());
    slider->setGeometry(10, 10, 200, 20);
    QList<double> written;
    slider->onValueChanged = [&](double value) { written << value; };
    slider->setRange(0.5, 4);
    slider->setZoomValue(1);
    QVERIFY(written.isEmpty()); // what the screen sets is not written back
    QCOMPARE(slider->zoomValue(), 1.0);
    QCOMPARE(slider->accessibleName(), QStringLiteral("Zoom"));

    // setValue() works in the slider's whole track positions and stands for the user's hand, so it
    // is reported, unlike setZoomValue(). Qt limits the position to the maximum, which reads as a
    // zoom of 4.
    slider->setValue(slider->maximum() + 500); // the user drags past the end
    QCOMPARE(written, QList<double> {4.0});
    slider->setValue(slider->minimum());
    QCOMPARE(written.last(), 0.5);
    const qsizetype count = written.size();
    slider->setZoomValue(0.50005); // a difference of 0.0001 or less neither moves nor writes
    QCOMPARE(slider->zoomValue(), 0.5);
    QCOMPARE(written.size(), count);
}

void TestEditorEventViews::aDoubleClickOnTheSliderOnlyRunsItsAction()
{
    auto* slider = new ResettableZoomSlider(m_window.get());
    slider->setGeometry(10, 10, 300, 24);
    slider->setRange(0.5, 4);
    slider->setZoomValue(2);
    int actions = 0;
    QList<double> written;
    slider->onDoubleClick = [&] { ++actions; };
    slider->onValueChanged = [&](double value) { written << value; };
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A double-click on the knob: the first click grabs it, the second runs the action only.
    const int position = slider->value();
    // Estimates the knob's place as the position's share of the maximum times the width. This
    // ignores the knob's own width, since the click need only land on the knob and not on its
    // centre.
    const QPoint knob(int(double(position) / slider->maximum() * slider->width()), slider->height() / 2);
    doubleClick(slider, knob);
    QCOMPARE(actions, 1);
    QCOMPARE(slider->zoomValue(), 2.0);
    // The track position is compared as well as the zoom, so a knob that jumped to the clicked
    // point would show even if the zoom read the same.
    QCOMPARE(slider->value(), position);
}

void TestEditorEventViews::aScreenReaderReadsTheZoomAsShownAndKeysMoveItVisibly_data()
{
    // A key of 0 means that no key is pressed and the value is set through the accessibility
    // interface instead.
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("written");
    // A range of 0.5 to 4: a hundredth of it per arrow, a tenth per page.
    QTest::newRow("right arrow") << int(Qt::Key_Right) << 1.035;
    // The range is 4 - 0.5 = 3.5, so an arrow moves by 0.035 and a page by 0.35, both from the
    // starting zoom of 1.
    QTest::newRow("left arrow") << int(Qt::Key_Left) << 0.965;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 1.35;
    // A screen reader sets the value itself.
    QTest::newRow("set by the screen reader") << 0 << 2.5;
}

void TestEditorEventViews::aScreenReaderReadsTheZoomAsShownAndKeysMoveItVisibly()
{
    QFETCH(int, key);
    QFETCH(double, written);
    auto* slider = new ResettableZoomSlider(m_window.get());
    slider->setGeometry(10, 10, 200, 20);
    QList<double> writes;
    slider->onValueChanged = [&](double value) { writes << value; };
    slider->setRange(0.5, 4);
    slider->setZoomValue(1);
    // The spoken text is set apart from the number: a screen reader gets "100%" as text while the
    // value interface answers 1.0.
    slider->setValueText(QStringLiteral("100%"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // Qt owns this interface and the value interface obtained from it; neither is deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slider);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Slider);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("100%"));
    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toDouble(), 1.0);
    QCOMPARE(value->minimumValue().toDouble(), 0.5);
    QCOMPARE(value->maximumValue().toDouble(), 4.0);
    // One hundredth of the range, the same step that an arrow key takes.
    QCOMPARE(value->minimumStepSize().toDouble(), 0.035);

    if (key) {
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key(key));
    } else {
        // Takes the user's route, like a key press: it must be reported exactly once, whereas the
        // setZoomValue() call above left no entry.
        value->setCurrentValue(2.5);
    }
    // Within what the track's positions can tell apart.
    QCOMPARE(writes.size(), 1);
    QVERIFY2(std::abs(writes.first() - written) < 0.001, qPrintable(QString::number(writes.first())));
    // Compared with the value actually written rather than the ideal one, so a screen reader hears
    // what the callback received, rounding to a track position included.
    QCOMPARE(value->currentValue().toDouble(), writes.first());
}

QTEST_MAIN(TestEditorEventViews)
#include "TestEditorEventViews.moc"
