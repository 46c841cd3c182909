/*
 * Drives a ZoomableEditPreview through synthetic mouse, wheel and native gesture events, and
 * through direct calls, then checks its zoom, pan, split and cursor. Every test starts from the
 * same geometry: an 800 x 600 view that the photo fills exactly at zoom 1, so each expected figure
 * can be worked out by hand. Pointer events go to the child view that takes them, the tracking
 * view for the photo or the handle view for the split, and the result is read back from the
 * preview. The zoom is set before the pan, because setting the zoom pulls the pan within its new
 * bound.
 */
#include "CompareHandleInteractionView.h"
#include "L10n.h"
#include "MouseTrackingView.h"
#include "PointerEvents.h"
#include "ZoomableEditPreview.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

QImage photo(QSize size)
{
    // A new QImage has undefined pixels until it is filled. The size is in pixels, not view
    // points.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// Where a point of the view lies on the photo, as fractions of the drawn photo.
QPointF photoPointUnder(const ZoomableEditPreview& view, const QPointF& qtPosition)
{
    // The fractions stay the same under zoom and pan as long as the same spot of the photo is
    // under the position. With the photo drawn at (0, 0, 800, 600), the position (120, 60) gives
    // (0.15, 0.1). The drawn rectangle must not be empty, as its width and height are divisors.
    const QRectF drawn = view.imageRect();
    return QPointF(
        (qtPosition.x() - drawn.left()) / drawn.width(), (qtPosition.y() - drawn.top()) / drawn.height());
}

// The tolerance is absolute because the values are fractions of the photo, which can lie close to
// 0, where a relative comparison becomes too strict. Over 800 points, 1e-9 is far less than a
// pixel.
bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
}

} // namespace

// The editor's zoomable preview driven through its pointer, wheel and pinch: the pan limits, drags
// and scrolls, Control with the wheel and the pinch around the pointer, the double-click toggle,
// and the comparison's split, handle and captions.
class TestZoomableEditPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void sizesAndPanBounds();
    void aFittedPhotoDoesNotPan();
    void dragsPanOnlyAboveTheThreshold_data();
    void dragsPanOnlyAboveTheThreshold();
    void scrollsPanWithinTheBound_data();
    void scrollsPanWithinTheBound();
    void aWheelOverThePhotoPansIt();
    void pinchAndWheelKeepThePointUnderThePointer_data();
    void pinchAndWheelKeepThePointUnderThePointer();
    void pinchAroundTheCentreScalesThePan();
    void pinchLimits_data();
    void pinchLimits();
    void aTinyPinchDoesNothing();
    void doubleClickTogglesFitAndPixelPerfect_data();
    void doubleClickTogglesFitAndPixelPerfect();
    void zoomingOutPullsThePanBack();
    void theSplitHandleAndCaptions_data();
    void theSplitHandleAndCaptions();
    void theSplitStaysWithinTheView();
    void noBeforePictureNoComparison();
    void whileTheHandleIsDraggedThePhotoStaysPut();
    void theCursorFollowsTheState();

private:
    void pinch(const QPointF& qtPosition, const QList<double>& steps);
    // Built anew by init for each test and each data row, so no zoom, pan or split carries over
    // from one to the next.
    std::unique_ptr<ZoomableEditPreview> m_view;
};

// The sizes here belong together: 4000 x 3000 pixels at a display scale of 2 are 2000 x 1500
// points, and 0.4 times that is 800 x 600, the size of the view. The fit scale is handed in, not
// worked out from the view, so changing the photo, the display scale or the view size means
// changing 0.4 and most expected values below.
void TestZoomableEditPreview::init()
{
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-GB")});
    m_view = std::make_unique<ZoomableEditPreview>();
    m_view->resize(800, 600);
    m_view->setPreview(photo(QSize(4000, 3000)));
    m_view->setDisplayScale(2);
    m_view->setFitZoomScale(0.4);
    m_view->show();
    // The tests on handle visibility need a window that is really shown. If this check fails, Qt
    // Test skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// Runs after a failed test too, so the language set by init does not reach the next one. The view
// goes first, so it no longer exists when the language changes.
void TestZoomableEditPreview::cleanup()
{
    m_view.reset();
    L10n::setSystemPreferredLanguages(std::nullopt);
}

// Sends a whole gesture, begin, zoom steps and end, straight to the tracking view. Each step is an
// increment of magnification, so 0.2 means 20 % more, unlike magnifyChanged, which takes a factor.
// sendEvent returns only after the event is handled, so the zoom can be read as soon as this
// returns.
void TestZoomableEditPreview::pinch(const QPointF& qtPosition, const QList<double>& steps)
{
    MouseTrackingView* target = m_view->mouseTrackingView();
    const QPointingDevice* device = QPointingDevice::primaryPointingDevice();
    const QPointF global = target->mapToGlobal(qtPosition);
    QNativeGestureEvent begin(Qt::BeginNativeGesture, device, 2, qtPosition, qtPosition, global, 0, {});
    QCoreApplication::sendEvent(target, &begin);
    for (double step : steps) {
        QNativeGestureEvent zoom(Qt::ZoomNativeGesture, device, 2, qtPosition, qtPosition, global, step, {});
        QCoreApplication::sendEvent(target, &zoom);
    }
    QNativeGestureEvent end(Qt::EndNativeGesture, device, 2, qtPosition, qtPosition, global, 0, {});
    QCoreApplication::sendEvent(target, &end);
}

void TestZoomableEditPreview::sizesAndPanBounds()
{
    QCOMPARE(m_view->imagePoints(), QSizeF(2000, 1500));
    QCOMPARE(m_view->fittedImageSize(QSizeF(800, 600)), QSizeF(800, 600));
    m_view->setZoom(2);
    QCOMPARE(m_view->scaledSize(), QSizeF(1600, 1200));
    // Half of what overflows the view on each axis: (1600 - 800) / 2 = 400 and (1200 - 600) / 2 =
    // 300.
    QCOMPARE(m_view->panBound(m_view->scaledSize()), QSizeF(400, 300));
}

void TestZoomableEditPreview::aFittedPhotoDoesNotPan()
{
    // At zoom 1 the bound is zero, yet the stored offset keeps its 50. That lets the last
    // comparison tell a drag that is ignored from one that is clamped to zero.
    m_view->setPanOffset(QSizeF(50, 50));
    QCOMPARE(m_view->panBound(m_view->scaledSize()), QSizeF(0, 0));
    QCOMPARE(m_view->shownOffset(), QSizeF(0, 0)); // drawn centred whatever is stored
    QTest::mousePress(m_view->mouseTrackingView(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(m_view->mouseTrackingView(), QPoint(160, 140));
    QTest::mouseRelease(m_view->mouseTrackingView(), Qt::LeftButton, {}, QPoint(160, 140));
    QCOMPARE(m_view->panOffset(), QSizeF(50, 50));
    QVERIFY(!m_view->isDragging());
}

void TestZoomableEditPreview::dragsPanOnlyAboveTheThreshold_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSizeF>("expected");
    // At 1.001 the photo is 800.8 points wide, so its bound is 0.4 and not zero. The expected zero
    // therefore means that the drag is refused, not clamped.
    QTest::newRow("at 1.001 nothing moves") << 1.001 << QSizeF(0, 0);
    // The photo follows the pointer: 30 right and 20 down.
    QTest::newRow("at 2 the photo follows the pointer") << 2.0 << QSizeF(30, 20);
}

void TestZoomableEditPreview::dragsPanOnlyAboveTheThreshold()
{
    QFETCH(double, zoom);
    QFETCH(QSizeF, expected);
    m_view->setZoom(zoom);
    MouseTrackingView* tracking = m_view->mouseTrackingView();
    QTest::mousePress(tracking, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(tracking, QPoint(130, 120));
    QCOMPARE(m_view->panOffset(), expected);
    QTest::mouseRelease(tracking, Qt::LeftButton, {}, QPoint(130, 120));
    QVERIFY(!m_view->isDragging());
}

void TestZoomableEditPreview::scrollsPanWithinTheBound_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSizeF>("delta");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("a delta of (10, -4) moves the other way") << 2.0 << QSizeF(10, -4) << QSizeF(-10, 4);
    // The delta is reversed first, to (1000, -1000), and then held to the bound at zoom 2, 400 x
    // 300, with each axis keeping its sign.
    QTest::newRow("clamped at the bound") << 2.0 << QSizeF(-1000, 1000) << QSizeF(400, -300);
    // 800 x 600 fitted: at zoom 1.00075 the photo is 0.6 points too wide.
    QTest::newRow("overflowing 0.6 points pans") << 1.00075 << QSizeF(0.1, 0) << QSizeF(-0.1, 0);
    // 800 * 1.0005 is 800.4. Scrolling thus starts to pan somewhere between 0.4 and 0.6 points of
    // overflow, while a drag is still refused at 0.8, the overflow at zoom 1.001.
    QTest::newRow("overflowing 0.4 points does not") << 1.0005 << QSizeF(0.1, 0) << QSizeF(0, 0);
}

void TestZoomableEditPreview::scrollsPanWithinTheBound()
{
    QFETCH(double, zoom);
    QFETCH(QSizeF, delta);
    QFETCH(QSizeF, expected);
    m_view->setZoom(zoom);
    // The second argument has to be the size at the current zoom, so it is read after setZoom.
    m_view->handleTrackpadPan(delta, m_view->scaledSize());
    QCOMPARE(m_view->panOffset().width(), expected.width());
    QCOMPARE(m_view->panOffset().height(), expected.height());
}

void TestZoomableEditPreview::aWheelOverThePhotoPansIt()
{
    m_view->setZoom(2);
    // The pixel delta is empty, as with a plain mouse wheel, so only the angle delta of 120, one
    // notch, can move the photo.
    QWheelEvent event(QPointF(300, 300), m_view->mouseTrackingView()->mapToGlobal(QPointF(300, 300)),
        QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_view->mouseTrackingView(), &event);
    // One line of the wheel is ten points; the zoom stays.
    QCOMPARE(m_view->panOffset(), QSizeF(0, -10));
    QCOMPARE(m_view->zoom(), 2.0);
}

void TestZoomableEditPreview::pinchAndWheelKeepThePointUnderThePointer_data()
{
    QTest::addColumn<bool>("wheel");
    QTest::addColumn<QPointF>("pointer"); // in Qt's coordinates
    QTest::addColumn<double>("startZoom");
    QTest::newRow("pinch near the top left") << false << QPointF(120, 60) << 1.0;
    QTest::newRow("pinch near the bottom right") << false << QPointF(700, 520) << 1.0;
    QTest::newRow("pinch on a panned photo") << false << QPointF(300, 100) << 2.0;
    QTest::newRow("Control and the wheel near the top") << true << QPointF(200, 40) << 1.0;
    QTest::newRow("Control and the wheel near the bottom") << true << QPointF(600, 580) << 1.5;
}

void TestZoomableEditPreview::pinchAndWheelKeepThePointUnderThePointer()
{
    QFETCH(bool, wheel);
    QFETCH(QPointF, pointer);
    QFETCH(double, startZoom);
    m_view->setZoom(startZoom);
    // At zoom 1 a stored pan would not be drawn, so only the enlarged photo gets one. (-60, 40)
    // lies within the bound at both 1.5 and 2.
    if (startZoom > 1)
        m_view->setPanOffset(QSizeF(-60, 40));
    QTest::mouseMove(m_view->mouseTrackingView(), pointer.toPoint());
    // Taken before the gesture, as the reference for the comparison afterwards. Keeping the spot
    // in place does not conflict with the pan bound: a pointer 300 points right of the centre
    // needs a pan of -150 at zoom 1.5, where the bound is 200.
    const QPointF under = photoPointUnder(*m_view, pointer);
    if (wheel) {
        QWheelEvent event(pointer, m_view->mouseTrackingView()->mapToGlobal(pointer), QPoint(),
            QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_view->mouseTrackingView(), &event);
        // Events start out accepted and a plain QWidget ignores the wheel, so this shows that the
        // wheel was used and does not go on to a parent.
        QVERIFY(event.isAccepted());
    } else {
        pinch(pointer, {0.2, 0.3});
    }
    // The margin only makes sure that a real zoom took place; without it, a gesture that did
    // nothing would pass the comparison below.
    QVERIFY(m_view->zoom() > startZoom * 1.15);
    QVERIFY2(near(photoPointUnder(*m_view, pointer), under),
        qPrintable(QStringLiteral("moved from (%1, %2) to (%3, %4)")
                       .arg(under.x())
                       .arg(under.y())
                       .arg(photoPointUnder(*m_view, pointer).x())
                       .arg(photoPointUnder(*m_view, pointer).y())));
    // The zoom noted at the start of a gesture has to be gone once it ends, or the next gesture
    // could scale from an old value.
    QVERIFY(!m_view->magnifyStartZoom());
}

void TestZoomableEditPreview::pinchAroundTheCentreScalesThePan()
{
    m_view->setZoom(2);
    m_view->setPanOffset(QSizeF(40, 0));
    // No pointer location yet: the anchor is the centre.
    m_view->setPointerLocation(QPointF(0, 0));
    // The argument is a factor on the zoom: 2 * 2 = 4. Around the centre the pan grows by the same
    // factor, 40 * 2 = 80, well within the bound of (3200 - 800) / 2 = 1200.
    m_view->magnifyChanged(2);
    QCOMPARE(m_view->zoom(), 4.0);
    QCOMPARE(m_view->panOffset(), QSizeF(80, 0));
    m_view->magnifyEnded();
}

void TestZoomableEditPreview::pinchLimits_data()
{
    QTest::addColumn<double>("fit");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    // The highest zoom is 4 / fit, here 4 / 0.25 = 16. The lowest is 1, or 1 / fit when the fit is
    // above 1, as in the next row: 1 / 2 = 0.5. In the last row 40000 equals 4 / 0.0001, so a
    // smaller fit counts as 0.0001.
    QTest::newRow("fit 0.25: 1 to 16") << 0.25 << 1.0 << 16.0;
    QTest::newRow("fit 2: 0.5 to 2") << 2.0 << 0.5 << 2.0;
    QTest::newRow("fit 0.00005: 1 to 40000") << 0.00005 << 1.0 << 40000.0;
}

void TestZoomableEditPreview::pinchLimits()
{
    QFETCH(double, fit);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    m_view->setFitZoomScale(fit);
    // Factors this extreme run past either limit, so the zoom that remains is the limit itself.
    m_view->magnifyChanged(1e9);
    QCOMPARE(m_view->zoom(), highest);
    m_view->magnifyEnded();
    m_view->magnifyChanged(1e-9);
    QCOMPARE(m_view->zoom(), lowest);
    m_view->magnifyEnded();
}

void TestZoomableEditPreview::aTinyPinchDoesNothing()
{
    // Steps add up within a gesture: a total of 0.008 leaves the zoom alone, while 0.012 changes
    // it, although no single step is larger than before.
    pinch(QPointF(200, 200), {0.004, 0.004});
    QCOMPARE(m_view->zoom(), 1.0);
    pinch(QPointF(200, 200), {0.004, 0.004, 0.004});
    QVERIFY(m_view->zoom() > 1.0);
}

void TestZoomableEditPreview::doubleClickTogglesFitAndPixelPerfect_data()
{
    QTest::addColumn<double>("effective");
    QTest::addColumn<double>("expected");
    // Fit is 0.4 (800 points for 2000 image points).
    QTest::newRow("0.98 returns to fit") << 0.98 << 1.0;
    // A zoom of 1 / 0.4 = 2.5 shows the photo at 100 %. The scale that counts as already there
    // begins between 0.96 and 0.98.
    QTest::newRow("0.96 goes to 100 %") << 0.96 << 2.5;
}

void TestZoomableEditPreview::doubleClickTogglesFitAndPixelPerfect()
{
    QFETCH(double, effective);
    QFETCH(double, expected);
    // The effective scale is zoom times fit, so 0.98 needs a zoom of 2.45 and 0.96 a zoom of 2.4.
    m_view->setZoom(effective / 0.4);
    m_view->setPanOffset(QSizeF(30, 30));
    m_view->setPanStartOffset(QSizeF(30, 30));
    doubleClick(m_view->mouseTrackingView(), QPoint(300, 300));
    QCOMPARE(m_view->zoom(), expected);
    // At zoom 2.5 the bound is 600 x 450, so clamping would have left the 30 points alone; the
    // zero comes from the double-click itself.
    QCOMPARE(m_view->panOffset(), QSizeF(0, 0));
    QCOMPARE(m_view->panStartOffset(), QSizeF(0, 0));
}

void TestZoomableEditPreview::zoomingOutPullsThePanBack()
{
    m_view->setZoom(3);
    m_view->setPanOffset(QSizeF(800, -600)); // the bound at zoom 3
    m_view->setZoom(2);
    // No pan call comes in between: setZoom alone brings the offset back to the smaller bound, and
    // each axis keeps its sign.
    QCOMPARE(m_view->panOffset(), QSizeF(400, -300));
}

void TestZoomableEditPreview::theSplitHandleAndCaptions_data()
{
    QTest::addColumn<double>("dragTo"); // in view points from the left
    QTest::addColumn<double>("handleCentre");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("in the middle both captions show") << 400.0 << 400.0 << true << true;
    QTest::newRow("too little room on the left") << 40.0 << 40.0 << false << true;
    QTest::newRow("too little room on the right") << 760.0 << 760.0 << true << false;
}

void TestZoomableEditPreview::theSplitHandleAndCaptions()
{
    QFETCH(double, dragTo);
    QFETCH(double, handleCentre);
    QFETCH(bool, before);
    QFETCH(bool, after);
    m_view->setBeforePreview(photo(QSize(4000, 3000)));
    m_view->setCompareEnabled(true);
    CompareHandleInteractionView* handle = m_view->compareHandleInteractionView();
    QVERIFY(handle->isVisible());
    QCOMPARE(m_view->compareHandleRect().center().x(), 400.0);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(17, 300));
    // Positions are in the handle's own coordinates. It is 34 points wide, so 17 is its middle,
    // which lies at 400 in the view; for a target of 40 the move goes to 17 - 360 = -343.
    QTest::mouseMove(handle, QPoint(17 + int(dragTo - 400), 300));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(17 + int(dragTo - 400), 300));
    QCOMPARE(m_view->compareSplit(), dragTo / 800);
    QCOMPARE(m_view->compareHandleRect().center().x(), handleCentre);
    // QRect takes its right edge as left + width - 1, so a handle from 383 to 416 has its centre
    // rounded down to 399. The 1 makes up for that.
    QCOMPARE(handle->geometry().center().x() + 1, int(handleCentre)); // 34 points wide
    QCOMPARE(m_view->isBeforeCaptionShown(), before);
    QCOMPARE(m_view->isAfterCaptionShown(), after);
}

void TestZoomableEditPreview::theSplitStaysWithinTheView()
{
    m_view->setBeforePreview(photo(QSize(400, 300)));
    m_view->setCompareEnabled(true);
    CompareHandleInteractionView* handle = m_view->compareHandleInteractionView();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(17, 300));
    // 2000 points is more than twice the width of the view, so the move passes the edge wherever
    // the handle stands by then.
    QTest::mouseMove(handle, QPoint(17 - 2000, 300));
    QCOMPARE(m_view->compareSplit(), 0.0);
    QTest::mouseMove(handle, QPoint(17 + 2000, 300));
    QCOMPARE(m_view->compareSplit(), 1.0);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(17 + 2000, 300));
    // A double-click on the handle is two drags without movement, not a zoom toggle.
    doubleClick(handle, QPoint(17, 300));
    QCOMPARE(m_view->zoom(), 1.0);
    QCOMPARE(m_view->compareSplit(), 1.0);
    // The split survives switching the comparison off and on.
    m_view->setCompareEnabled(false);
    m_view->setCompareEnabled(true);
    // A fresh view splits at 0.5, so 1.0 can only be the kept value.
    QCOMPARE(m_view->compareSplit(), 1.0);
}

void TestZoomableEditPreview::noBeforePictureNoComparison()
{
    m_view->setCompareEnabled(true);
    // The window itself is shown by init, so the handle is hidden because there is no picture to
    // compare with, not because of its parent.
    QVERIFY(!m_view->compareHandleInteractionView()->isVisible());
    QVERIFY(m_view->compareHandleRect().isEmpty());
    QVERIFY(!m_view->isBeforeCaptionShown());
    QVERIFY(!m_view->isAfterCaptionShown());
}

void TestZoomableEditPreview::whileTheHandleIsDraggedThePhotoStaysPut()
{
    m_view->setZoom(2);
    m_view->setBeforePreview(photo(QSize(400, 300)));
    m_view->setCompareEnabled(true);
    QTest::mousePress(m_view->compareHandleInteractionView(), Qt::LeftButton, {}, QPoint(17, 300));
    QVERIFY(m_view->isDraggingCompareHandle());
    // At zoom 2 this scroll would fit within the bound, so only the held handle can stop it. The
    // same call after the release does pan, which shows that the block ends with the drag.
    m_view->handleTrackpadPan(QSizeF(20, 20), m_view->scaledSize());
    QCOMPARE(m_view->panOffset(), QSizeF(0, 0));
    QTest::mouseRelease(m_view->compareHandleInteractionView(), Qt::LeftButton, {}, QPoint(17, 300));
    m_view->handleTrackpadPan(QSizeF(20, 20), m_view->scaledSize());
    QCOMPARE(m_view->panOffset(), QSizeF(-20, -20));
}

void TestZoomableEditPreview::theCursorFollowsTheState()
{
    MouseTrackingView* tracking = m_view->mouseTrackingView();
    QTest::mouseMove(tracking, QPoint(300, 300));
    // Sent by hand, so that hovering does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(300, 300), QPointF(300, 300), tracking->mapToGlobal(QPointF(300, 300)));
    QCoreApplication::sendEvent(tracking, &enter);
    QVERIFY(m_view->isHovering());
    QCOMPARE(m_view->cursorShape(), Qt::ArrowCursor); // fitted: nothing to grab
    m_view->setZoom(1.5);
    QCOMPARE(m_view->cursorShape(), Qt::OpenHandCursor);
    // The tracking view lies under the pointer, so its cursor is the one on screen. It has to
    // change with the zoom alone, without a mouse move.
    QCOMPARE(tracking->cursor().shape(), Qt::OpenHandCursor);
    QTest::mousePress(tracking, Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(m_view->cursorShape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(tracking, Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(m_view->cursorShape(), Qt::OpenHandCursor);
}

QTEST_MAIN(TestZoomableEditPreview)
#include "TestZoomableEditPreview.moc"
