/*
 * Drives a preview card's zoom on live widgets and reads the results back. Where a test has a data
 * function, each row is turned into a card by makeCard, often through cardFor to get an exact
 * viewport. Three numbers run through the tests: the fit scale, at which the whole photo is in
 * sight; the zoom, a multiple of fit that is 1 when fitted; and their product, the effective
 * scale, which the slider and the percentage show. Theme and language are shared by the whole
 * process, so init sets them and cleanup puts them back around each row.
 */
#include "Animations.h"
#include "EditorLabelButton.h"
#include "ImageEditPreviewCard.h"
#include "L10n.h"
#include "PointerEvents.h"
#include "ResettableZoomSlider.h"
#include "TestDefaults.h"
#include "Theme.h"
#include "ZoomableEditPreview.h"

#include <QLabel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Only the size counts for the zoom rules; one byte a pixel keeps the large ones small.
QImage picture(QSize size)
{
    // A size with a zero side gives a null QImage, on which fill does nothing.
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(128);
    return image;
}

// A card whose viewport is `viewport` in the panel's layout: the photo's margins and the zoom bar
// around it.
QSize cardFor(QSizeF viewport)
{
    // Built only to ask the zoom bar for its height, so that no number is fixed here for something
    // that depends on font and style.
    const ImageEditPreviewCard probe;
    const int margins = 2 * ImageEditPreviewCard::photoInset(false);
    // The reverse of ImageEditPreviewCard::viewport in the panel: with 18 of margin a side, a
    // viewport of 200 x 200 needs a card 236 wide and 236 plus the bar high. Viewports must be
    // whole numbers, as int() cuts fractions off, and at least 40 a side, or the card's minimum
    // takes over.
    return QSize(int(viewport.width()) + margins,
        int(viewport.height()) + margins + probe.zoomBar()->sizeHint().height());
}

} // namespace

// The preview card's zoom: the viewport and the fit scale, the slider's range and what moving it
// writes, the percentage, the 1:1 and fit buttons, the double-click toggle and its threshold.
class TestImageEditPreviewCard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds these slots by name: initTestCase runs once, init and cleanup run around each
    // test function and each of its data rows. A slot ending in _data fills the table for its
    // namesake, so the two names must change together.
    void initTestCase();
    void init();
    void cleanup();

    void theViewportKeepsFortyPointsASide_data();
    void theViewportKeepsFortyPointsASide();
    void fitShowsTheWholePhoto_data();
    void fitShowsTheWholePhoto();
    void fitScale_data();
    void fitScale();
    void thePercentageRoundsHalvesUp_data();
    void thePercentageRoundsHalvesUp();
    void theToggleGoesBackToFitNear100_data();
    void theToggleGoesBackToFitNear100();
    void theSliderNeverGoesBelowFitAndScalesThePan();
    void theSliderDoubleClickToggles();
    void pixelPerfectAndFit_data();
    void pixelPerfectAndFit();
    void theZoomBarTightensInTheLargeWindow();
    void aZoomFromThePhotoIsReported();
    void theComparisonNeedsTheBeforePictureAndTheFlag_data();
    void theComparisonNeedsTheBeforePictureAndTheFlag();

private:
    // Kept out of the slots, or Qt Test would try to run it as a test.
    std::unique_ptr<ImageEditPreviewCard> makeCard(QSize size, const QImage& image, double displayScale = 1);

    // Built with the test object, so it is in place before initTestCase and lasts until the last
    // test is over.
    TestDefaults m_defaults;
};

void TestImageEditPreviewCard::initTestCase()
{
    // The tests read zoom and pan right after changing them, with no wait for an animation to end.
    Animations::setEnabled(false);
}

void TestImageEditPreviewCard::init()
{
    // The editor is built on its own here, as it looks in a dark appearance.
    Theme::current().setScheme(ColorScheme::dark);
    // Fixed, so that percentages compared as text do not hang on the language of the machine.
    L10n::setManualLanguageCode(QStringLiteral("en"));
}

void TestImageEditPreviewCard::cleanup()
{
    // Runs after a failed row too, so neither the scheme nor the forced language reaches the next
    // one.
    Theme::current().setScheme(ColorScheme::light);
    L10n::setManualLanguageCode(std::nullopt);
}

// The card has no parent: the returned pointer is its owner, and the view, slider and buttons
// taken from it die with it. It starts in the panel layout with the photo fitted; tests of the
// large window switch it afterwards.
std::unique_ptr<ImageEditPreviewCard> TestImageEditPreviewCard::makeCard(
    QSize size, const QImage& image, double displayScale)
{
    auto card = std::make_unique<ImageEditPreviewCard>();
    card->setDisplayScale(displayScale);
    card->setImageOnlyPreview(image);
    // Sized before it is shown, so that the first layout works with the requested size and callers
    // can read the viewport at once, without running the event loop.
    card->resize(size);
    card->show();
    return card;
}

void TestImageEditPreviewCard::theViewportKeepsFortyPointsASide_data()
{
    QTest::addColumn<QSizeF>("card");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<double>("zoomBar");
    QTest::addColumn<QSizeF>("viewport");

    // The inset comes off both sides and the bar off the height. Panel, inset 18: 600 - 36 = 564
    // and 400 - 36 - 40 = 324. Large window, inset 8: 600 - 16 = 584 and 400 - 16 - 30 = 354.
    QTest::newRow("panel") << QSizeF(600, 400) << false << 40.0 << QSizeF(564, 324);
    QTest::newRow("large window") << QSizeF(600, 400) << true << 30.0 << QSizeF(584, 354);
    // One point short on both axes: 75 - 36 and 115 - 36 - 40 each leave 39, which is raised to
    // 40, as are 55 - 16 and 85 - 16 - 30 below. For the empty card the subtraction alone would
    // give negative sizes.
    QTest::newRow("panel, below 76 x 116") << QSizeF(75, 115) << false << 40.0 << QSizeF(40, 40);
    QTest::newRow("large window, below 56 x 86") << QSizeF(55, 85) << true << 30.0 << QSizeF(40, 40);
    QTest::newRow("an empty card") << QSizeF(0, 0) << false << 40.0 << QSizeF(40, 40);
}

void TestImageEditPreviewCard::theViewportKeepsFortyPointsASide()
{
    QFETCH(QSizeF, card);
    QFETCH(bool, expanded);
    QFETCH(double, zoomBar);
    QFETCH(QSizeF, viewport);
    QCOMPARE(ImageEditPreviewCard::viewport(card, expanded, zoomBar), viewport);
}

void TestImageEditPreviewCard::fitShowsTheWholePhoto_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("card");
    QTest::addColumn<bool>("expanded");

    const QSize wide(3000, 1000);
    const QSize tall(1000, 3000);
    const QSize square(2000, 2000);
    // The panel is taller than wide and the window wider than tall, so the shapes are limited now
    // by width, now by height.
    const QSize panel(600, 700);
    const QSize window(1100, 860);
    QTest::newRow("wide photo, panel") << wide << panel << false;
    QTest::newRow("tall photo, panel") << tall << panel << false;
    QTest::newRow("square photo, panel") << square << panel << false;
    QTest::newRow("wide photo, large window") << wide << window << true;
    QTest::newRow("tall photo, large window") << tall << window << true;
    QTest::newRow("square photo, large window") << square << window << true;
    // Smaller than the viewport both ways, so fitting has to enlarge it: fit does not stop at 100
    // %.
    QTest::newRow("small photo, panel") << QSize(90, 60) << panel << false;
}

void TestImageEditPreviewCard::fitShowsTheWholePhoto()
{
    QFETCH(QSize, image);
    QFETCH(QSize, card);
    QFETCH(bool, expanded);

    auto shown = makeCard(card, picture(image));
    shown->setExpandedLayout(expanded);
    // The new margins reach the view's geometry through a posted layout request; before it is
    // handled the view still has its old size.
    QCoreApplication::processEvents();
    ZoomableEditPreview* view = shown->zoomableView();
    // The view's real size is the yardstick. If the card's viewport or the view's own differed
    // from it, the fit would be worked out for another area than the one drawn in.
    const QRectF area(QPointF(0, 0), QSizeF(view->size()));
    QCOMPARE(shown->viewport(), area.size());
    QCOMPARE(view->viewportSize(), area.size());

    // Fitted, the photo lies within its area and touches it on one axis.
    QCOMPARE(shown->previewZoom(), 1.0);
    const QRectF drawn = view->imageRect();
    QVERIFY2(area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(drawn),
        qPrintable(QStringLiteral("%1 x %2 drawn in %3 x %4")
                       .arg(drawn.width())
                       .arg(drawn.height())
                       .arg(area.width())
                       .arg(area.height())));
    // Lying inside is not enough, as a photo drawn too small would pass that too. The 3000 x 1000
    // photo in the panel is drawn 564 x 188 and touches by its width.
    QVERIFY(qAbs(drawn.width() - area.width()) < 0.01 || qAbs(drawn.height() - area.height()) < 0.01);
    // Nothing to pan to: every part of it is in sight.
    view->setPanOffset(QSizeF(50, 50));
    QCOMPARE(view->imageRect(), drawn);
}

// In the first row 4000 x 3000 pixels at a display scale of 2 cover 2000 x 1500 points. 1000 /
// 2000 is 0.5 and 600 / 1500 is 0.4; the smaller one is the fit, or the height would stick out.
void TestImageEditPreviewCard::fitScale_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSizeF>("viewport");
    QTest::addColumn<double>("displayScale");
    QTest::addColumn<double>("fit");

    // The rules themselves are ImageEditZoom's; here, that the picture's pixels reach them.
    QTest::newRow("4000 x 3000 at 2 in 1000 x 600") << QSize(4000, 3000) << QSizeF(1000, 600) << 2.0 << 0.4;
    // Without pixels there is no ratio to form, and the fit falls back to 1.
    QTest::newRow("no picture") << QSize() << QSizeF(500, 500) << 2.0 << 1.0;
    QTest::newRow("a picture without height") << QSize(100, 0) << QSizeF(500, 500) << 1.0 << 1.0;
}

void TestImageEditPreviewCard::fitScale()
{
    QFETCH(QSize, image);
    QFETCH(QSizeF, viewport);
    QFETCH(double, displayScale);
    QFETCH(double, fit);
    // QSize() is invalid and becomes a null image here; 100 x 0 counts as valid and goes through
    // picture().
    const QImage shown = image.isValid() ? picture(image) : QImage();
    QCOMPARE(ImageEditPreviewCard::imageFitZoomScale(shown, viewport, displayScale), fit);
}

void TestImageEditPreviewCard::thePercentageRoundsHalvesUp_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSizeF>("viewport");
    QTest::addColumn<double>("displayScale");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("shown");

    QTest::newRow("fit 0.4 at zoom 2.5 is 100 %")
        << QSize(4000, 3000) << QSizeF(1000, 600) << 2.0 << 2.5 << "100%";
    // 500 / 4000 is exactly 12.5 %, so only the direction of rounding decides: halves to even
    // would read 12 %. In the next row 99.5 % would read 99 % if the fraction were cut off.
    QTest::newRow("0.125 reads 13 %") << QSize(4000, 4000) << QSizeF(500, 500) << 1.0 << 1.0 << "13%";
    QTest::newRow("0.995 reads 100 %") << QSize(1000, 1000) << QSizeF(995, 995) << 1.0 << 1.0 << "100%";
    QTest::newRow("fit 0.5 zoomed 3 times") << QSize(800, 800) << QSizeF(400, 400) << 1.0 << 3.0 << "150%";
}

void TestImageEditPreviewCard::thePercentageRoundsHalvesUp()
{
    QFETCH(QSize, image);
    QFETCH(QSizeF, viewport);
    QFETCH(double, displayScale);
    QFETCH(double, zoom);
    QFETCH(QString, shown);

    auto card = makeCard(cardFor(viewport), picture(image), displayScale);
    // Checks the setup first: with another viewport the fit, and with it the percentage, would be
    // off for reasons that have nothing to do with rounding.
    QCOMPARE(card->viewport(), viewport);
    card->setPreviewZoom(zoom);
    QCOMPARE(card->percentLabel()->text(), shown);
    QCOMPARE(QString::number(card->effectiveZoomPercent(card->displayedImage(), viewport)) + QLatin1Char('%'),
        shown);
}

void TestImageEditPreviewCard::theToggleGoesBackToFitNear100_data()
{
    QTest::addColumn<double>("effectiveScale");
    QTest::addColumn<double>("zoomAfter");

    // At fit 0.5, 100 % is a zoom of 2.
    QTest::newRow("0.985 is 100 %: back to fit") << 0.985 << 1.0;
    QTest::newRow("0.96 is not: to 100 %") << 0.96 << 2.0;
}

void TestImageEditPreviewCard::theToggleGoesBackToFitNear100()
{
    QFETCH(double, effectiveScale);
    QFETCH(double, zoomAfter);

    auto card = makeCard(cardFor({200, 200}), picture({400, 400}));
    QCOMPARE(card->fitScale(), 0.5);
    // The setter takes a multiple of fit, so the scale is divided by 0.5: 0.985 becomes a zoom of
    // 1.97 and counts as 100 %, 0.96 becomes 1.92 and does not.
    card->setPreviewZoom(effectiveScale / 0.5);
    // Panned first, as the zero offsets checked below would prove nothing if they had been zero
    // all along.
    card->zoomableView()->setPanOffset(QSizeF(10, 10));
    QSignalSpy zooms(card.get(), &ImageEditPreviewCard::previewZoomWritten);
    card->toggleFitAndPixelPerfect(card->displayedImage(), card->viewport());
    QCOMPARE(card->previewZoom(), zoomAfter);
    // The signal carries the zoom relative to fit, not the effective scale.
    QCOMPARE(zooms.last().at(0).toDouble(), zoomAfter);
    QCOMPARE(card->zoomableView()->panOffset(), QSizeF(0, 0));
    QCOMPARE(card->zoomableView()->panStartOffset(), QSizeF(0, 0));
}

void TestImageEditPreviewCard::theSliderNeverGoesBelowFitAndScalesThePan()
{
    // Fit 0.5: the slider runs from 50 % to 400 %.
    auto card = makeCard(cardFor({200, 200}), picture({400, 400}));
    ResettableZoomSlider* slider = card->zoomSlider();
    QCOMPARE(slider->lower(), 0.5);
    QCOMPARE(slider->upper(), 4.0);
    card->setPreviewZoom(4); // 200 %
    QCOMPARE(slider->zoomValue(), 2.0);
    // The slider counts in effective scale, the card in multiples of fit. 100 % lies (1.0 - 0.5) /
    // 3.5, a seventh, along the track, and 1.0 over the fit of 0.5 is a zoom of 2. Going from 4 to
    // 2 takes the pan from 30, -20 to 15, -10.
    card->zoomableView()->setPanOffset(QSizeF(30, -20));
    QSignalSpy zooms(card.get(), &ImageEditPreviewCard::previewZoomWritten);

    // Dragged to 100 %: the zoom halves, and so does the pan.
    slider->setValue(int(std::lround((1.0 - 0.5) / 3.5 * slider->maximum())));
    // The slider has whole steps, so the rounded position lands near the target and not exactly on
    // it.
    QVERIFY(std::abs(card->previewZoom() - 2) < 1e-3);
    QCOMPARE(zooms.size(), 1);
    QVERIFY(std::abs(card->zoomableView()->panOffset().width() - 15) < 0.05);
    QVERIFY(std::abs(card->zoomableView()->panOffset().height() + 10) < 0.05);
    // Both offsets are scaled together; neither may keep the value that belonged to the old zoom.
    QCOMPARE(card->zoomableView()->panStartOffset(), card->zoomableView()->panOffset());

    // At the bottom of the track the photo is fitted, never smaller.
    slider->setValue(0);
    // Compared without a wide tolerance: the end of the track is the fit scale itself, and 0.5 /
    // 0.5 is 1.
    QCOMPARE(card->previewZoom(), 1.0);
    QCOMPARE(card->percentLabel()->text(), QStringLiteral("50%"));
}

void TestImageEditPreviewCard::theSliderDoubleClickToggles()
{
    auto card = makeCard(cardFor({200, 200}), picture({400, 400}));
    const int zoomBefore = card->zoomSlider()->value();
    // The middle of the track stands for about 0.5 + 3.5 / 2 = 225 %, so a knob that followed the
    // click would end near a zoom of 4.5, far from the 2 expected below.
    doubleClick(card->zoomSlider(), card->zoomSlider()->rect().center());
    // The knob does not jump to the click: the toggle moves it, to 100 %.
    QCOMPARE(card->previewZoom(), 2.0);
    QVERIFY(card->zoomSlider()->value() != zoomBefore);
    QCOMPARE(card->zoomSlider()->zoomValue(), 1.0);
}

void TestImageEditPreviewCard::pixelPerfectAndFit_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<double>("pixelPerfectZoom");

    // In a viewport of 400 x 300.
    QTest::newRow("fit 0.5") << QSize(800, 600) << 2.0;
    // Fit 30: the slider collapses to 400 % ... 400 %, 1:1 still goes to 100 %.
    QTest::newRow("a tiny photo fits at 3000 %") << QSize(10, 10) << 1 / 30.0;
    // 400 points over five million pixels: a fit below 0.0001.
    QTest::newRow("a fit below 0.0001") << QSize(5'000'000, 1) << 10000.0;
}

void TestImageEditPreviewCard::pixelPerfectAndFit()
{
    QFETCH(QSize, image);
    QFETCH(double, pixelPerfectZoom);

    auto card = makeCard(cardFor({400, 300}), picture(image));
    QCOMPARE(card->viewport(), QSizeF(400, 300));
    // A fit of 30 lies above the top of the range, so the lower end is held at 4: the range
    // becomes empty, not reversed.
    QCOMPARE(card->zoomSlider()->lower(), std::min(card->fitScale(), 4.0));
    QCOMPARE(card->zoomSlider()->upper(), 4.0);
    card->zoomableView()->setPanOffset(QSizeF(3, 4));
    QTest::mouseClick(card->pixelPerfectButton(), Qt::LeftButton);
    // For the tiny photo this is a zoom below 1, smaller than fitted: the slider's lower end does
    // not bind the button.
    QCOMPARE(card->previewZoom(), pixelPerfectZoom);
    QCOMPARE(card->zoomableView()->panOffset(), QSizeF(0, 0));
    QTest::mouseClick(card->fitButton(), Qt::LeftButton);
    QCOMPARE(card->previewZoom(), 1.0);
    QCOMPARE(card->zoomableView()->panStartOffset(), QSizeF(0, 0));
}

void TestImageEditPreviewCard::theZoomBarTightensInTheLargeWindow()
{
    auto card = makeCard(QSize(800, 500), picture({400, 300}));
    QCOMPARE(card->zoomSlider()->maximumWidth(), 210);
    QCOMPARE(card->zoomBar()->layout()->contentsMargins(), QMargins(16, 16, 16, 0));
    // 18 here and 8 below are the insets that viewport() takes off. The layout and that formula
    // must change together, or the sizes compared at the end part.
    QCOMPARE(card->zoomableView()->parentWidget()->layout()->contentsMargins(), QMargins(18, 18, 18, 18));
    card->setExpandedLayout(true);
    QCOMPARE(card->zoomSlider()->maximumWidth(), 178);
    QCOMPARE(card->zoomBar()->layout()->contentsMargins(), QMargins(8, 6, 8, 0));
    QCOMPARE(card->zoomableView()->parentWidget()->layout()->contentsMargins(), QMargins(8, 8, 8, 8));
    QCoreApplication::processEvents();
    QCOMPARE(card->viewport(), QSizeF(card->zoomableView()->size()));
    QCOMPARE(card->zoomableView()->viewportSize(), QSizeF(card->zoomableView()->size()));
}

void TestImageEditPreviewCard::aZoomFromThePhotoIsReported()
{
    auto card = makeCard(cardFor({200, 200}), picture({400, 400}));
    QSignalSpy zooms(card.get(), &ImageEditPreviewCard::previewZoomWritten);
    // A double-click on the photo, as the zoomable view toggles it itself.
    card->zoomableView()->toggleFitAndPixelPerfect(card->zoomableView()->viewportSize());
    // The view changes its own zoom and the card takes it over: from a fit of 0.5 the toggle goes
    // to 2, and the slider to 0.5 * 2, which is 100 %.
    QCOMPARE(zooms.size(), 1);
    QCOMPARE(card->previewZoom(), card->zoomableView()->zoom());
    QCOMPARE(card->zoomSlider()->zoomValue(), 0.5 * card->previewZoom());
    // A zoom from the owner is shown, not reported.
    card->setPreviewZoom(1.5);
    QCOMPARE(card->zoomableView()->zoom(), 1.5);
    // Still only the toggle's report. An owner that stores each reported zoom and sets it back
    // would otherwise hear its own change again.
    QCOMPARE(zooms.size(), 1);
}

void TestImageEditPreviewCard::theComparisonNeedsTheBeforePictureAndTheFlag_data()
{
    QTest::addColumn<bool>("showingBefore");
    QTest::addColumn<bool>("renderable");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("compareEnabled");
    QTest::addColumn<bool>("compareLoading");

    // The before picture is set in each row, so only the flags decide: comparing needs showing and
    // renderable, the loading sign needs showing and loading. The last row has both second flags
    // on and still gets neither.
    QTest::newRow("shown and renderable") << true << true << false << true << false;
    QTest::newRow("shown, still loading") << true << false << true << false << true;
    QTest::newRow("renderable but not asked for") << false << true << true << false << false;
}

void TestImageEditPreviewCard::theComparisonNeedsTheBeforePictureAndTheFlag()
{
    QFETCH(bool, showingBefore);
    QFETCH(bool, renderable);
    QFETCH(bool, loading);
    QFETCH(bool, compareEnabled);
    QFETCH(bool, compareLoading);

    auto card = makeCard(QSize(600, 400), picture({400, 300}));
    card->setBeforeImageOnlyPreview(picture({400, 300}));
    card->setShowingBefore(showingBefore);
    card->setCompareRenderable(renderable);
    card->setCompareLoadingVisible(loading);
    QCOMPARE(card->zoomableView()->compareEnabled(), compareEnabled);
    QCOMPARE(card->zoomableView()->compareLoading(), compareLoading);
    // The toggle's own text must be white exactly while the before picture is shown, whatever the
    // renderable and loading flags say.
    QCOMPARE(card->compareToggle()->look().text == QColor(Qt::white), showingBefore);
}

// Creates the application object before the test object, which widgets need. The moc file included
// after it holds the meta-object through which the slots are found, as the class is declared in a
// .cpp.
QTEST_MAIN(TestImageEditPreviewCard)
#include "TestImageEditPreviewCard.moc"
