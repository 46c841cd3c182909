/*
 * The card is driven through its public setters, its buttons and its preset menu, and its answers
 * are read from the signals it emits. An edit travels as a complete settings value, so the tests
 * compare whole values to catch a field that moved by accident. Auto measures a preview picture
 * and sends three such values in a row, each built on the settings the card holds at that moment.
 * Selecting a tab in turn decides which segment is lit and whether the preset menu shows.
 * Animations are off except in the test that steps through the menu's slide.
 */
#include "AdjustmentSliderRow.h"
#include "Animations.h"
#include "AutoExposure.h"
#include "EditorLabelButton.h"
#include "EditorSegmentedToggle.h"
#include "ImageEditControlsCard.h"
#include "ImageEditControlsView.h"
#include "ImageEditWorkspaceView.h"
#include "L10n.h"
#include "RunningAnimation.h"
#include "TestDefaults.h"
#include "Theme.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// One flat colour makes the median equal to the level, so the level alone decides what the
// exposure analysis sees.
QImage grey(int level, QSize size = QSize(200, 150))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(level, level, level));
    return image;
}

// Adjustments with every field away from neutral, so a field that should stay shows if it moved.
ImageEditSettings everythingSet()
{
    ImageEditSettings settings;
    settings.temperature = 12;
    settings.tint = -7;
    settings.exposure = 0.4;
    settings.contrast = 9;
    settings.highlights = -20;
    settings.shadows = 15;
    settings.saturation = 30;
    settings.clarity = 11;
    settings.vignette = -25;
    settings.blackAndWhiteEnabled = true;
    settings.blackAndWhitePreset = ImageEditBlackAndWhitePreset::matte;
    settings.channelMixRed = 5;
    settings.channelMixYellow = 6;
    settings.channelMixGreen = 7;
    settings.channelMixBlue = 8;
    settings.toneCurvePoints = {{0, 0.1}, {0.5, 0.55}, {1, 0.9}};
    return settings;
}

// At least one signal must have been recorded, since last() may not be called on an empty list.
ImageEditSettings lastWritten(const QSignalSpy& spy)
{
    return spy.last().at(0).value<ImageEditSettings>();
}

} // namespace

// The controls card: Auto's three writes and the picture it measures, the tab switch with the
// curve's tab, the black-and-white preset menu in both layouts, and the header's widths.
class TestImageEditControlsCard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void autoWithoutAPictureChangesNothing_data();
    void autoWithoutAPictureChangesNothing();
    void autoWritesThreeValuesAndNothingElse();
    void autoBuildsOnItsOwnWritesWhenTheOwnerAnswersAtOnce();
    void autoPrefersTheBeforePictureAndRepeatsItself();
    void autoFromTheExposureRowButton();
    void theCurveTabShowsTheBasicsSegment_data();
    void theCurveTabShowsTheBasicsSegment();
    void choosingASegmentWritesTheTab();
    void thePresetMenuOnlyOnTheBlackAndWhiteTab_data();
    void thePresetMenuOnlyOnTheBlackAndWhiteTab();
    void embeddedThePresetMenuSlidesInAndOut();
    void aPresetKeepsEveryOtherField();
    void theTabSwitchWidth();

private:
    std::unique_ptr<ImageEditControlsCard> makeCard(bool expanded);

    TestDefaults m_defaults;
};

void TestImageEditControlsCard::initTestCase()
{
    // Without animations a tab change shows or hides the preset menu at once, so the tests can
    // check visibility straight after it.
    Animations::setEnabled(false);
    // The signal carries the settings type, which the meta-type system has to know before
    // QSignalSpy can store the argument.
    qRegisterMetaType<ImageEditSettings>();
}

void TestImageEditControlsCard::init()
{
    // The editor is built on its own here, as it looks in a dark appearance.
    Theme::current().setScheme(ColorScheme::dark);
    // A fixed language keeps texts and text widths independent of the machine's locale; cleanup()
    // takes the choice back with nullopt.
    L10n::setManualLanguageCode(QStringLiteral("en"));
}

void TestImageEditControlsCard::cleanup()
{
    Theme::current().setScheme(ColorScheme::light);
    L10n::setManualLanguageCode(std::nullopt);
}

std::unique_ptr<ImageEditControlsCard> TestImageEditControlsCard::makeCard(bool expanded)
{
    auto card = std::make_unique<ImageEditControlsCard>();
    // One flag feeds both configuration arguments, so only the two matching combinations are
    // covered here.
    card->setConfiguration(expanded, expanded);
    card->resize(expanded ? 390 : 700, 700);
    // The card has to be shown because isVisible() is false for a child as long as its window is
    // hidden.
    card->show();
    return card;
}

void TestImageEditControlsCard::autoWithoutAPictureChangesNothing_data()
{
    QTest::addColumn<QImage>("imageOnly");
    QTest::addColumn<QImage>("before");
    QTest::newRow("no picture at all") << QImage() << QImage();
    // A median of black the analysis turns down.
    QTest::newRow("too dark to measure") << grey(0) << QImage();
    // The mid-grey picture could be measured, but the before picture takes precedence. A black one
    // ends the attempt; there is no fallback to the other picture.
    QTest::newRow("a black before picture") << grey(128) << grey(0);
}

void TestImageEditControlsCard::autoWithoutAPictureChangesNothing()
{
    QFETCH(QImage, imageOnly);
    QFETCH(QImage, before);
    auto card = makeCard(false);
    card->setSettings(everythingSet());
    card->setImageOnlyPreview(imageOnly);
    card->setBeforeImageOnlyPreview(before);
    QSignalSpy written(card.get(), &ImageEditControlsCard::settingsWritten);
    card->runAutoExposure();
    // The count also catches a write that repeats the same values, which comparing the settings
    // afterwards would miss.
    QCOMPARE(written.size(), 0);
    QCOMPARE(card->settings(), everythingSet());
}

void TestImageEditControlsCard::autoWritesThreeValuesAndNothingElse()
{
    // An owner that never writes back: each write still builds on the one before.
    auto card = makeCard(false);
    card->setSettings(everythingSet());
    card->setImageOnlyPreview(grey(60));
    QSignalSpy written(card.get(), &ImageEditControlsCard::settingsWritten);
    card->runAutoExposure();

    // The test runs the same analysis to get its expected values. The result is an optional and is
    // dereferenced unchecked, so the grey level has to be one the analysis accepts.
    const AutoToneResult proposal = *AutoExposure::analyze(grey(60));
    QCOMPARE(written.size(), 3);
    // The expectation grows step by step in the order exposure, shadows, highlights, so the second
    // write must contain the first, and the third must contain both. The fields that Auto leaves
    // alone keep their values from everythingSet().
    ImageEditSettings expected = everythingSet();
    expected.exposure = proposal.exposure;
    QCOMPARE(written.at(0).at(0).value<ImageEditSettings>(), expected);
    expected.shadows = proposal.shadows;
    QCOMPARE(written.at(1).at(0).value<ImageEditSettings>(), expected);
    expected.highlights = proposal.highlights;
    QCOMPARE(lastWritten(written), expected);
    QCOMPARE(card->settings(), expected);
}

void TestImageEditControlsCard::autoBuildsOnItsOwnWritesWhenTheOwnerAnswersAtOnce()
{
    // The owner writes each value back at once, clamped and with a field of its own changed: the
    // next write starts from what the owner gave.
    ImageEditWorkspaceView screen;
    screen.resize(800, 1000);
    screen.show();
    screen.setSettings(ImageEditSettings::neutral());
    screen.setImageOnlyPreview(grey(60));
    int answers = 0;
    // Sender and receiver live in one thread, so this handler runs inside the emission and sets
    // the new settings between two of Auto's writes.
    connect(&screen, &ImageEditWorkspaceView::settingsWritten, &screen, [&](const ImageEditSettings& s) {
        ImageEditSettings answer = s.clamped();
        // The counter marks the answers: tint is 1, 2 and then 3. Each write replaces the complete
        // settings, so a final value of 3 together with all three proposals shows that none of the
        // answers got lost.
        answer.tint = ++answers;
        screen.setSettings(answer);
    });
    screen.controlsCard()->runAutoExposure();
    const AutoToneResult proposal = *AutoExposure::analyze(grey(60));
    QCOMPARE(answers, 3);
    QCOMPARE(screen.settings().exposure, proposal.exposure);
    QCOMPARE(screen.settings().shadows, proposal.shadows);
    QCOMPARE(screen.settings().highlights, proposal.highlights);
    QCOMPARE(screen.settings().tint, 3.0);
}

void TestImageEditControlsCard::autoPrefersTheBeforePictureAndRepeatsItself()
{
    auto card = makeCard(false);
    card->setImageOnlyPreview(grey(200));
    card->setBeforeImageOnlyPreview(grey(60));
    card->runAutoExposure();
    const ImageEditSettings first = card->settings();
    QCOMPARE(first.exposure, AutoExposure::analyze(grey(60))->exposure);
    // This guards the check before it: if both greys gave the same exposure, a match would not
    // show which picture was measured.
    QVERIFY(first.exposure != AutoExposure::analyze(grey(200))->exposure);

    QSignalSpy written(card.get(), &ImageEditControlsCard::settingsWritten);
    // A second run writes again but arrives at the same values. The measurement depends on the
    // before picture, not on the adjustments already made, so pressing Auto repeatedly does not
    // add up.
    card->runAutoExposure();
    QCOMPARE(card->settings(), first);
    QCOMPARE(lastWritten(written), first);
}

void TestImageEditControlsCard::autoFromTheExposureRowButton()
{
    auto card = makeCard(true);
    card->setImageOnlyPreview(grey(60));
    // Rows are looked up by a pointer to the settings member they edit.
    AdjustmentSliderRow* exposure = card->controlsView()->row(&ImageEditSettings::exposure);
    QVERIFY(exposure);
    QAbstractButton* autoButton = exposure->autoButton();
    QVERIFY(autoButton && autoButton->isVisible());
    QSignalSpy written(card.get(), &ImageEditControlsCard::settingsWritten);
    QTest::mouseClick(autoButton, Qt::LeftButton);
    // The click gives the same three writes as a direct call of runAutoExposure(), so the button
    // is wired to it through the card and not just to a signal.
    QCOMPARE(written.size(), 3);
    QCOMPARE(card->settings().exposure, AutoExposure::analyze(grey(60))->exposure);
}

void TestImageEditControlsCard::theCurveTabShowsTheBasicsSegment_data()
{
    QTest::addColumn<ImageEditWorkspaceTab>("tab");
    QTest::addColumn<ImageEditWorkspaceTab>("segment");
    QTest::newRow("basics") << ImageEditWorkspaceTab::basics << ImageEditWorkspaceTab::basics;
    QTest::newRow("black and white") << ImageEditWorkspaceTab::blackAndWhite
                                     << ImageEditWorkspaceTab::blackAndWhite;
    // The picker has no state of its own for the curve: it lights basics while selectedTab() goes
    // on reporting toneCurve. Code that needs the real tab must therefore ask the card and not the
    // picker.
    QTest::newRow("tone curve") << ImageEditWorkspaceTab::toneCurve << ImageEditWorkspaceTab::basics;
}

void TestImageEditControlsCard::theCurveTabShowsTheBasicsSegment()
{
    QFETCH(ImageEditWorkspaceTab, tab);
    QFETCH(ImageEditWorkspaceTab, segment);
    auto card = makeCard(false);
    // Starting from black and white makes the basics and curve cases real changes, so a picker
    // that ignored the setter would fail.
    card->setSelectedTab(ImageEditWorkspaceTab::blackAndWhite);
    card->setSelectedTab(tab);
    QCOMPARE(card->tabPicker()->selection().value<ImageEditWorkspaceTab>(), segment);
    QCOMPARE(card->selectedTab(), tab);
}

void TestImageEditControlsCard::choosingASegmentWritesTheTab()
{
    auto card = makeCard(false);
    QSignalSpy tabs(card.get(), &ImageEditControlsCard::selectedTabWritten);
    EditorSegmentedToggle* picker = card->tabPicker();
    // Three quarters of the width falls in the right-hand segment, for example x = 157 in a picker
    // 210 wide. childAt() may return null or another kind of widget, and the cast turns both into
    // null for the check that follows.
    auto* segment
        = qobject_cast<QAbstractButton*>(picker->childAt(picker->width() * 3 / 4, picker->height() / 2));
    QVERIFY(segment);
    QTest::mouseClick(segment, Qt::LeftButton);
    QCOMPARE(tabs.size(), 1);
    QCOMPARE(tabs.last().at(0).value<ImageEditWorkspaceTab>(), ImageEditWorkspaceTab::blackAndWhite);
    // The click has to change the card itself as well as emit the signal; nobody writes the tab
    // back here.
    QVERIFY(card->blackAndWhitePresetPicker()->isVisible());
}

void TestImageEditControlsCard::thePresetMenuOnlyOnTheBlackAndWhiteTab_data()
{
    QTest::addColumn<bool>("expanded");
    QTest::newRow("embedded") << false;
    QTest::newRow("large window") << true;
}

void TestImageEditControlsCard::thePresetMenuOnlyOnTheBlackAndWhiteTab()
{
    QFETCH(bool, expanded);
    auto card = makeCard(expanded);
    QVERIFY(!card->blackAndWhitePresetPicker()->isVisible());
    card->setSelectedTab(ImageEditWorkspaceTab::blackAndWhite);
    QVERIFY(card->blackAndWhitePresetPicker()->isVisible());
    // It stays inside the card's header, after the tab switch.
    QVERIFY(
        card->blackAndWhitePresetPicker()->geometry().left() >= card->tabPicker()->geometry().right() - 1);
    // The menu must go on both ways out of black and white, to the curve and to basics, so the tab
    // is entered twice.
    card->setSelectedTab(ImageEditWorkspaceTab::toneCurve);
    QVERIFY(!card->blackAndWhitePresetPicker()->isVisible());
    card->setSelectedTab(ImageEditWorkspaceTab::blackAndWhite);
    card->setSelectedTab(ImageEditWorkspaceTab::basics);
    QVERIFY(!card->blackAndWhitePresetPicker()->isVisible());
}

void TestImageEditControlsCard::embeddedThePresetMenuSlidesInAndOut()
{
    // Animations were switched off for the whole class; this object turns them on while the test
    // runs.
    const AnimationsOn animations;
    auto card = makeCard(false);
    EditorLabelButton* picker = card->blackAndWhitePresetPicker();

    card->setSelectedTab(ImageEditWorkspaceTab::blackAndWhite);
    QVERIFY(picker->isVisible());
    // The guarded pointer becomes null if the animation is deleted once it has ended, so it can't
    // dangle.
    QPointer<QPropertyAnimation> coming = runningAnimation(picker, "reveal");
    QVERIFY(coming);
    QCOMPARE(coming->duration(), 180);
    QCOMPARE(coming->endValue().toDouble(), 1.0);
    // Setting the time by hand makes the test independent of the real clock: 0 is the start, 90
    // the middle and 180 the end of the slide.
    coming->setCurrentTime(0);
    QCOMPARE(picker->reveal(), 0.0);
    coming->setCurrentTime(90);
    QVERIFY(picker->reveal() > 0 && picker->reveal() < 1);
    coming->setCurrentTime(180);
    QCOMPARE(picker->reveal(), 1.0);

    card->setSelectedTab(ImageEditWorkspaceTab::basics);
    QPointer<QPropertyAnimation> going = runningAnimation(picker, "reveal");
    QVERIFY(going);
    QCOMPARE(going->duration(), 180);
    QCOMPARE(going->endValue().toDouble(), 0.0);
    going->setCurrentTime(90);
    // On the way out the menu has to stay visible until the last step. Hiding it as soon as the
    // tab changes would cut the slide off.
    QVERIFY(picker->isVisible());
    QVERIFY(picker->reveal() > 0 && picker->reveal() < 1);
    going->setCurrentTime(180);
    QVERIFY(!picker->isVisible());
}

void TestImageEditControlsCard::aPresetKeepsEveryOtherField()
{
    auto card = makeCard(false);
    ImageEditSettings start = everythingSet();
    start.blackAndWhiteEnabled = false;
    start.blackAndWhitePreset = ImageEditBlackAndWhitePreset::neutral;
    card->setSettings(start);
    card->setSelectedTab(ImageEditWorkspaceTab::blackAndWhite);
    QCOMPARE(card->blackAndWhitePresetPicker()->text(), L10n::t(L10nKey::blackAndWhiteNeutral));
    QSignalSpy written(card.get(), &ImageEditControlsCard::settingsWritten);

    const QList<QAction*> items = card->blackAndWhitePresetMenu()->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(1)->text(), L10n::t(L10nKey::blackAndWhiteHighContrast));
    // The comparison value is taken after the tab change, because selecting a tab can itself
    // change the black-and-white flag. Comparing with the starting value would blame the preset
    // for that.
    const ImageEditSettings before = card->settings();
    // Triggering the action runs the choice without opening the menu, which would otherwise block
    // in its own event loop or need a popup on screen.
    items.at(1)->trigger();
    ImageEditSettings expected = before;
    expected.blackAndWhitePreset = ImageEditBlackAndWhitePreset::highContrast;
    QCOMPARE(lastWritten(written), expected);
    QCOMPARE(card->blackAndWhitePresetPicker()->text(), L10n::t(L10nKey::blackAndWhiteHighContrast));
    items.at(2)->trigger();
    // The second choice replaces the first, while the flag and the curve come through both writes
    // unchanged.
    QCOMPARE(lastWritten(written).blackAndWhitePreset, ImageEditBlackAndWhitePreset::matte);
    QCOMPARE(lastWritten(written).blackAndWhiteEnabled, before.blackAndWhiteEnabled);
    QCOMPARE(lastWritten(written).toneCurvePoints, start.toneCurvePoints);
}

void TestImageEditControlsCard::theTabSwitchWidth()
{
    auto embedded = makeCard(false);
    // The picker sits deeper in the card, so its position is mapped to the card before the centre
    // is compared. With the card 700 wide, the centre may lie between 326 and 374.
    QCOMPARE(embedded->tabPicker()->width(), 210);
    // Centred over the card's header.
    const QRect picker(
        embedded->tabPicker()->mapTo(embedded.get(), QPoint(0, 0)), embedded->tabPicker()->size());
    QVERIFY(std::abs(picker.center().x() - embedded->width() / 2) <= 24);

    auto expanded = makeCard(true);
    QVERIFY(expanded->tabPicker()->width() <= 206);
    QVERIFY(expanded->tabPicker()->width() >= 200);
    // The card grows from 390 to 900, but the picker may not grow with it beyond 206.
    expanded->resize(900, 700);
    QVERIFY(expanded->tabPicker()->width() <= 206);
}

QTEST_MAIN(TestImageEditControlsCard)
#include "TestImageEditControlsCard.moc"
