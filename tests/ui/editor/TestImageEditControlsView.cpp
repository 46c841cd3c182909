/*
 * The panel is tested alone, with no owner that writes settings back, so it has to keep its own
 * copy current from one edit to the next. Each test builds a view for a layout, a tab and starting
 * settings, works its controls and reads the emitted settings. Changing the tab does two things:
 * it selects the rows to build, and while the panel is shown it brings the black-and-white flag
 * into line. Texts are compared word for word, so the language is fixed before each test. The
 * histogram is worked out on a thread pool and needs both the pool and the event loop to finish
 * before it can be read.
 */
#include "AdjustmentSliderRow.h"
#include "Animations.h"
#include "HistogramData.h"
#include "HistogramView.h"
#include "ImageEditControlsView.h"
#include "L10n.h"
#include "PointerEvents.h"
#include "ResettableSlider.h"
#include "ResettableSliderTrack.h"
#include "TestDefaults.h"
#include "Theme.h"
#include "ToneCurveEditorView.h"
#include "ToneCurvePreset.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

// QTest columns store their values as QVariant, so the pointer-to-member type has to be declared
// before it can be one.
Q_DECLARE_METATYPE(SliderDefinition::Field)

namespace {

using S = ImageEditSettings;

// The spy must hold at least one signal; last() has no answer for an empty list.
ImageEditSettings lastWritten(const QSignalSpy& spy)
{
    return spy.last().at(0).value<ImageEditSettings>();
}

QStringList rowTitles(const ImageEditControlsView& view)
{
    QStringList titles;
    for (const AdjustmentSliderRow* row : view.rows())
        titles.append(row->titleLabel()->text());
    return titles;
}

// Moves the row's slider as a hand would, to `value`.
void slideTo(AdjustmentSliderRow* row, double value)
{
    ResettableSliderTrack* track = row->slider()->slider();
    // The value is mapped to its share of the range and then to the nearest whole tick. With a
    // range from -100 to 100, for example, 50 gives 150 / 200 = 0.75, so three quarters of the
    // track's maximum.
    const double fraction = (value - track->minValue()) / (track->maxValue() - track->minValue());
    track->setValue(int(std::lround(fraction * track->maximum())));
}

} // namespace

// The adjustment panel through its controls: which rows each tab and layout shows, what the sliders,
// resets, Auto, the curve and its presets write, the black-and-white flag in step with the tab, and
// the histogram of its picture.
class TestImageEditControlsView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void eachTabAndLayoutShowsItsRows_data();
    void eachTabAndLayoutShowsItsRows();
    void theGridFillsTheLeftColumnWithToneRows();
    void sectionsAreWordedInGermanToo();
    void theBlackAndWhiteFlagFollowsTheTab_data();
    void theBlackAndWhiteFlagFollowsTheTab();
    void switchingTabsWhileShownSetsTheFlag();
    void sliderInputIsRoundedToTheRowsStep_data();
    void sliderInputIsRoundedToTheRowsStep();
    void theValueTextAndDotFollowTheDefault();
    void doubleClicksWriteTheDefaultExactly();
    void autoSitsOnTheExposureRowInEveryLanguage_data();
    void autoSitsOnTheExposureRowInEveryLanguage();
    void curvePresetsAndReset();
    void draggingTheCurveWritesThePoints();
    void theHistogramFollowsThePreviewPicture();

private:
    std::unique_ptr<ImageEditControlsView> makeView(bool singleColumn, ImageEditWorkspaceTab tab,
        const ImageEditSettings& settings = ImageEditSettings::neutral());

    TestDefaults m_defaults;
};

void TestImageEditControlsView::initTestCase()
{
    Animations::setEnabled(false);
    qRegisterMetaType<ImageEditSettings>();
}

void TestImageEditControlsView::init()
{
    // The editor is built on its own here, as it looks in a dark appearance.
    Theme::current().setScheme(ColorScheme::dark);
    L10n::setManualLanguageCode(QStringLiteral("en"));
}

void TestImageEditControlsView::cleanup()
{
    Theme::current().setScheme(ColorScheme::light);
    L10n::setManualLanguageCode(std::nullopt);
}

std::unique_ptr<ImageEditControlsView> TestImageEditControlsView::makeView(
    bool singleColumn, ImageEditWorkspaceTab tab, const ImageEditSettings& settings)
{
    // The view is returned hidden, which matters: it puts the black-and-white flag right when
    // shown. Tests that look at that write, at positions or at visibility call show() themselves.
    auto view = std::make_unique<ImageEditControlsView>(singleColumn);
    view->setSettings(settings);
    view->setSelectedTab(tab);
    view->resize(singleColumn ? 300 : 420, 900);
    return view;
}

void TestImageEditControlsView::eachTabAndLayoutShowsItsRows_data()
{
    QTest::addColumn<ImageEditWorkspaceTab>("tab");
    QTest::addColumn<bool>("singleColumn");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("sections");
    using T = ImageEditWorkspaceTab;
    const QStringList basicsColumn {"Exposure", "Shadows", "Highlights", "Contrast", "Temperature", "Tint",
        "Clarity", "Saturation", "Vignette"};
    const QStringList basicsSections {"Histogram", "Tone", "Color & Presence", "Finish", "Curve"};
    QTest::newRow("basics, one column") << T::basics << true << basicsColumn << basicsSections;
    QTest::newRow("the tone-curve tab shows the basics")
        << T::toneCurve << true << basicsColumn << basicsSections;
    // The grid is read row by row, so left and right alternate: the left column holds Exposure,
    // Shadows, Highlights, Contrast and Vignette, the right one Temperature, Tint, Clarity and
    // Saturation. Section headings other than the histogram's are dropped.
    QTest::newRow("basics, two columns") << T::basics << false
                                         << QStringList {"Exposure", "Temperature", "Shadows", "Tint",
                                                "Highlights", "Clarity", "Contrast", "Saturation", "Vignette"}
                                         << QStringList {"Histogram"};
    // Temperature, Tint and Saturation leave the list and four channel rows join at the end.
    QTest::newRow("black and white, one column")
        << T::blackAndWhite << true
        << QStringList {"Exposure", "Shadows", "Highlights", "Contrast", "Clarity", "Vignette", "Red",
               "Yellow", "Green", "Blue"}
        << QStringList {"Histogram", "Tone", "Channel Mixer", "Curve"};
    // The pairs are Exposure and Red, Shadows and Yellow, Highlights and Green, Contrast and Blue,
    // then Clarity and Vignette, so the last two share a line.
    QTest::newRow("black and white, two columns")
        << T::blackAndWhite << false
        << QStringList {"Exposure", "Red", "Shadows", "Yellow", "Highlights", "Green", "Contrast", "Blue",
               "Clarity", "Vignette"}
        << QStringList {"Histogram"};
}

void TestImageEditControlsView::eachTabAndLayoutShowsItsRows()
{
    QFETCH(ImageEditWorkspaceTab, tab);
    QFETCH(bool, singleColumn);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, sections);
    auto view = makeView(singleColumn, tab);
    QCOMPARE(rowTitles(*view), rows);
    QCOMPARE(view->sectionTitles(), sections);
    // The tone curve belongs to the one-column layout only.
    QCOMPARE(view->toneCurveEditor() != nullptr, singleColumn);
    // In the two-column layout toneCurveEditor() is null and the list of buttons is empty, so
    // callers have to check before they use either.
    QCOMPARE(view->curvePresetButtons().size(), singleColumn ? 3 : 0);
}

void TestImageEditControlsView::theGridFillsTheLeftColumnWithToneRows()
{
    auto view = makeView(false, ImageEditWorkspaceTab::basics);
    view->show();
    // Positions count only once the window is exposed and the layout has run.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    const QList<AdjustmentSliderRow*> rows = view->rows();
    const int left = rows.at(0)->x();
    const int right = rows.at(1)->x();
    // The right column starts at least 188 pixels after the left one: 180 for the slider row and 8
    // for the gap.
    QVERIFY(right >= left + 180 + 8);
    // Even indices belong to the left and odd ones to the right. Nine rows end at index 8, which
    // leaves the last one on the left with no partner.
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i)->x(), i % 2 ? right : left);
    // Vignette ends alone on the left, under Contrast.
    QCOMPARE(rows.last()->titleLabel()->text(), QStringLiteral("Vignette"));
    // Index 6 is Contrast, the previous row in the left column.
    QVERIFY(rows.last()->y() > rows.at(6)->y());
}

void TestImageEditControlsView::sectionsAreWordedInGermanToo()
{
    // The language is set before the view is built here, while the Italian case further down
    // changes it under an existing view. Both ways have to give the right words.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    auto view = makeView(true, ImageEditWorkspaceTab::basics);
    QCOMPARE(view->sectionTitles(),
        (QStringList {"Histogramm", "Tonwerte", "Farbe & Struktur", "Finish", "Kurve"}));
    QCOMPARE(view->row(&S::tint)->titleLabel()->text(), QStringLiteral("Tönung"));
    // A language change re-words the shown panel; the ten other languages read English.
    L10n::setManualLanguageCode(QStringLiteral("it"));
    QCOMPARE(view->sectionTitles().at(2), QStringLiteral("Color & Presence"));
    // The row is looked up afresh after the change, so the check also holds if the panel builds
    // new rows for the new language.
    QCOMPARE(view->row(&S::tint)->titleLabel()->text(), QStringLiteral("Tint"));
}

void TestImageEditControlsView::theBlackAndWhiteFlagFollowsTheTab_data()
{
    QTest::addColumn<ImageEditWorkspaceTab>("tab");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("writes");
    using T = ImageEditWorkspaceTab;
    QTest::newRow("basics over black and white switches it off") << T::basics << true << 1;
    QTest::newRow("the tone-curve tab switches it off") << T::toneCurve << true << 1;
    QTest::newRow("the black-and-white tab switches it on") << T::blackAndWhite << false << 1;
    // When flag and tab agree nothing may be written, or merely opening the panel would count as
    // an edit.
    QTest::newRow("black and white already on writes nothing") << T::blackAndWhite << true << 0;
    QTest::newRow("basics already off writes nothing") << T::basics << false << 0;
}

void TestImageEditControlsView::theBlackAndWhiteFlagFollowsTheTab()
{
    QFETCH(ImageEditWorkspaceTab, tab);
    QFETCH(bool, flag);
    QFETCH(int, writes);
    ImageEditSettings settings;
    settings.blackAndWhiteEnabled = flag;
    // A value other than the default shows whether the flag's write carries the rest of the
    // settings along.
    settings.exposure = 0.4;
    auto view = makeView(true, tab, settings);
    // The spy is attached while the view is still hidden. The tab was chosen before that, so the
    // write counted here is the one that showing the panel causes.
    QSignalSpy written(view.get(), &ImageEditControlsView::settingsEdited);
    view->show();
    QCOMPARE(written.count(), writes);
    if (writes) {
        ImageEditSettings expected = settings;
        expected.blackAndWhiteEnabled = tab == ImageEditWorkspaceTab::blackAndWhite;
        QCOMPARE(lastWritten(written), expected);
    }
}

void TestImageEditControlsView::switchingTabsWhileShownSetsTheFlag()
{
    // The flag and the basics tab agree at the start, so showing the panel leaves nothing to write
    // and the spy counts tab changes only.
    auto view = makeView(false, ImageEditWorkspaceTab::basics);
    view->show();
    QSignalSpy written(view.get(), &ImageEditControlsView::settingsEdited);
    view->setSelectedTab(ImageEditWorkspaceTab::blackAndWhite);
    QCOMPARE(written.count(), 1);
    QVERIFY(lastWritten(written).blackAndWhiteEnabled);
    QVERIFY(view->histogramView()->isBlackAndWhite());
    view->setSelectedTab(ImageEditWorkspaceTab::toneCurve);
    // Nobody hands the first write back to the panel. If it had not kept the raised flag itself,
    // the flag would already look cleared now and this second write would be missing.
    QCOMPARE(written.count(), 2);
    QVERIFY(!lastWritten(written).blackAndWhiteEnabled);
    QVERIFY(!view->histogramView()->isBlackAndWhite());
    QCOMPARE(rowTitles(*view).first(), QStringLiteral("Exposure"));
}

void TestImageEditControlsView::sliderInputIsRoundedToTheRowsStep_data()
{
    QTest::addColumn<SliderDefinition::Field>("field");
    QTest::addColumn<ImageEditWorkspaceTab>("tab");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("stored");
    using T = ImageEditWorkspaceTab;
    // The results fit steps of 0.02 for exposure and 0.25 for contrast: 0.013 is 0.65 of a step
    // and goes up to 0.02, while 0.3 is 1.2 steps and goes down to 0.25. Red at 12.6 goes to the
    // whole number 13.
    QTest::newRow("exposure 0.013") << &S::exposure << T::basics << 0.013 << 0.02;
    QTest::newRow("contrast 0.3") << &S::contrast << T::basics << 0.3 << 0.25;
    QTest::newRow("red 12.6") << &S::channelMixRed << T::blackAndWhite << 12.6 << 13.0;
    // The end of the range must be reachable exactly and not be rounded away from it.
    QTest::newRow("saturation at its end") << &S::saturation << T::basics << 100.0 << 100.0;
}

void TestImageEditControlsView::sliderInputIsRoundedToTheRowsStep()
{
    QFETCH(SliderDefinition::Field, field);
    QFETCH(ImageEditWorkspaceTab, tab);
    QFETCH(double, to);
    QFETCH(double, stored);
    ImageEditSettings settings;
    // The flag is set to fit the tab beforehand, so that it does not differ from the expected
    // settings for a reason other than the slider.
    settings.blackAndWhiteEnabled = tab == ImageEditWorkspaceTab::blackAndWhite;
    auto view = makeView(true, tab, settings);
    QSignalSpy written(view.get(), &ImageEditControlsView::settingsEdited);
    slideTo(view->row(field), to);
    QCOMPARE(written.count(), 1);
    ImageEditSettings expected = settings;
    expected.*field = stored;
    // Rounding to a step can leave a tiny floating-point error, so the edited field is compared
    // with a tolerance. Its real value is then copied into the expectation, which lets all other
    // fields be compared exactly.
    QVERIFY(std::abs(lastWritten(written).*field - stored) < 1e-12);
    expected.*field = lastWritten(written).*field;
    QCOMPARE(lastWritten(written), expected);
    // The row shows what was stored; moving within the same step writes nothing more.
    QCOMPARE(view->row(field)->value(), lastWritten(written).*field);
    // The slider is sent to the rounded value, for example from 0.3 to 0.25 for contrast. That is
    // the value already stored, so the count stays at one.
    slideTo(view->row(field), stored);
    QCOMPARE(written.count(), 1);
}

void TestImageEditControlsView::theValueTextAndDotFollowTheDefault()
{
    ImageEditSettings settings;
    settings.highlights = 12;
    // A value this small reads as 0 in the text and counts as default for the dot as well, so a
    // row that shows 0 never carries a dot.
    settings.exposure = 0.004;
    auto view = makeView(true, ImageEditWorkspaceTab::basics, settings);
    AdjustmentSliderRow* highlights = view->row(&S::highlights);
    AdjustmentSliderRow* exposure = view->row(&S::exposure);
    QCOMPARE(highlights->valueLabel()->text(), QStringLiteral("+12"));
    QVERIFY(highlights->isDefaultDotShown());
    QCOMPARE(exposure->valueLabel()->text(), QStringLiteral("0"));
    QVERIFY(!exposure->isDefaultDotShown());
    // A changed row has a more opaque title than one at its default; the difference lies in the
    // alpha of the text colour.
    const double brightTitle = highlights->titleLabel()->palette().color(QPalette::WindowText).alphaF();
    const double dimTitle = exposure->titleLabel()->palette().color(QPalette::WindowText).alphaF();
    QVERIFY(brightTitle > dimTitle);

    // The two rows swap roles. The row pointers from before are still used, so new settings on the
    // same tab have to update the rows in place.
    settings.highlights = 0.004;
    settings.exposure = 0.5;
    view->setSettings(settings);
    QVERIFY(!highlights->isDefaultDotShown());
    QCOMPARE(highlights->valueLabel()->text(), QStringLiteral("0"));
    QCOMPARE(exposure->valueLabel()->text(), QStringLiteral("+0.50"));
    QVERIFY(exposure->isDefaultDotShown());
    QCOMPARE(highlights->titleLabel()->palette().color(QPalette::WindowText).alphaF(), dimTitle);
}

void TestImageEditControlsView::doubleClicksWriteTheDefaultExactly()
{
    ImageEditSettings settings;
    settings.tint = 12;
    settings.vignette = -30;
    auto view = makeView(true, ImageEditWorkspaceTab::basics, settings);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QSignalSpy written(view.get(), &ImageEditControlsView::settingsEdited);
    // The text and the slider are two ways to reset a row, and both write exactly 0.0 rather than
    // a rounded slider position.
    QLabel* tintText = view->row(&S::tint)->valueLabel();
    doubleClickEventAlone(tintText, tintText->rect().topLeft());
    QCOMPARE(written.count(), 1);
    QCOMPARE(lastWritten(written).tint, 0.0);
    // A reset concerns its own row only: the vignette stays at -30 here, and the tint stays at 0
    // after the vignette's reset.
    QCOMPARE(lastWritten(written).vignette, -30.0);

    ResettableSliderTrack* vignette = view->row(&S::vignette)->slider()->slider();
    doubleClickEventAlone(vignette, vignette->rect().center());
    QCOMPARE(written.count(), 2);
    QCOMPARE(lastWritten(written).vignette, 0.0);
    QCOMPARE(lastWritten(written).tint, 0.0);
}

void TestImageEditControlsView::autoSitsOnTheExposureRowInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<ImageEditWorkspaceTab>("tab");
    QTest::addColumn<bool>("singleColumn");
    // Rows come from the list of supported languages, two for each, so a language that joins the
    // list is covered without a change here.
    for (const QString& language : L10n::supportedLanguageCodes()) {
        QTest::addRow("%s, basics", qPrintable(language))
            << language << ImageEditWorkspaceTab::basics << true;
        QTest::addRow("%s, black and white in two columns", qPrintable(language))
            << language << ImageEditWorkspaceTab::blackAndWhite << false;
    }
}

void TestImageEditControlsView::autoSitsOnTheExposureRowInEveryLanguage()
{
    QFETCH(QString, language);
    QFETCH(ImageEditWorkspaceTab, tab);
    QFETCH(bool, singleColumn);
    L10n::setManualLanguageCode(language);
    auto view = makeView(singleColumn, tab);
    // Auto is off until it is switched on, and then exactly one row gets the button. A row without
    // it returns null.
    for (const AdjustmentSliderRow* row : view->rows())
        QVERIFY(!row->autoButton());

    view->setAutoExposureAvailable(true);
    for (const AdjustmentSliderRow* row : view->rows())
        QCOMPARE(row->autoButton() != nullptr, row->field() == &S::exposure);
    QAbstractButton* autoButton = view->row(&S::exposure)->autoButton();
    QCOMPARE(autoButton->text(), QStringLiteral("Auto"));
    QSignalSpy asked(view.get(), &ImageEditControlsView::autoExposureRequested);
    autoButton->click();
    QCOMPARE(asked.count(), 1);

    // The other tab is built anew with it, too.
    view->setSelectedTab(tab == ImageEditWorkspaceTab::basics ? ImageEditWorkspaceTab::blackAndWhite
                                                              : ImageEditWorkspaceTab::basics);
    QVERIFY(view->row(&S::exposure)->autoButton());
    view->setAutoExposureAvailable(false);
    QVERIFY(!view->row(&S::exposure)->autoButton());
}

void TestImageEditControlsView::curvePresetsAndReset()
{
    auto view = makeView(true, ImageEditWorkspaceTab::basics);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QSignalSpy written(view.get(), &ImageEditControlsView::settingsEdited);
    const QList<QAbstractButton*> presets = view->curvePresetButtons();
    QCOMPARE(presets.size(), 3);
    // All checked buttons are collected instead of the first, so two highlighted at once would
    // fail the comparison.
    const auto activePresets = [&presets] {
        QStringList active;
        for (const QAbstractButton* preset : presets) {
            if (preset->isChecked())
                active.append(preset->text());
        }
        return active;
    };
    // isHidden() tells whether the button itself was hidden; it doesn't depend on whether its
    // parents are on screen.
    QVERIFY(view->curveResetButton()->isHidden());
    QVERIFY(activePresets().isEmpty());

    presets.at(2)->click();
    QCOMPARE(presets.at(2)->text(), QStringLiteral("Matte"));
    // The button at index 2 belongs to the preset at index 2, and its points have to arrive both
    // in the emitted settings and in the curve editor.
    QCOMPARE(lastWritten(written).toneCurvePoints, ToneCurvePreset::all().at(2).points);
    QCOMPARE(view->toneCurveEditor()->points(), ToneCurvePreset::all().at(2).points);
    QCOMPARE(activePresets(), QStringList {"Matte"});
    QVERIFY(!view->curveResetButton()->isHidden());

    // Any point moved ends the preset's highlight.
    ImageEditSettings moved = view->settings();
    moved.toneCurvePoints[2].y = 0.55;
    view->setSettings(moved);
    QVERIFY(activePresets().isEmpty());

    view->curveResetButton()->click();
    // The reset writes the neutral points and, with the curve back at its default, hides its own
    // button.
    QCOMPARE(lastWritten(written).toneCurvePoints, ToneCurvePoint::neutralPoints());
    QVERIFY(view->curveResetButton()->isHidden());
    QCOMPARE(view->curveResetButton()->toolTip(), QStringLiteral("Reset Curve"));
}

void TestImageEditControlsView::draggingTheCurveWritesThePoints()
{
    auto view = makeView(true, ImageEditWorkspaceTab::basics);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QSignalSpy written(view.get(), &ImageEditControlsView::settingsEdited);
    ToneCurveEditorView* curve = view->toneCurveEditor();
    // The later numbers rest on this height: y = 70 is the middle, or 0.5, and y = 14 is 1 - 14 /
    // 140 = 0.9.
    QCOMPARE(curve->height(), 140);
    const QPoint middle(curve->width() / 2, 70);
    // The press in the middle takes hold of the point at index 2, the centre of the neutral curve.
    QTest::mousePress(curve, Qt::LeftButton, {}, middle);
    // The move is built by hand so that it carries the held left button. The first button argument
    // names the one that changed, and a move changes none.
    QMouseEvent move(QEvent::MouseMove, QPointF(middle.x(), 14), curve->mapToGlobal(QPointF(middle.x(), 14)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(curve, &move);
    // One write for press and move together: taking hold of the point where it lies changes
    // nothing yet.
    QCOMPARE(written.count(), 1);
    QVERIFY(std::abs(lastWritten(written).toneCurvePoints.at(2).y - 0.9) < 1e-9);
    QVERIFY(!view->curveResetButton()->isHidden());
    // The release ends the drag, so the view isn't destroyed with a mouse button held.
    QTest::mouseRelease(curve, Qt::LeftButton, {}, QPoint(middle.x(), 14));
}

void TestImageEditControlsView::theHistogramFollowsThePreviewPicture()
{
    auto view = makeView(false, ImageEditWorkspaceTab::basics);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(10, 20, 30));
    view->setPreviewImage(picture);
    view->show();
    // The order matters: the worker has to be done before its result can be waiting in the event
    // queue, and only sending the posted events brings it to the view.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(view->histogramView()->rBins().size(), 256);
    // All 1200 pixels have the same colour, so each channel has one filled bin: 10 for red and 30
    // for blue. The tallest bin is scaled to 1.
    QCOMPARE(view->histogramView()->rBins().at(10), 1.0f);
    QCOMPARE(view->histogramView()->bBins().at(30), 1.0f);

    // A null picture empties the bins at once; no waiting for the pool is needed on this path.
    view->setPreviewImage(QImage());
    QVERIFY(view->histogram().rBins().isEmpty());
    QVERIFY(view->histogramView()->rBins().isEmpty());
}

QTEST_MAIN(TestImageEditControlsView)
#include "TestImageEditControlsView.moc"
