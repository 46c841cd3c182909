/*
 * Builds a real ImageEditWorkspaceView for each case, drives it through setters, tokens and mouse
 * clicks, and reads the outcome from the geometry, text and state of its child widgets and from
 * signal spies. initTestCase() turns animations off once; init() and cleanup() then set and
 * restore the theme and language, which are shared by the whole process. makeScreen() returns a
 * screen already shown and laid out, so a test can measure it at once. Where a later change needs
 * another layout or a repaint, the test runs the event loop before it looks.
 */
#include "Animations.h"
#include "BarSwitch.h"
#include "EditorLabelButton.h"
#include "EditorSegmentedToggle.h"
#include "ImageEditControlsCard.h"
#include "ImageEditControlsView.h"
#include "ImageEditPreviewCard.h"
#include "ImageEditWorkspaceToolbar.h"
#include "ImageEditWorkspaceView.h"
#include "L10n.h"
#include "TestDefaults.h"
#include "Theme.h"
#include "WindowDisplayScaleReader.h"
#include "ZoomableEditPreview.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

// Each call makes an image with its own cache key, which the tests use to tell which picture a
// widget holds.
QImage picture(QSize size, Qt::GlobalColor color = Qt::darkGray)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size has uninitialised pixels until it is filled.
    image.fill(color);
    return image;
}

// The space between two widgets stacked in one column.
int gapBetween(const QWidget* above, const QWidget* below, const QWidget* in)
{
    // Both tops are mapped into one common ancestor, because the widgets may have different
    // parents; "in" must be an ancestor of both. With the upper one at y 8 and 40 high and the
    // lower one at y 54, the gap is 54 - (8 + 40) = 6. A negative result means they overlap.
    return below->mapTo(in, QPoint(0, 0)).y() - (above->mapTo(in, QPoint(0, 0)).y() + above->height());
}

QRect geometryIn(const QWidget* widget, const QWidget* in)
{
    // As with any QRect, right() and bottom() of the result are the last pixel inside, one less
    // than left plus width or top plus height. The "- 1" terms in the tests below come from that.
    return QRect(widget->mapTo(in, QPoint(0, 0)), widget->size());
}

} // namespace

// The editor screen as its owner drives it: the arrangements by width and by the large-window flag,
// which picture the preview shows, the keyboard's zoom toggle, the toolbar's switches and buttons,
// the display scale it keeps, and names for a screen reader on every control.
class TestImageEditWorkspaceView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void arrangementByWidth_data();
    void arrangementByWidth();
    void theLargeWindowPutsTheControlsInAColumnOf394();
    void theDisplayedPictureFollowsTheStyle_data();
    void theDisplayedPictureFollowsTheStyle();
    void theKeyboardTogglesFitAnd100();
    void theKeyboardToggleWithoutAPictureDoesNothing();
    void aScreenStartsFromTheTokensItIsGiven();
    void theResetTokenReturnsToFit();
    void unchangedValuesDoNotRedrawThePhoto();
    void pasteIsEnabledOnlyWithCopiedSettings();
    void theFrameSwitchWritesTheStyle();
    void theLargeWindowButtonTogglesTheLayout();
    void theButtonsReachTheOwner();
    void theDisplayScaleIgnoresTinyChanges_data();
    void theDisplayScaleIgnoresTinyChanges();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void theTextsFollowTheLanguage();
    void aLongNameShrinksThenIsCutShort_data();
    void aLongNameShrinksThenIsCutShort();
    void inThePanelTheBarCutsNoTextShort_data();
    void inThePanelTheBarCutsNoTextShort();

private:
    std::unique_ptr<ImageEditWorkspaceView> makeScreen(int width, bool expanded, int height = 1100);

    TestDefaults m_defaults;
};

void TestImageEditWorkspaceView::initTestCase()
{
    Animations::setEnabled(false);
    // A signal spy or a queued connection can carry a value type only if the meta-type system
    // knows it, so it is registered before the first screen is made.
    qRegisterMetaType<ImageEditSettings>();
}

void TestImageEditWorkspaceView::init()
{
    // The editor is built on its own here, as it looks in a dark appearance.
    Theme::current().setScheme(ColorScheme::dark);
    // Many checks compare with English literals, so the language is fixed here and does not depend
    // on the system's. Tests for other languages override it.
    L10n::setManualLanguageCode(QStringLiteral("en"));
}

void TestImageEditWorkspaceView::cleanup()
{
    // The theme and the manual language code belong to the process, not to the screen, so
    // destroying the screen does not undo them.
    Theme::current().setScheme(ColorScheme::light);
    L10n::setManualLanguageCode(std::nullopt);
}

// Builds a screen in the given arrangement; the caller owns it, as it has no parent. The
// arrangement and the size are set before show(), so the first visible layout is already the one
// under test.
std::unique_ptr<ImageEditWorkspaceView> TestImageEditWorkspaceView::makeScreen(
    int width, bool expanded, int height)
{
    auto screen = std::make_unique<ImageEditWorkspaceView>();
    screen->setExpandedLayout(expanded);
    screen->resize(width, height);
    screen->show();
    // Runs the layout now instead of on a later turn of the event loop, so child geometry can be
    // read as soon as this returns.
    screen->layout()->activate();
    return screen;
}

void TestImageEditWorkspaceView::arrangementByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("minimumPreviewHeight");
    QTest::addColumn<int>("padding");

    // The rows lie on either side of the 720 limit. The padding changes with it, so the toolbar is
    // 720 - 2 * 10 = 700 wide in the first row but 719 - 2 * 8 = 703 in the second. The last row
    // shows that the large-window flag alone does not put the controls beside the preview.
    QTest::newRow("panel, 720 is not narrow") << 720 << false << false << 8 << 320 << 10;
    QTest::newRow("panel, 719 is narrow") << 719 << false << true << 6 << 240 << 8;
    QTest::newRow("large window below 720: one column") << 719 << true << true << 6 << 240 << 8;
}

void TestImageEditWorkspaceView::arrangementByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, expanded);
    QFETCH(bool, compact);
    QFETCH(int, spacing);
    QFETCH(int, minimumPreviewHeight);
    QFETCH(int, padding);

    auto screen = makeScreen(width, expanded);
    QVERIFY(!screen->isSideBySide());
    // The screen and its toolbar must agree on being narrow; one compact without the other would
    // mix the two sets of spacing.
    QCOMPARE(screen->isNarrow(), compact);
    QCOMPARE(screen->toolbar()->isCompact(), compact);
    QVERIFY(!screen->controlsScrollArea()->isVisible());
    // In one column the card is a direct child of the screen and the scroll area stays hidden.
    QCOMPARE(screen->controlsCard()->parentWidget(), screen.get());
    QVERIFY(!screen->controlsCard()->isExpanded());
    QVERIFY(!screen->controlsView()->singleColumn());

    const ImageEditWorkspaceView& s = *screen;
    // The checks go down the column: padding, toolbar, spacing, preview, spacing, controls,
    // padding. At width 719 and height 1100 the toolbar starts at (8, 8), the gaps are 6 and the
    // last pixel row of the controls is 1100 - 8 - 1 = 1091.
    QCOMPARE(geometryIn(s.toolbar(), &s).topLeft(), QPoint(padding, padding));
    QCOMPARE(s.toolbar()->width(), width - 2 * padding);
    QCOMPARE(gapBetween(s.toolbar(), s.previewCard(), &s), spacing);
    QCOMPARE(gapBetween(s.previewCard(), s.controlsCard(), &s), spacing);
    QCOMPARE(s.previewCard()->width(), width - 2 * padding);
    QCOMPARE(s.controlsCard()->width(), width - 2 * padding);
    QCOMPARE(s.previewCard()->minimumHeight(), minimumPreviewHeight);
    // The preview takes the height the controls leave.
    QCOMPARE(geometryIn(s.controlsCard(), &s).bottom(), s.height() - padding - 1);
}

void TestImageEditWorkspaceView::theLargeWindowPutsTheControlsInAColumnOf394()
{
    // Two widths show that extra room goes to the preview and not to the controls: beside the 394
    // of the column and the gap of 2, 900 leaves 504 and 1400 leaves 1004.
    for (const int width : {900, 1400}) {
        auto screen = makeScreen(width, true, 900);
        const ImageEditWorkspaceView& s = *screen;
        QVERIFY(s.isSideBySide());
        QVERIFY(!s.toolbar()->isCompact());
        QVERIFY(s.controlsView()->singleColumn());
        QVERIFY(s.controlsCard()->isExpanded());
        // No outer padding; the toolbar above, 4 points apart; the two side by side, 2 apart.
        QCOMPARE(geometryIn(s.toolbar(), &s).topLeft(), QPoint(0, 0));
        QCOMPARE(gapBetween(s.toolbar(), s.previewCard(), &s), 4);
        const QRect preview = geometryIn(s.previewCard(), &s);
        const QRect column = geometryIn(s.controlsScrollArea(), &s);
        QCOMPARE(column.width(), 394);
        // The card is 4 points narrower than the column it scrolls in.
        QCOMPARE(s.controlsCard()->width(), 390);
        // At width 900 the column begins at 900 - 394 = 506 and the preview's last pixel is 503,
        // so the gap is 506 - 503 - 1 = 2.
        QCOMPARE(column.left() - preview.right() - 1, 2);
        QCOMPARE(column.right(), width - 1);
        QCOMPARE(preview.top(), column.top());
        QCOMPARE(preview.bottom(), s.height() - 1);
        QCOMPARE(column.bottom(), s.height() - 1);
        // The card sits at the top of its column.
        QCOMPARE(geometryIn(s.controlsCard(), &s).top(), column.top());
    }
}

void TestImageEditWorkspaceView::theDisplayedPictureFollowsTheStyle_data()
{
    QTest::addColumn<ImageEditPreviewStyle>("style");
    QTest::addColumn<bool>("hasBordered");
    QTest::addColumn<bool>("hasImageOnly");
    QTest::addColumn<QString>("shown"); // "bordered", "imageOnly" or "" for the placeholder

    const auto frame = ImageEditPreviewStyle::withFrame;
    const auto bare = ImageEditPreviewStyle::imageOnly;
    // The style is a preference, not a condition: if the picture it asks for is missing, the other
    // one is shown, and the placeholder appears only when there is neither.
    QTest::newRow("image only, both") << bare << true << true << "imageOnly";
    QTest::newRow("image only, only the framed one") << bare << true << false << "bordered";
    QTest::newRow("with frame, both") << frame << true << true << "bordered";
    QTest::newRow("with frame, only the bare one") << frame << false << true << "imageOnly";
    QTest::newRow("neither: the placeholder") << frame << false << false << "";
}

void TestImageEditWorkspaceView::theDisplayedPictureFollowsTheStyle()
{
    QFETCH(ImageEditPreviewStyle, style);
    QFETCH(bool, hasBordered);
    QFETCH(bool, hasImageOnly);
    QFETCH(QString, shown);

    auto screen = makeScreen(800, false);
    const QImage bordered = picture({300, 200}, Qt::red);
    const QImage bare = picture({200, 100}, Qt::blue);
    const QImage beforeBordered = picture({300, 200}, Qt::darkRed);
    const QImage beforeBare = picture({200, 100}, Qt::darkBlue);
    screen->setPreviewStyle(style);
    // A null QImage stands for a picture the owner does not have.
    screen->setBorderedPreview(hasBordered ? bordered : QImage());
    screen->setImageOnlyPreview(hasImageOnly ? bare : QImage());
    // Both before pictures are given in every row, so which one appears depends only on which
    // current picture was chosen. With the frame style but just the bare picture, the bare before
    // picture must show.
    screen->setBeforeBorderedPreview(beforeBordered);
    screen->setBeforeImageOnlyPreview(beforeBare);

    ImageEditPreviewCard* card = screen->previewCard();
    ZoomableEditPreview* view = card->zoomableView();
    // With no picture there is nothing to compare below, so this case checks the placeholder and
    // ends.
    if (shown.isEmpty()) {
        QVERIFY(card->placeholder()->isVisible());
        QVERIFY(!view->isVisible());
        QCOMPARE(card->placeholderLabel()->text(), QStringLiteral("Load a preview image first."));
        return;
    }
    QVERIFY(!card->placeholder()->isVisible());
    QVERIFY(view->isVisible());
    const bool framed = shown == QLatin1String("bordered");
    // Copies of a QImage share its data and its cache key, so equal keys prove that this very
    // image reached the view, not merely one that looks like it.
    QCOMPARE(view->preview().cacheKey(), (framed ? bordered : bare).cacheKey());
    // The before picture is of the same kind as the one shown.
    QCOMPARE(card->displayedBeforeImage().cacheKey(), (framed ? beforeBordered : beforeBare).cacheKey());
}

void TestImageEditWorkspaceView::theKeyboardTogglesFitAnd100()
{
    auto screen = makeScreen(800, false);
    // The fit scale depends on the display scale, so it is pinned to 1 whatever display the test
    // runs on.
    screen->setDisplayScale(1);
    // The first token a screen receives is its starting point and toggles nothing. Without this
    // call the 1 given below would be taken as that start.
    screen->setZoomToggleToken(0);
    screen->setImageOnlyPreview(picture({4000, 3000}));
    QSignalSpy zooms(screen.get(), &ImageEditWorkspaceView::previewZoomWritten);
    ImageEditPreviewCard* card = screen->previewCard();
    // The viewport's size comes from the layout, so the fit is worked out from the live card
    // instead of being written as a number.
    const double fit = ImageEditPreviewCard::imageFitZoomScale(
        screen->imageOnlyPreview(), card->viewport(), screen->displayScale());
    // Guards the setup: with a fit below 0.5 the 100 % zoom, 1 / fit, is above 2 and cannot be
    // mistaken for the fitted zoom of 1.
    QVERIFY(fit < 0.5);

    // Starts from a shifted picture, so that the zero offset checked after the toggle shows a real
    // reset.
    card->zoomableView()->setPanOffset(QSizeF(5, 5));
    screen->setZoomToggleToken(1);
    // The zoom is relative to fit and the effective scale is fit times zoom, so 100 % is reached
    // at 1 / fit. A fit of 0.2 would give a zoom of 5.
    QCOMPARE(screen->previewZoom(), 1 / fit);
    QCOMPARE(zooms.size(), 1);
    QCOMPARE(zooms.last().at(0).toDouble(), 1 / fit);
    QCOMPARE(screen->previewPanOffset(), QSizeF(0, 0));
    // An owner that writes the zoom back at once changes nothing more.
    screen->setPreviewZoom(1 / fit);
    // The picture is now at 100 %, so this toggle goes back to fit. The count of 2 afterwards
    // covers the two toggles and shows that the owner's own write was not reported back.
    screen->setZoomToggleToken(2);
    QCOMPARE(screen->previewZoom(), 1.0);
    QCOMPARE(zooms.size(), 2);
    // An unchanged token is no toggle.
    screen->setZoomToggleToken(2);
    QCOMPARE(zooms.size(), 2);
}

void TestImageEditWorkspaceView::theKeyboardToggleWithoutAPictureDoesNothing()
{
    auto screen = makeScreen(800, false);
    screen->setZoomToggleToken(0);
    // A zoom of 1.5 is not the fitted 1, so a toggle that went ahead without a picture would show
    // as a change.
    screen->setPreviewZoom(1.5);
    QSignalSpy zooms(screen.get(), &ImageEditWorkspaceView::previewZoomWritten);
    screen->setZoomToggleToken(1);
    QCOMPARE(screen->previewZoom(), 1.5);
    QCOMPARE(zooms.size(), 0);
}

void TestImageEditWorkspaceView::aScreenStartsFromTheTokensItIsGiven()
{
    // The large window's screen is made while the owner's tokens already count.
    auto screen = makeScreen(800, false);
    screen->setImageOnlyPreview(picture({400, 300}));
    screen->setPreviewZoom(2);
    QSignalSpy zooms(screen.get(), &ImageEditWorkspaceView::previewZoomWritten);
    // The first value of each token only sets the point later ones are compared with, whatever the
    // number. Using 7 and 3 rather than 0 catches a screen that compares them with a built-in zero
    // and would then reset or toggle on being opened.
    screen->setResetToFitToken(7);
    screen->setZoomToggleToken(3);
    QCOMPARE(screen->previewZoom(), 2.0);
    QCOMPARE(zooms.size(), 0);
}

void TestImageEditWorkspaceView::theResetTokenReturnsToFit()
{
    auto screen = makeScreen(800, false);
    // Gives the starting token, so that the 1 further down counts as a change and triggers the
    // reset.
    screen->setResetToFitToken(0);
    screen->setImageOnlyPreview(picture({4000, 3000}));
    screen->setPreviewZoom(3);
    screen->previewCard()->zoomableView()->setPanOffset(QSizeF(40, -30));
    // Checks only that some pan was taken, so that the zero found later is the work of the reset.
    QVERIFY(screen->previewPanOffset() != QSizeF(0, 0));
    QSignalSpy zooms(screen.get(), &ImageEditWorkspaceView::previewZoomWritten);
    screen->setResetToFitToken(1);
    QCOMPARE(screen->previewZoom(), 1.0);
    QCOMPARE(screen->previewPanOffset(), QSizeF(0, 0));
    // The start offset is a value of its own beside the pan, so it is checked separately.
    QCOMPARE(screen->previewPanStartOffset(), QSizeF(0, 0));
    QCOMPARE(zooms.size(), 1);
    QCOMPARE(zooms.last().at(0).toDouble(), 1.0);
}

void TestImageEditWorkspaceView::unchangedValuesDoNotRedrawThePhoto()
{
    // The owner gives every value again after each change of its own; a large photo must not be
    // drawn again for that.
    auto screen = makeScreen(800, false);
    const QImage bordered = picture({2200, 1466}, Qt::red);
    const QImage bare = picture({2200, 1466}, Qt::blue);
    const QImage before = picture({2200, 1466}, Qt::darkBlue);
    // Repeats the full set of values an owner gives. Only the bare picture varies, and as the
    // style is imageOnly it is the one on show. The others are captured by reference, so each
    // round hands over the same images with the same cache keys.
    const auto giveEverything = [&](const QImage& shown) {
        screen->setImageName(QStringLiteral("IMG_1.jpg"));
        screen->setBorderedPreview(bordered);
        screen->setImageOnlyPreview(shown);
        screen->setBeforeBorderedPreview(QImage());
        screen->setBeforeImageOnlyPreview(before);
        screen->setCompareRenderable(true);
        screen->setCompareLoadingVisible(false);
        screen->setResetToFitToken(0);
        screen->setZoomToggleToken(0);
        screen->setExpandedLayout(false);
        screen->setShowingBefore(false);
        screen->setPreviewStyle(ImageEditPreviewStyle::imageOnly);
        screen->setPreviewZoom(1);
        screen->setSelectedTab(ImageEditWorkspaceTab::basics);
        screen->setSettings(ImageEditSettings::neutral());
        screen->setCanPasteSettings(true);
    };
    // Counts the paint events that reach the watched widget. It returns false so that the widget
    // still handles them and really paints.
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } counter;
    ZoomableEditPreview* view = screen->previewCard()->zoomableView();
    // The counter is declared after the screen and so is destroyed before it; Qt removes the
    // filter of a destroyed object by itself.
    view->installEventFilter(&counter);
    giveEverything(bare);
    // Until the first drawing, and the histogram the first picture asked for, are done: a slow
    // (sanitized) build may still be drawing the first picture after a fixed wait.
    QThreadPool::globalInstance()->waitForDone();
    QElapsedTimer settling;
    settling.start();
    // Each round clears the count and waits 150 ms, and the loop ends with the first round without
    // a paint. After about 5 seconds it gives up, and the check below then fails if the last round
    // still painted.
    do {
        counter.paints = 0;
        QTest::qWait(150);
    } while (counter.paints > 0 && settling.elapsed() < 5000);
    QCOMPARE(counter.paints, 0);

    // The same images and values again: none of the setters may schedule a repaint.
    giveEverything(bare);
    // A repaint is only posted by update(), so the queue is worked off before counting. Otherwise
    // a needless one would go unseen.
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);
    // A new photo is drawn.
    giveEverything(bare.copy());
    // copy() gives equal pixels under a new cache key, and that is enough to count as a new photo.
    // The count was 0 just before, so any paint now comes from it.
    QCoreApplication::processEvents();
    QVERIFY(counter.paints > 0);
}

void TestImageEditWorkspaceView::pasteIsEnabledOnlyWithCopiedSettings()
{
    auto screen = makeScreen(800, false);
    QSignalSpy pastes(screen.get(), &ImageEditWorkspaceView::pasteSettingsRequested);
    QSignalSpy copies(screen.get(), &ImageEditWorkspaceView::copySettingsRequested);
    ImageEditWorkspaceToolbar* bar = screen->toolbar();
    // Pasting is off until the owner says there are settings to paste, while copying is available
    // from the start.
    QVERIFY(!bar->pasteButton()->isEnabled());
    QVERIFY(bar->copyButton()->isEnabled());
    // A click on a disabled button does nothing, so no request may reach the owner.
    QTest::mouseClick(bar->pasteButton(), Qt::LeftButton);
    QCOMPARE(pastes.size(), 0);
    QTest::mouseClick(bar->copyButton(), Qt::LeftButton);
    QCOMPARE(copies.size(), 1);

    screen->setCanPasteSettings(true);
    QVERIFY(bar->pasteButton()->isEnabled());
    QTest::mouseClick(bar->pasteButton(), Qt::LeftButton);
    QCOMPARE(pastes.size(), 1);
    // The owner can also take the permission back, and that must leave the copy button alone.
    screen->setCanPasteSettings(false);
    QVERIFY(!bar->pasteButton()->isEnabled());
    QVERIFY(bar->copyButton()->isEnabled());
}

void TestImageEditWorkspaceView::theFrameSwitchWritesTheStyle()
{
    auto screen = makeScreen(800, false);
    screen->setBorderedPreview(picture({300, 200}, Qt::red));
    screen->setImageOnlyPreview(picture({200, 100}, Qt::blue));
    QSignalSpy styles(screen.get(), &ImageEditWorkspaceView::previewStyleWritten);
    BarSwitch* frame = screen->toolbar()->frameSwitch();
    // A new screen starts with the bare picture, so the frame switch is off.
    QVERIFY(!frame->isChecked());

    // The owner does not write back: the screen shows the framed picture all the same.
    QTest::mouseClick(frame, Qt::LeftButton);
    QCOMPARE(styles.size(), 1);
    QCOMPARE(styles.last().at(0).value<ImageEditPreviewStyle>(), ImageEditPreviewStyle::withFrame);
    QCOMPARE(screen->previewStyle(), ImageEditPreviewStyle::withFrame);
    // The two pictures differ in size, so 300 x 200 identifies the framed one.
    QCOMPARE(screen->previewCard()->zoomableView()->preview().size(), QSize(300, 200));

    QTest::mouseClick(frame, Qt::LeftButton);
    QCOMPARE(styles.last().at(0).value<ImageEditPreviewStyle>(), ImageEditPreviewStyle::imageOnly);
    // A style from the owner shows without being reported back.
    screen->setPreviewStyle(ImageEditPreviewStyle::withFrame);
    QVERIFY(frame->isChecked());
    // Still the two clicks: the owner's style moved the switch without a third signal. Reporting
    // it back could send owner and screen round in a loop.
    QCOMPARE(styles.size(), 2);
}

void TestImageEditWorkspaceView::theLargeWindowButtonTogglesTheLayout()
{
    // At 1000 points the screen is wide enough for the two columns, so the flag alone decides the
    // arrangement.
    auto screen = makeScreen(1000, false);
    QSignalSpy written(screen.get(), &ImageEditWorkspaceView::expandedLayoutWritten);
    EditorLabelButton* button = screen->toolbar()->largeWindowButton();
    // The tooltip names what a click will do next, so it changes with the arrangement.
    QCOMPARE(button->toolTip(), QStringLiteral("Open as large window"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(written.size(), 1);
    QCOMPARE(written.last().at(0).toBool(), true);
    // Nobody answers the signal here, so the screen must have changed its arrangement by itself.
    QVERIFY(screen->isSideBySide());
    QCOMPARE(button->toolTip(), QStringLiteral("Return to embedded window"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(written.last().at(0).toBool(), false);
    QVERIFY(!screen->isSideBySide());
    // On the way back the card has to become a direct child of the screen again, as in a screen
    // that was never expanded.
    QCOMPARE(screen->controlsCard()->parentWidget(), screen.get());
}

void TestImageEditWorkspaceView::theButtonsReachTheOwner()
{
    auto screen = makeScreen(800, false);
    // Gives the preview card a picture, since without one the placeholder takes the place of the
    // view.
    screen->setImageOnlyPreview(picture({200, 100}));
    QSignalSpy cancels(screen.get(), &ImageEditWorkspaceView::cancelRequested);
    QSignalSpy dones(screen.get(), &ImageEditWorkspaceView::doneRequested);
    QSignalSpy compares(screen.get(), &ImageEditWorkspaceView::toggleBeforeAfterRequested);
    QSignalSpy resets(screen.get(), &ImageEditWorkspaceView::resetSettingsRequested);
    QTest::mouseClick(screen->toolbar()->cancelButton(), Qt::LeftButton);
    QTest::mouseClick(screen->toolbar()->doneButton(), Qt::LeftButton);
    QTest::mouseClick(screen->previewCard()->compareToggle(), Qt::LeftButton);
    QTest::mouseClick(screen->controlsCard()->resetButton(), Qt::LeftButton);
    QCOMPARE(cancels.size(), 1);
    QCOMPARE(dones.size(), 1);
    QCOMPARE(resets.size(), 1);
    // The toggle asks; the before picture shows once the owner says so.
    QCOMPARE(compares.size(), 1);
    QVERIFY(!screen->isShowingBefore());
}

void TestImageEditWorkspaceView::theDisplayScaleIgnoresTinyChanges_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("reported");
    QTest::addColumn<double>("kept");

    // A reported scale is first raised to at least 1, then kept only if it differs enough from the
    // old one. The rows place that tolerance between 0.0005, which is ignored, and 0.002, which is
    // taken.
    QTest::newRow("below 1 counts as 1") << 2.0 << 0.5 << 1.0;
    QTest::newRow("2 to 2.0005 is no change") << 2.0 << 2.0005 << 2.0;
    QTest::newRow("2 to 2.002 is") << 2.0 << 2.002 << 2.002;
    QTest::newRow("1 to 3") << 1.0 << 3.0 << 3.0;
}

void TestImageEditWorkspaceView::theDisplayScaleIgnoresTinyChanges()
{
    QFETCH(double, start);
    QFETCH(double, reported);
    QFETCH(double, kept);

    auto screen = makeScreen(800, false);
    screen->setImageOnlyPreview(picture({4000, 3000}));
    screen->setDisplayScale(start);
    // Calls the reader's callback directly, in place of moving the window to another display.
    screen->displayScaleReader()->onChange(reported);
    QCOMPARE(screen->displayScale(), kept);
    // The zoom rules use the scale kept.
    ImageEditPreviewCard* card = screen->previewCard();
    // In the 2.0005 row the scale kept is 2.0, so the card must fit the picture as for 2.0. This
    // fails if the screen and the card hold different scales.
    QCOMPARE(card->fitScale(),
        ImageEditPreviewCard::imageFitZoomScale(screen->imageOnlyPreview(), card->viewport(), kept));
}

void TestImageEditWorkspaceView::everyControlHasAName_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::addColumn<ImageEditWorkspaceTab>("tab");
    QTest::newRow("panel, basics") << false << ImageEditWorkspaceTab::basics;
    QTest::newRow("panel, black and white") << false << ImageEditWorkspaceTab::blackAndWhite;
    QTest::newRow("large window, basics") << true << ImageEditWorkspaceTab::basics;
}

void TestImageEditWorkspaceView::everyControlHasAName()
{
    QFETCH(bool, expanded);
    QFETCH(ImageEditWorkspaceTab, tab);

    auto screen = makeScreen(1100, expanded);
    screen->setImageOnlyPreview(picture({400, 300}));
    screen->setSelectedTab(tab);
    // A new tab's rows are shown on the next turn of the event loop.
    QCoreApplication::processEvents();
    QStringList unnamed;
    // Counts the controls examined, so that a screen showing none of them cannot pass merely
    // because no nameless one was found.
    int checked = 0;
    const QList<QWidget*> controls = screen->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        // Anything that takes the focus counts as a control, besides buttons and sliders, so
        // custom widgets are covered without being listed by type.
        const bool interactive = qobject_cast<QAbstractButton*>(control)
            || qobject_cast<QAbstractSlider*>(control) || control->focusPolicy() != Qt::NoFocus;
        // isVisibleTo() leaves out controls hidden within the screen, such as the rows of another
        // tab. Scroll areas are skipped because they accept focus but are only containers.
        if (!interactive || !control->isVisibleTo(screen.get()) || qobject_cast<QScrollArea*>(control))
            continue;
        ++checked;
        // A name made of blanks counts as none. Class names are collected rather than failing at
        // the first, so one run reports every nameless control.
        if (control->accessibleName().trimmed().isEmpty())
            unnamed.append(QString::fromLatin1(control->metaObject()->className()));
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    // The toolbar's seven, the zoom bar's four, the header's and the panel's sliders at the least.
    QVERIFY(checked > 20);
}

void TestImageEditWorkspaceView::theTextsFollowTheLanguage()
{
    auto screen = makeScreen(800, false);
    screen->setImageName(QStringLiteral("<b>IMG_0042</b>.jpg"));
    ImageEditWorkspaceToolbar* bar = screen->toolbar();
    QCOMPARE(bar->copyButton()->text(), QStringLiteral("Copy"));
    QCOMPARE(bar->cancelButton()->text(), L10n::t(L10nKey::cancelAction));
    // A file name is shown as it is, never as markup.
    QCOMPARE(bar->imageNameLabel()->textFormat(), Qt::PlainText);
    // Compares only the beginning, because a name may be cut short to fit the toolbar.
    QVERIFY(bar->imageNameLabel()->text().startsWith(QStringLiteral("<b>IMG")));

    // The language changes while the screen is open and no setter is called afterwards, so the
    // widgets must renew their texts by themselves.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    // The title block takes the longer title's room once the layout has run.
    QCoreApplication::processEvents();
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Bild bearbeiten"));
    QCOMPARE(bar->copyButton()->text(), QStringLiteral("Kopieren"));
    QCOMPARE(bar->pasteButton()->text(), QStringLiteral("Einfügen"));
    QCOMPARE(bar->doneButton()->text(), QStringLiteral("Fertig"));
    QCOMPARE(bar->largeWindowButton()->toolTip(), QStringLiteral("Als großes Fenster öffnen"));
    QCOMPARE(screen->previewCard()->fitButton()->text(), QStringLiteral("Anpassen"));
    QCOMPARE(screen->previewCard()->compareToggle()->text(), QStringLiteral("Vorher/Nachher"));

    // The large-window tooltip stays English beyond German; the other texts are translated.
    L10n::setManualLanguageCode(QStringLiteral("fr"));
    QCOMPARE(bar->largeWindowButton()->toolTip(), QStringLiteral("Open as large window"));
    QCOMPARE(bar->copyButton()->text(), QStringLiteral("Copier"));
    QCOMPARE(screen->previewCard()->fitButton()->text(), QStringLiteral("Fit"));
    QCOMPARE(screen->previewCard()->pixelPerfectButton()->text(), QStringLiteral("1:1"));
}

void TestImageEditWorkspaceView::aLongNameShrinksThenIsCutShort_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("titleLimit");
    QTest::addColumn<bool>("roomForAll");
    // At 600 points the buttons leave the title less than its limit.
    QTest::newRow("compact") << 600 << 150 << false;
    // A narrow screen limits the title block to 150 points and a wider one to 236. Where there is
    // room for everything the long name must fill the limit exactly; at 600 only the upper bound
    // is checked.
    QTest::newRow("compact, wide enough") << 719 << 150 << true;
    QTest::newRow("panel") << 900 << 236 << true;
}

void TestImageEditWorkspaceView::aLongNameShrinksThenIsCutShort()
{
    QFETCH(int, width);
    QFETCH(int, titleLimit);
    QFETCH(bool, roomForAll);
    auto screen = makeScreen(width, false);
    const QString name
        = QStringLiteral("A holiday photograph with a very long file name indeed, 2026-08-14.jpeg");
    screen->setImageName(name);
    // The name changes how wide the title block wants to be, so the layout has to run before
    // widths are read.
    QCoreApplication::processEvents();
    ImageEditWorkspaceToolbar* bar = screen->toolbar();
    QVERIFY(bar->titleBlock()->width() <= titleLimit);
    if (roomForAll)
        QCOMPARE(bar->titleBlock()->width(), titleLimit);
    QLabel* label = bar->imageNameLabel();
    // U+2026 is the ellipsis, which shows that shrinking the font was not enough and the name was
    // cut as well.
    QVERIFY(label->text().endsWith(QChar(0x2026)));
    // Measures with the label's present font, so the shrunken size counts. The 1 point allows for
    // a fractional text width in a label of whole points.
    QVERIFY(QFontMetricsF(label->font()).horizontalAdvance(label->text()) <= label->width() + 1);
    // A screen reader hears the whole name.
    QCOMPARE(label->accessibleName(), name);

    // A short name fits at full size and the block is no wider than it needs.
    screen->setImageName(QStringLiteral("a.jpg"));
    QCoreApplication::processEvents();
    QCOMPARE(label->text(), QStringLiteral("a.jpg"));
    // The limit is a maximum and not a fixed width. This also shows that a long name leaves no
    // lasting effect on the next one.
    QVERIFY(bar->titleBlock()->width() < titleLimit);
}

void TestImageEditWorkspaceView::inThePanelTheBarCutsNoTextShort_data()
{
    QTest::addColumn<QString>("code");
    // The code is also the row's name, so a failure tells which language does not fit.
    for (const char* code : {"en", "de", "fr", "es", "it", "pt", "nl", "pl", "ja", "zh", "sv", "tr"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

void TestImageEditWorkspaceView::inThePanelTheBarCutsNoTextShort()
{
    QFETCH(QString, code);
    // Set before the screen is built, so its first layout already measures this language's texts.
    // At 604 points the screen is narrow and pads by 8, which leaves the toolbar 604 - 2 * 8 =
    // 588.
    L10n::setManualLanguageCode(code);
    // As the panel shows it: 620 points less the 8 the screen keeps from each edge.
    auto screen = makeScreen(604, false);
    screen->setImageName(QStringLiteral("IMG_0042.jpg"));
    QCoreApplication::processEvents();
    ImageEditWorkspaceToolbar* bar = screen->toolbar();
    QLabel* title = bar->titleLabel();
    // An ellipsis at the end means the title was cut; the width check after it finds a title that
    // is clipped without one.
    QVERIFY2(!title->text().endsWith(QChar(0x2026)), qPrintable(title->text()));
    QVERIFY(QFontMetricsF(title->font()).horizontalAdvance(title->text()) <= title->width() + 1);
    for (EditorLabelButton* button :
        {bar->copyButton(), bar->pasteButton(), bar->cancelButton(), bar->doneButton()})
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    // The row is held to its minimum hint and not its preferred one: it may be squeezed, as long
    // as the caption inside still fits.
    QVERIFY(bar->frameSwitchRow()->width() >= bar->frameSwitchRow()->minimumSizeHint().width());
    QLabel* caption = bar->frameSwitchRow()->findChild<QLabel*>();
    // Ends the test here if the row has no label, before the pointer is used.
    QVERIFY(caption);
    QVERIFY2(QFontMetricsF(caption->font()).horizontalAdvance(caption->text()) <= caption->width() + 0.5,
        qPrintable(caption->text()));
}

QTEST_MAIN(TestImageEditWorkspaceView)
#include "TestImageEditWorkspaceView.moc"
