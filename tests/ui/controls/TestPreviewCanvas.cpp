/*
 * Sends synthetic pointer events to the preview widgets and checks the signals, cursors and pixels
 * that result. The canvas keeps no crop of its own making: it is given a transform, reports the
 * transform a gesture leads to, and waits for the caller to hand that back. Without a live
 * transform the gestures do nothing. The image view, click area and action button are tested alone
 * for pixel alignment and for where a click counts.
 */
#include "NativeClickArea.h"
#include "PixelAccurateImageView.h"
#include "PreviewActionButton.h"
#include "PreviewCanvasView.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

// The canvas drives the crop through its gestures and reports, never changes, what it is given; the
// small views beside it draw true pixels and act only on a click that ends where it began.
class TestPreviewCanvas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theOverlayNeedsAPhotoWithAnArea_data();
    void theOverlayNeedsAPhotoWithAnArea();
    void aDragReportsEachStepFromWhereItBegan();
    void withoutACropBeingEditedTheOverlayTakesNothing();
    void aDoubleClickCentresThePhoto();
    void theImageViewDrawsItsOwnPixels();
    void aClickAreaActsOnlyOnAReleaseInside();
    void theActionButtonTakesClicksOnItsCapsuleOnly();
};

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Delivers the event at once and straight to the widget, so no real pointer is needed and a
// position may lie outside the widget, as in a release after dragging away.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF pos)
{
    // Qt's convention: a move is caused by no button but still lists those held down, while a
    // release names its button and no longer lists it as held.
    const auto button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const auto buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A 400 x 100 canvas showing a 200 x 100 preview whose photo lies at (20, 10, 160, 80): the photo
// area on screen is (120, 10, 160, 80).
struct Canvas
{
    PreviewCanvasView view;

    // The order of sizes matters to the numbers used below: 200 x 100 fits a 400 x 100 box at
    // scale 1, leaving 100 on each side, so x = 20 in the image becomes 120 on screen.
    Canvas()
    {
        view.setBorderedImage(filled({200, 100}, Qt::white));
        view.setEditableImage(filled({160, 80}, Qt::darkGreen));
        view.setContentRectInImage({20, 10, 160, 80});
        view.setCanvasHeight(100);
        view.resize(400, 100);
        view.show();
    }

    // The widget that takes the pointer over the canvas.
    QWidget* surface() const { return view.childAt(200, 50); }
};

} // namespace

void TestPreviewCanvas::theOverlayNeedsAPhotoWithAnArea_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRectF>("contentRect");
    QTest::addColumn<bool>("photo");
    QTest::addColumn<bool>("shown");
    QTest::newRow("photo with an area") << QSize(400, 100) << QRectF(20, 10, 160, 80) << true << true;
    QTest::newRow("no photo") << QSize(400, 100) << QRectF(20, 10, 160, 80) << false << false;
    QTest::newRow("photo rect without width") << QSize(400, 100) << QRectF(20, 10, 0, 80) << true << false;
    // At scale 1 a height of 1 in the image is one pixel on screen, which is too little to count
    // as an area.
    QTest::newRow("a pixel tall on screen") << QSize(400, 100) << QRectF(20, 10, 160, 1) << true << false;
    QTest::newRow("canvas without width") << QSize(0, 100) << QRectF(20, 10, 160, 80) << true << false;
}

void TestPreviewCanvas::theOverlayNeedsAPhotoWithAnArea()
{
    QFETCH(QSize, box);
    QFETCH(QRectF, contentRect);
    QFETCH(bool, photo);
    QFETCH(bool, shown);
    Canvas canvas;
    // An empty image takes the photo away while the bordered preview stays.
    if (!photo)
        canvas.view.setEditableImage({});
    canvas.view.setContentRectInImage(contentRect);
    canvas.view.resize(box);
    QCOMPARE(canvas.view.showsEditableContent(), shown);
    // A canvas without width has nowhere to fit the image, so the fitted rectangle is empty as
    // well.
    if (box.isEmpty())
        QVERIFY(canvas.view.fittedRect().isEmpty());
}

void TestPreviewCanvas::aDragReportsEachStepFromWhereItBegan()
{
    Canvas canvas;
    QCOMPARE(canvas.view.mappedContentRect(), QRectF(120, 10, 160, 80));
    // The room is (zoom - 1) times half the photo area: (2 - 1) x 160 / 2 = 80 across and 80 / 2 =
    // 40 down. An offset of 1 means the whole room.
    canvas.view.setLiveContentTransform(ImageContentTransform {2, 0, 0}); // room: 80 across, 40 down
    QSignalSpy changed(&canvas.view, &PreviewCanvasView::contentTransformChanged);
    QSignalSpy ended(&canvas.view, &PreviewCanvasView::contentTransformEnded);
    QWidget* surface = canvas.surface();
    // The caller feeds each step back; the drag still counts from its start.
    connect(&canvas.view, &PreviewCanvasView::contentTransformChanged, &canvas.view,
        [&canvas](const ImageContentTransform& t) { canvas.view.setLiveContentTransform(t); });

    // The hand cursor depends on hovering, and the synthetic mouse events don't bring an enter
    // event with them.
    QEnterEvent enter({10, 50}, {10, 50}, surface->mapToGlobal(QPointF(10, 50)));
    QCoreApplication::sendEvent(surface, &enter);
    QCOMPARE(surface->cursor().shape(), Qt::OpenHandCursor); // a zoomed photo can be moved
    sendMouse(surface, QEvent::MouseButtonPress, {10, 50}); // anywhere on the canvas counts
    QCOMPARE(surface->cursor().shape(), Qt::ClosedHandCursor);
    // 20 to the right of the press: 20 / 80 = 0.25 of the room across.
    sendMouse(surface, QEvent::MouseMove, {30, 50});
    // Now 40 right and 20 up from the press: 40 / 80 = 0.5 and -20 / 40 = -0.5, the values
    // expected below.
    sendMouse(surface, QEvent::MouseMove, {50, 30});
    sendMouse(surface, QEvent::MouseButtonRelease, {50, 30});

    QCOMPARE(changed.count(), 3);
    const auto last = changed.last().at(0).value<ImageContentTransform>();
    QCOMPARE(last.offsetX, 0.5);
    QCOMPARE(last.offsetY, -0.5);
    QCOMPARE(ended.count(), 1);
    // The closing signal repeats the last reported step, so a caller can store it without having
    // followed the others.
    QVERIFY(ended.at(0).at(0).value<ImageContentTransform>() == last);
    QCOMPARE(surface->cursor().shape(), Qt::OpenHandCursor);
}

void TestPreviewCanvas::withoutACropBeingEditedTheOverlayTakesNothing()
{
    Canvas canvas;
    QSignalSpy changed(&canvas.view, &PreviewCanvasView::contentTransformChanged);
    QSignalSpy ended(&canvas.view, &PreviewCanvasView::contentTransformEnded);
    // No live transform was set, which is what makes the canvas read-only here.
    QWidget* surface = canvas.surface();
    sendMouse(surface, QEvent::MouseButtonPress, {200, 50});
    sendMouse(surface, QEvent::MouseMove, {250, 50});
    sendMouse(surface, QEvent::MouseButtonRelease, {250, 50});
    sendMouse(surface, QEvent::MouseButtonDblClick, {250, 50});
    QVERIFY(changed.isEmpty());
    QVERIFY(ended.isEmpty());
    QCOMPARE(surface->cursor().shape(), Qt::ArrowCursor);
}

void TestPreviewCanvas::aDoubleClickCentresThePhoto()
{
    Canvas canvas;
    canvas.view.setLiveContentTransform(ImageContentTransform {2.5, 0.4, -1});
    QSignalSpy ended(&canvas.view, &PreviewCanvasView::contentTransformEnded);
    sendMouse(canvas.surface(), QEvent::MouseButtonDblClick, {200, 50});
    QCOMPARE(ended.count(), 1);
    // The zoom of 2.5 stays, both offsets return to 0, and the result is announced as finished at
    // once.
    QVERIFY((ended.at(0).at(0).value<ImageContentTransform>() == ImageContentTransform {2.5, 0, 0}));
}

void TestPreviewCanvas::theImageViewDrawsItsOwnPixels()
{
    // Black next to white: smoothing while enlarging would show up as grey between them.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    image.setPixel(1, 0, qRgb(255, 255, 255));
    PixelAccurateImageView view;
    view.setImage(image);
    view.resize(9, 3); // fits at 4.5 x 2.25, placed at (2.25, 0.375)
    const QRectF drawn = view.drawingRect();
    const double scale = view.backingScale();
    // An edge times the backing scale must be a whole number, or the edge would fall inside a
    // device pixel and be blended with the background.
    for (const double edge : {drawn.left(), drawn.top(), drawn.right(), drawn.bottom()})
        QCOMPARE(std::round(edge * scale), edge * scale);

    const QImage shown = view.grab().toImage();
    const int y = int(drawn.center().y());
    QCOMPARE(QColor(shown.pixel(int(drawn.left()), y)), QColor(Qt::black));
    // The right edge is exclusive, so the last drawn pixel is one to its left.
    QCOMPARE(QColor(shown.pixel(int(drawn.right()) - 1, y)), QColor(Qt::white));
    for (int x = int(drawn.left()); x < int(drawn.right()); ++x) { // no blend of the two
        const QColor c = shown.pixel(x, y);
        QVERIFY2(c == Qt::black || c == Qt::white, qPrintable(c.name()));
    }
}

void TestPreviewCanvas::aClickAreaActsOnlyOnAReleaseInside()
{
    NativeClickArea area;
    area.resize(40, 20);
    QSignalSpy acted(&area, &NativeClickArea::actionTriggered);
    sendMouse(&area, QEvent::MouseButtonPress, {10, 10});
    // 20 past the right edge of the 40 wide area: the press is abandoned.
    sendMouse(&area, QEvent::MouseButtonRelease, {60, 10});
    QVERIFY(acted.isEmpty());
    sendMouse(&area, QEvent::MouseButtonPress, {10, 10});
    // The release needn't hit the point of the press, it only has to lie within the area.
    sendMouse(&area, QEvent::MouseButtonRelease, {30, 15});
    QCOMPARE(acted.count(), 1);
}

void TestPreviewCanvas::theActionButtonTakesClicksOnItsCapsuleOnly()
{
    PreviewActionButton button("Save", QColor::fromRgbF(0.16f, 0.62f, 0.28f));
    // The capsule's place follows from the button's size, so the size has to be set before asking
    // for it.
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    // A lower bound on the width keeps a button with a short label from shrinking to the text.
    QVERIFY(button.capsuleRect().width() >= 86);
    // Within the widget's rectangle but outside the capsule, so the button must refuse the hit
    // itself.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(2, 2)); // in the shadow
    QVERIFY(clicked.isEmpty());
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.capsuleRect().center());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(button.text(), QString("Save"));
}

QTEST_MAIN(TestPreviewCanvas)
#include "TestPreviewCanvas.moc"
