/*
 * Checks the free functions behind the preview canvas with plain numbers and no widgets. They
 * build on one another: an image is fitted into a box, the photo's rectangle is mapped through
 * that fit, and the crop's zoom and offsets then move the photo within the mapped area. Offsets
 * are fractions from -1 to 1 of the room a zoomed photo has, (zoom - 1) times half the area's
 * side, and the zoom stays from 1 to 4. The cursor, the outline of the photo area and the rounding
 * to device pixels are independent of this chain.
 */
#include "PreviewCanvasGeometry.h"
#include "PreviewContentMaskShape.h"

#include <QTest>

using namespace PreviewCanvasGeometry;

// Lets the transform be the type of a test data column.
Q_DECLARE_METATYPE(ImageContentTransform)

// The preview canvas's arithmetic: fitting, the photo's place, the crop gestures, the cursor, the
// photo area's outline and pixel alignment.
class TestPreviewCanvasGeometry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fitting_data();
    void fitting();
    void photoArea();
    void zoomedPhotoMovesByItsRoom();
    void drags_data();
    void drags();
    void pinchesStayWithinOneToFour_data();
    void pinchesStayWithinOneToFour();
    void aDoubleClickCentresAndKeepsTheZoom();
    void cursor_data();
    void cursor();
    void mask_data();
    void mask();
    void backingPixels_data();
    void backingPixels();
};

void TestPreviewCanvasGeometry::fitting_data()
{
    QTest::addColumn<QSizeF>("image");
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QRectF>("fitted");
    // The smaller ratio wins: min(400 / 200, 100 / 100) = 1, and the 200 left over across are
    // split into 100 on each side.
    QTest::newRow("wide box: centred across")
        << QSizeF(200, 100) << QSizeF(400, 100) << QRectF(100, 0, 200, 100);
    // min(100 / 200, 300 / 100) = 0.5 gives 100 x 50, and (300 - 50) / 2 = 125 above it.
    QTest::newRow("tall box: centred down")
        << QSizeF(200, 100) << QSizeF(100, 300) << QRectF(0, 125, 100, 50);
    // A zero side on the image or on the box gives an empty rectangle instead of a division by
    // zero.
    QTest::newRow("image of zero size") << QSizeF(0, 100) << QSizeF(400, 100) << QRectF();
    QTest::newRow("box of zero size") << QSizeF(200, 100) << QSizeF(400, 0) << QRectF();
}

void TestPreviewCanvasGeometry::fitting()
{
    QFETCH(QSizeF, image);
    QFETCH(QSizeF, box);
    QFETCH(QRectF, fitted);
    QCOMPARE(fittedRect(image, box), fitted);
}

void TestPreviewCanvasGeometry::photoArea()
{
    const QRectF drawn(100, 0, 100, 50); // a 200 x 100 image at half size
    // Scaled by 0.5 and moved by the drawn image's corner: x = 100 + 20 x 0.5 = 110, y = 0 + 10 x
    // 0.5 = 5.
    QCOMPARE(mappedContentRect(drawn, {200, 100}, {20, 10, 160, 80}), QRectF(110, 5, 80, 40));
    // With no width, no height or no image size the result is no rectangle at all, so callers have
    // to test for one before using it.
    QVERIFY(!mappedContentRect(drawn, {200, 100}, {20, 10, 0, 80}));
    QVERIFY(!mappedContentRect(drawn, {200, 100}, {20, 10, 160, 0}));
    QVERIFY(!mappedContentRect(drawn, {0, 0}, {20, 10, 160, 80}));
}

void TestPreviewCanvasGeometry::zoomedPhotoMovesByItsRoom()
{
    const QRectF area(0, 0, 100, 50);
    // The default transform is zoom 1 without offsets, which fills the area exactly.
    QCOMPARE(zoomedPhotoRect(area, {}), area);
    // At the offsets' ends the zoomed photo's edges meet the area's: right edge right, top edge up.
    QCOMPARE(zoomedPhotoRect(area, {2, 1, -1}), QRectF(0, -50, 200, 100));
    QCOMPARE(zoomedPhotoRect(area, {2, -1, 1}), QRectF(-100, 0, 200, 100));
}

void TestPreviewCanvasGeometry::drags_data()
{
    QTest::addColumn<ImageContentTransform>("from");
    QTest::addColumn<QPointF>("translation");
    QTest::addColumn<ImageContentTransform>("result");
    // A 200 x 100 photo area: at zoom 2 the room is 100 across and 50 down.
    QTest::newRow("zoom 1 keeps the offsets, clamped")
        << ImageContentTransform {1, 0.3, -2} << QPointF(50, 50) << ImageContentTransform {1, 0.3, -1};
    // 50 / 100 = 0.5 across and -25 / 50 = -0.5 down.
    QTest::newRow("half the room each way")
        << ImageContentTransform {2, 0, 0} << QPointF(50, -25) << ImageContentTransform {2, 0.5, -0.5};
    QTest::newRow("far beyond the room stops at the edges")
        << ImageContentTransform {2, 0, 0} << QPointF(1000, -1000) << ImageContentTransform {2, 1, -1};
    // At zoom 3 the room across is (3 - 1) x 100 = 200, so the drag adds 100 / 200 = 0.5 to -0.5
    // and ends at 0.
    QTest::newRow("from an offset") << ImageContentTransform {3, -0.5, 0.5} << QPointF(100, 0)
                                    << ImageContentTransform {3, 0, 0.5};
    QTest::newRow("zoom out of range is clamped")
        << ImageContentTransform {5, 0, 0} << QPointF(0, 0) << ImageContentTransform {4, 0, 0};
}

void TestPreviewCanvasGeometry::drags()
{
    QFETCH(ImageContentTransform, from);
    QFETCH(QPointF, translation);
    QFETCH(ImageContentTransform, result);
    const ImageContentTransform got = dragged(from, translation, {200, 100});
    QCOMPARE(got.zoom, result.zoom);
    QCOMPARE(got.offsetX, result.offsetX);
    QCOMPARE(got.offsetY, result.offsetY);
}

void TestPreviewCanvasGeometry::pinchesStayWithinOneToFour_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("zoom");
    // The scale multiplies the zoom the pinch starts from, which is 2 in this test: 2 x 0.3 = 0.6
    // is raised to 1, 2 x 3 = 6 is lowered to 4, and 2 x 1.5 = 3 passes unchanged.
    QTest::newRow("below 1 gives 1") << 0.3 << 1.0;
    QTest::newRow("above 4 gives 4") << 3.0 << 4.0;
    QTest::newRow("within") << 1.5 << 3.0;
}

void TestPreviewCanvasGeometry::pinchesStayWithinOneToFour()
{
    QFETCH(double, scale);
    QFETCH(double, zoom);
    const ImageContentTransform got = pinched({2, 0.4, -1.5}, scale);
    QCOMPARE(got.zoom, zoom);
    // Offsets keep their fraction at every resulting zoom, even at 1 where they have no effect;
    // only the -1.5 outside the range is clamped.
    QCOMPARE(got.offsetX, 0.4);
    QCOMPARE(got.offsetY, -1.0);
}

void TestPreviewCanvasGeometry::aDoubleClickCentresAndKeepsTheZoom()
{
    QVERIFY((centred({2.5, 0.4, -1}) == ImageContentTransform {2.5, 0, 0}));
}

void TestPreviewCanvasGeometry::cursor_data()
{
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<bool>("hovering");
    QTest::addColumn<bool>("dragging");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("shape");
    QTest::newRow("zoomed, hovering") << true << true << false << 2.0 << int(Qt::OpenHandCursor);
    // Dragging takes precedence over hovering.
    QTest::newRow("zoomed, dragging") << true << true << true << 2.0 << int(Qt::ClosedHandCursor);
    // A zoom barely above 1 counts as not zoomed, so a tiny excess doesn't offer a photo that can
    // hardly move. This holds even with the dragging flag set.
    QTest::newRow("not zoomed") << true << true << true << 1.001 << int(Qt::ArrowCursor);
    QTest::newRow("not hovering") << true << false << false << 2.0 << int(Qt::ArrowCursor);
    // Being interactive is required first; without it the other three inputs don't matter.
    QTest::newRow("no crop being edited") << false << true << true << 2.0 << int(Qt::ArrowCursor);
}

void TestPreviewCanvasGeometry::cursor()
{
    QFETCH(bool, interactive);
    QFETCH(bool, hovering);
    QFETCH(bool, dragging);
    QFETCH(double, zoom);
    QFETCH(int, shape);
    QCOMPARE(int(cursorFor(interactive, hovering, dragging, zoom)), shape);
}

void TestPreviewCanvasGeometry::mask_data()
{
    QTest::addColumn<PreviewContentMaskShape>("mask");
    QTest::addColumn<QPainterPath>("expected");
    const QRectF r(0, 0, 200, 100);
    QPainterPath rect;
    rect.addRect(r);
    // Paths are compared element by element, so the points must run in the same order and from the
    // same start as in the shape's own path: clockwise from the left end of the top edge.
    QPainterPath bevel(QPointF(10, 0));
    for (const QPointF p : {QPointF(190, 0), {200, 10}, {200, 90}, {190, 100}, {10, 100}, {0, 90}, {0, 10}})
        bevel.lineTo(p);
    bevel.closeSubpath();
    // The cuts are 50 deep, half of the 100 high side, so they meet in the middle of the left and
    // right sides and the points there come in equal pairs.
    QPainterPath deepest(QPointF(50, 0));
    for (const QPointF p : {QPointF(150, 0), {200, 50}, {200, 50}, {150, 100}, {50, 100}, {0, 50}, {0, 50}})
        deepest.lineTo(p);
    deepest.closeSubpath();
    QPainterPath round;
    round.addRoundedRect(r, 50, 50);
    QTest::newRow("plain") << PreviewContentMaskShape {} << rect;
    // The fields are a switch and a value for the rounding, then the same for the bevel. With both
    // on, the 30 is ignored.
    QTest::newRow("bevel wins over rounded") << PreviewContentMaskShape {true, 30, true, 10} << bevel;
    QTest::newRow("bevel of 0 is the rectangle") << PreviewContentMaskShape {false, 0, true, 0} << rect;
    QTest::newRow("bevel below 0 is the rectangle") << PreviewContentMaskShape {false, 0, true, -5} << rect;
    // A value of 10 above cuts 10 off each corner, but 100 cuts only 50: beyond half the shorter
    // side, opposite cuts would overlap.
    QTest::newRow("bevel of 100 % is half the shorter side")
        << PreviewContentMaskShape {false, 0, true, 100} << deepest;
    QTest::newRow("radius of 100 % is half the shorter side")
        << PreviewContentMaskShape {true, 100, false, 0} << round;
}

void TestPreviewCanvasGeometry::mask()
{
    QFETCH(PreviewContentMaskShape, mask);
    QFETCH(QPainterPath, expected);
    QCOMPARE(mask.path({0, 0, 200, 100}), expected);
}

void TestPreviewCanvasGeometry::backingPixels_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("aligned");
    // The edges are rounded, not the size: left 0.3 x 2 = 0.6 becomes 1, or 0.5 units, and right
    // 10.1 x 2 = 20.2 becomes 20, or 10 units. The width is then 9.5, though 9.8 alone would round
    // to 10.
    QTest::newRow("two device pixels per unit")
        << 2.0 << QRectF(0.3, 0.2, 9.8, 4.8) << QRectF(0.5, 0, 9.5, 5);
    // Left 0.25 x 2 = 0.5 goes to 1, or 0.5 units, and top 0.75 x 2 = 1.5 to 2, or 1 unit.
    // Rounding halves to even would put the left edge at 0.
    QTest::newRow("halves away from zero") << 2.0 << QRectF(0.25, 0.75, 1, 1) << QRectF(0.5, 1, 1, 1);
    // The right edge 110.6 becomes 111 while the left becomes 10, so the width grows from 100.2 to
    // 101.
    QTest::newRow("one per unit") << 1.0 << QRectF(10.4, 0.5, 100.2, 50) << QRectF(10, 1, 101, 50);
    // Without a usable scale the near edges go down and the far edges up: 10.1 becomes 11 and 5.1
    // becomes 6, so the result still covers the whole rectangle.
    QTest::newRow("no scale: whole units outward")
        << 0.0 << QRectF(0.3, 0.2, 9.8, 4.9) << QRectF(0, 0, 11, 6);
}

void TestPreviewCanvasGeometry::backingPixels()
{
    QFETCH(double, scale);
    QFETCH(QRectF, rect);
    QFETCH(QRectF, aligned);
    QCOMPARE(alignToBackingPixels(rect, scale), aligned);
}

// Rectangles, paths and cursor shapes are plain values, so no GUI application is started.
QTEST_GUILESS_MAIN(TestPreviewCanvasGeometry)
#include "TestPreviewCanvasGeometry.moc"
