/*
 * Shows an OptionsSection on a real model with a photo and a saved preset, works its controls by
 * mouse, keys and slider moves, and reads the outcome from the settings, the settings file, the
 * preview revision and the widgets' geometry. A test first puts the settings it needs in place,
 * then calls makeSection() and acts; changes made to the settings afterwards reach the section
 * without rebuilding it. One PanelState serves all tests of the class, so init() clears what an
 * earlier one may have left in it.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "ArrowStepNumberField.h"
#include "CornerPercentSlider.h"
#include "L10n.h"
#include "LivePreview.h"
#include "LogBevelSlider.h"
#include "LookRenderChecks.h"
#include "LookToggleChip.h"
#include "ModelTestFixture.h"
#include "OptionsCard.h"
#include "OptionsSection.h"
#include "PanelColors.h"
#include "PanelState.h"
#include "PresetStore.h"
#include "ShadowCard.h"
#include "ShadowCompactToggle.h"

#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <memory>

// The corners row: which controls each corner style shows and at what size, the toggles' exclusivity
// and height hold, the value the slider and field share, the compact row's places and the stacking
// while a dropdown is open. Every edit is checked for the render it asks for and what it stores.
class TestOptionsSection : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Animations::setEnabled(false); }
    void cleanupTestCase() { Animations::setEnabled(true); }
    void init();
    void cleanup();

    void cornerGroupFollowsTheStyle_data();
    void cornerGroupFollowsTheStyle();
    void cornerStylesExcludeEachOther();
    void cornerTogglesHoldTheHeightAndRender_data();
    void cornerTogglesHoldTheHeightAndRender();
    void outerStraightComesBackWithItsOldValue();
    void sharedValueEditsTheActiveStyle_data();
    void sharedValueEditsTheActiveStyle();
    void fieldStepsInWholeNumbersWithinRange_data();
    void fieldStepsInWholeNumbersWithinRange();
    void bevelSliderNeverWritesBelowItsMinimum();
    void compactControlsTakeTheirPlaces();
    void openDropdownLiesOverTheShadowCard();
    void followsTheAppearance();

private:
    std::unique_ptr<OptionsSection> makeSection();
    // The one full-quality render after the debounce, and the preset bar left to its own watch.

    PanelState m_panel;
    // What the section asked for through the shadow hook, in order. The hook only records, so the
    // shadow setting itself stays as the test left it.
    QList<bool> m_shadowRequests;
};

// Brings every test to the same start: the photo loaded, plain corners, no shadow, no open
// dropdown and no height hold. The photo is given to the preview before the preset is applied, and
// the work this starts is allowed to settle in between.
void TestOptionsSection::init()
{
    setUpModelTest();
    L10n::setManualLanguageCode(QStringLiteral("en"));
    m_photo = photoFixture("photo.jpg", 600, 400);
    makePixelModel();
    m_model->livePreview().setPreviewSourceURL(m_photo);
    settle(1);
    m_model->settings().apply(m_model->presetStore().presets().at(0));
    // Plain corners and no shadow, whatever the first preset holds; the first slot holds this look.
    AppSettings& settings = m_model->settings();
    // These must follow apply(), which would write the preset's own values over them. With both
    // styles off, a single click on a toggle turns its style on, which the toggle tests rely on.
    settings.setRoundedCornersEnabled(false);
    settings.setBeveledCornersEnabled(false);
    settings.setRoundedCornersOuterBorderStraight(false);
    settings.setShadowEnabled(false);
    // Saving the look to slot 0 and making that slot active lets the settings and the active
    // preset agree before a test makes its first edit.
    m_model->presetStore().save(settings.currentPresetSnapshot(), 0);
    m_model->presetStore().setActive(0);
    // Lets the work started above run its course, so a test that notes the preview revision does
    // not count a render from the setup as its own.
    settle(1);
    // Stands for no hold. A toggle that leaves the height alone is checked against exactly this
    // value.
    m_panel.suppressHeightPublishUntil = Clock::distantPast();
    m_panel.closeDropdown(PanelState::Dropdown::format);
    m_panel.closeDropdown(PanelState::Dropdown::blackAndWhite);
    m_shadowRequests.clear();
}

void TestOptionsSection::cleanup()
{
    L10n::setManualLanguageCode(std::nullopt);
    tearDownModelTest();
}

// Hands the section to the caller, who keeps it in a local variable, so it is gone before
// cleanup() takes down the model it was built on. The settings should be in place before the call,
// since the height is taken from the size hint at that moment.
std::unique_ptr<OptionsSection> TestOptionsSection::makeSection()
{
    LookPanelHooks hooks;
    // Stands in for the panel's animated switch, whose own timing the panel's tests cover.
    hooks.toggleShadowEnabledFromUI = [this](bool on) { m_shadowRequests.append(on); };
    auto section = std::make_unique<OptionsSection>(*m_model, m_panel, hooks);
    section->resize(600, section->sizeHint().height());
    section->show();
    return section;
}

// There are two sets of measures: 127, 54 and 30 normally, and 98, 50 and 28 when tight. Only
// rounded corners on two frames are tight, because only there the outer straight toggle joins the
// row. Where no value is shown, the slider and field widths in the row are not checked; the
// divider's height still is.
void TestOptionsSection::cornerGroupFollowsTheStyle_data()
{
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<bool>("beveled");
    QTest::addColumn<bool>("twoFrames");
    QTest::addColumn<bool>("outerStraightShown");
    QTest::addColumn<bool>("valueShown");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<int>("sliderWidth");
    QTest::addColumn<int>("fieldWidth");
    QTest::addColumn<int>("dividerHeight");
    QTest::newRow("no corner style: only two toggles")
        << false << false << false << false << false << false << 127 << 54 << 30;
    QTest::newRow("no corner style on two frames stays normal")
        << false << false << true << false << false << false << 127 << 54 << 30;
    QTest::newRow("rounded, one frame")
        << true << false << false << false << true << false << 127 << 54 << 30;
    QTest::newRow("rounded, two frames: tight")
        << true << false << true << true << true << false << 98 << 50 << 28;
    QTest::newRow("beveled, two frames stays normal")
        << false << true << true << false << true << true << 127 << 54 << 30;
}

void TestOptionsSection::cornerGroupFollowsTheStyle()
{
    QFETCH(bool, rounded);
    QFETCH(bool, beveled);
    QFETCH(bool, twoFrames);
    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(twoFrames);
    settings.setRoundedCornersEnabled(rounded);
    settings.setBeveledCornersEnabled(beveled);
    // The two values differ, so the field's text tells which style it reads: 23.4 is shown as 23
    // for rounded corners, and 7 for beveled ones.
    settings.setCornerRadiusPercent(23.4);
    settings.setBevelDepthPercent(7);
    auto section = makeSection();

    QVERIFY(section->roundedToggle()->isVisible());
    QVERIFY(section->beveledToggle()->isVisible());
    QTEST(section->outerStraightToggle()->isVisible(), "outerStraightShown");
    QFETCH(bool, valueShown);
    QCOMPARE(section->cornerField()->isVisible(), valueShown);
    QCOMPARE(section->cornerSlider()->isVisible(), valueShown);
    QTEST(section->divider()->height(), "dividerHeight");
    // The group keeps its controls together at its own spacing; the row's spare room lies after it.
    QWidget* beforeBevel = section->outerStraightToggle()->isVisible() ? section->outerStraightToggle()
                                                                       : section->roundedToggle();
    // QRect::right() is x + width - 1, hence the further 1. A toggle at x 0 with width 40 has its
    // right at 39; a neighbour at x 46 then gives 46 - 39 - 1 = 6 pixels between them.
    QCOMPARE(section->beveledToggle()->x() - beforeBevel->geometry().right() - 1,
        section->measures().cornerGroupSpacing);
    // Without a corner style the slider and field are hidden, so there is no kind, width or text
    // to compare.
    if (!valueShown)
        return;
    QFETCH(bool, logarithmic);
    // Exactly one of the two casts must succeed: the beveled style has a logarithmic slider, the
    // rounded one a percent slider.
    QCOMPARE(qobject_cast<LogBevelSlider*>(section->cornerSlider()) != nullptr, logarithmic);
    QCOMPARE(qobject_cast<CornerPercentSlider*>(section->cornerSlider()) != nullptr, !logarithmic);
    QTEST(section->cornerSlider()->width(), "sliderWidth");
    QTEST(section->cornerField()->width(), "fieldWidth");
    // The field shows the active style's value in whole percents; the hint names the style.
    QCOMPARE(section->cornerField()->text(), rounded ? QStringLiteral("23") : QStringLiteral("7"));
    const QString style = rounded ? QStringLiteral("Rounded corners") : QStringLiteral("Beveled corners");
    QVERIFY(section->cornerField()->toolTip().startsWith(style));
    QCOMPARE(section->cornerSlider()->toolTip(), section->cornerField()->toolTip());
    QCOMPARE(section->cornerField()->accessibleName(), style);
}

// Starts from rounded corners on two frames, the one case with the outer straight toggle. Each
// click is then followed through the settings, the toggles' state and the kind of slider, which is
// replaced as the style changes; the pointer from cornerSlider() is therefore fetched anew each
// time.
void TestOptionsSection::cornerStylesExcludeEachOther()
{
    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(true);
    settings.setRoundedCornersEnabled(true);
    auto section = makeSection();
    QVERIFY(section->outerStraightToggle()->isVisible());

    QTest::mouseClick(section->beveledToggle(), Qt::LeftButton);
    QVERIFY(settings.beveledCornersEnabled());
    QVERIFY(!settings.roundedCornersEnabled());
    QVERIFY(section->beveledToggle()->isOn());
    QVERIFY(!section->roundedToggle()->isOn());
    QCoreApplication::processEvents(); // the row lays itself out again
    QVERIFY(!section->outerStraightToggle()->isVisible());
    QVERIFY(qobject_cast<LogBevelSlider*>(section->cornerSlider()));
    QCOMPARE(section->cornerSlider()->width(), 127);

    QTest::mouseClick(section->roundedToggle(), Qt::LeftButton);
    QVERIFY(settings.roundedCornersEnabled());
    QVERIFY(!settings.beveledCornersEnabled());
    QVERIFY(qobject_cast<CornerPercentSlider*>(section->cornerSlider()));

    // Turning the one style off leaves no style and no value controls.
    QTest::mouseClick(section->roundedToggle(), Qt::LeftButton);
    QVERIFY(!settings.roundedCornersEnabled());
    QVERIFY(!section->cornerField()->isVisible());

    // toBool(true) gives true for a missing key, so a false here proves that the key was written
    // and holds false.
    const QJsonObject file = m_file->writtenFile();
    QCOMPARE(file.value(QStringLiteral("roundedCornersEnabled")).toBool(true), false);
    QCOMPARE(file.value(QStringLiteral("beveledCornersEnabled")).toBool(true), false);
}

// The number picks a chip from the array in the test: 0 rounded, 1 outer straight, 2 beveled. The
// key is the entry in the settings file that must be true after the click.
void TestOptionsSection::cornerTogglesHoldTheHeightAndRender_data()
{
    QTest::addColumn<int>("toggle");
    QTest::addColumn<bool>("holdsHeight");
    QTest::addColumn<QString>("key");
    QTest::newRow("rounded") << 0 << true << QStringLiteral("roundedCornersEnabled");
    QTest::newRow("outer straight: the height stays")
        << 1 << false << QStringLiteral("roundedCornersOuterBorderStraight");
    QTest::newRow("beveled") << 2 << true << QStringLiteral("beveledCornersEnabled");
}

void TestOptionsSection::cornerTogglesHoldTheHeightAndRender()
{
    QFETCH(int, toggle);
    QFETCH(bool, holdsHeight);
    QFETCH(QString, key);
    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(true);
    // The outer straight toggle shows only with rounded corners on two frames, so that style has
    // to be on before it can be clicked.
    if (toggle == 1)
        settings.setRoundedCornersEnabled(true);
    settle(1);
    auto section = makeSection();
    LookToggleChip* chips[]
        = {section->roundedToggle(), section->outerStraightToggle(), section->beveledToggle()};
    // Noted after the section is built and just before the click, so the one render expected below
    // is measured from the click alone.
    const qint64 revision = m_model->livePreview().previewRevision();

    QTest::mouseClick(chips[toggle], Qt::LeftButton);

    QVERIFY(chips[toggle]->isOn());
    QVERIFY(chips[toggle]->isChecked());
    // The clock is not moved between the click and this check, so the end of the hold can be
    // compared exactly: 0.35 s from now, or init()'s value untouched for the outer straight
    // toggle.
    QCOMPARE(m_panel.suppressHeightPublishUntil,
        holdsHeight ? m_clock.now() + seconds(0.35) : Clock::distantPast());
    expectOneFullRender(*m_model, m_clock, revision);
    QCOMPARE(m_file->writtenFile().value(key).toBool(), true);
}

// Changes the settings directly, without clicks, so it also shows that the section follows them.
// The outer straight setting stays true while beveled corners hide its toggle, and the toggle is
// on again when rounded corners return.
void TestOptionsSection::outerStraightComesBackWithItsOldValue()
{
    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(true);
    settings.setRoundedCornersEnabled(true);
    settings.setRoundedCornersOuterBorderStraight(true);
    auto section = makeSection();
    settings.setBeveledCornersEnabled(true);
    QVERIFY(!section->outerStraightToggle()->isVisible());
    QVERIFY(settings.roundedCornersOuterBorderStraight());
    settings.setRoundedCornersEnabled(true);
    QVERIFY(section->outerStraightToggle()->isVisible());
    QVERIFY(section->outerStraightToggle()->isOn());
    // One frame again: the toggle leaves, the row goes back to its normal measures.
    settings.setDoubleBorderEnabled(false);
    QVERIFY(!section->outerStraightToggle()->isVisible());
    QCOMPARE(section->measures().cornerSliderWidth, 127);
}

void TestOptionsSection::sharedValueEditsTheActiveStyle_data()
{
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<bool>("bySlider");
    QTest::addColumn<double>("input"); // a typed number, or the slider's position
    QTest::addColumn<double>("expected"); // of the active style; the other keeps its value
    QTest::newRow("radius typed") << true << false << 40.0 << 40.0;
    QTest::newRow("radius typed past the top is held at 100") << true << false << 250.0 << 100.0;
    QTest::newRow("radius slid snaps to whole percents") << true << true << 0.374 << 37.0;
    QTest::newRow("depth typed as 0") << false << false << 0.0 << 0.0;
    QTest::newRow("depth slid to the right end") << false << true << 1.0 << 100.0;
}

void TestOptionsSection::sharedValueEditsTheActiveStyle()
{
    QFETCH(bool, rounded);
    QFETCH(bool, bySlider);
    QFETCH(double, input);
    AppSettings& settings = m_model->settings();
    if (rounded)
        settings.setRoundedCornersEnabled(true);
    else
        settings.setBeveledCornersEnabled(true);
    // Both values start at 12, which no row expects as its result, so a changed value can't be
    // mistaken for an untouched one, nor an edit of the wrong style pass unseen.
    settings.setCornerRadiusPercent(12);
    settings.setBevelDepthPercent(12);
    settle(1);
    auto section = makeSection();
    const qint64 revision = m_model->livePreview().previewRevision();

    if (bySlider) {
        section->cornerSlider()->moveTo(input);
    } else {
        // The old text is selected so that the typed number replaces it. No Return follows: the
        // value is taken as it is typed, and several keys must still end in a single full render.
        section->cornerField()->selectAll();
        QTest::keyClicks(section->cornerField(), QString::number(input));
    }

    QFETCH(double, expected);
    const double radius = rounded ? expected : 12;
    const double depth = rounded ? 12 : expected;
    QCOMPARE(settings.cornerRadiusPercent(), radius);
    QCOMPARE(settings.bevelDepthPercent(), depth);
    expectOneFullRender(*m_model, m_clock, revision);
    // The section's shared value is that of the active style; the file below must hold both, the
    // edited one and the untouched 12.
    QCOMPARE(section->cornerValue(), expected);
    const QJsonObject file = m_file->writtenFile();
    QCOMPARE(file.value(QStringLiteral("cornerRadiusPercent")).toDouble(), radius);
    QCOMPARE(file.value(QStringLiteral("bevelDepthPercent")).toDouble(), depth);
}

// An arrow key steps by 1, and with Shift by 10. Steps beyond the range stop at its ends: 95 + 10
// = 105 becomes 100, and 3 - 10 = -7 becomes 0.
void TestOptionsSection::fieldStepsInWholeNumbersWithinRange_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<double>("expected");
    QTest::newRow("up by one") << 15.0 << int(Qt::Key_Up) << false << 16.0;
    QTest::newRow("down by ten with shift") << 15.0 << int(Qt::Key_Down) << true << 5.0;
    QTest::newRow("past the top is held at 100") << 95.0 << int(Qt::Key_Up) << true << 100.0;
    QTest::newRow("below zero is held at 0") << 3.0 << int(Qt::Key_Down) << true << 0.0;
}

void TestOptionsSection::fieldStepsInWholeNumbersWithinRange()
{
    QFETCH(double, start);
    QFETCH(int, key);
    QFETCH(bool, shift);
    AppSettings& settings = m_model->settings();
    settings.setRoundedCornersEnabled(true);
    settings.setCornerRadiusPercent(start);
    auto section = makeSection();
    QTest::keyClick(section->cornerField(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QTEST(settings.cornerRadiusPercent(), "expected");
    // The field must show the stored value after the step, also where the step was cut short at 0
    // or 100.
    QCOMPARE(section->cornerField()->text(), QString::number(settings.cornerRadiusPercent()));
}

void TestOptionsSection::bevelSliderNeverWritesBelowItsMinimum()
{
    AppSettings& settings = m_model->settings();
    settings.setBeveledCornersEnabled(true);
    settings.setBevelDepthPercent(0);
    auto section = makeSection();
    // A depth of 0 (only the field can write it) rests the handle at the left end.
    QCOMPARE(section->cornerSlider()->position(), 0.0);
    // The handle already rests at the left end, so it is moved away first to make the move back to
    // 0 a real change. That move writes 0.1, the slider's lowest depth.
    section->cornerSlider()->moveTo(0.5);
    section->cornerSlider()->moveTo(0);
    QCOMPARE(settings.bevelDepthPercent(), 0.1);
}

void TestOptionsSection::compactControlsTakeTheirPlaces()
{
    // The tightest row: rounded corners on two frames, with the slider and field showing.
    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(true);
    settings.setRoundedCornersEnabled(true);
    auto section = makeSection();
    QVERIFY(!section->formatCompactControl());

    // Plain widgets of fixed size take the place of the real compact controls, so the widths
    // checked below don't depend on their design. Black and white is handed over before format,
    // yet format must stand to its left: the place goes by the kind of control, not by the order
    // of the calls.
    auto* blackAndWhite = new QWidget;
    blackAndWhite->setFixedSize(136, 26);
    section->setBlackAndWhiteCompactControl(blackAndWhite);
    auto* format = new QWidget;
    format->setFixedSize(120, 26);
    section->setFormatCompactControl(format);
    // The size hint is taken again because the controls came after makeSection() had sized the
    // section. The events are then processed so that the layout has run before any geometry is
    // read.
    section->resize(600, section->sizeHint().height());
    QCoreApplication::processEvents();

    // Format, black and white, shadow: left to right, all inside the card and whole.
    QWidget* shadow = section->shadowCompactToggle();
    QVERIFY(format->isVisible());
    QVERIFY(format->geometry().right() < blackAndWhite->geometry().left());
    QVERIFY(blackAndWhite->geometry().right() < shadow->geometry().left());
    QCOMPARE(format->width(), 120);
    QCOMPARE(blackAndWhite->width(), 136);
    const QRect row = section->compactRow()->geometry();
    QVERIFY(section->cornersCard()->rect().contains(row));
    QVERIFY(row.left() > section->divider()->geometry().right());
    // The corner slider gave way, not the compact row.
    QVERIFY(section->cornerSlider()->width() < 98);
    QVERIFY(section->cornerSlider()->geometry().right() < section->cornerField()->geometry().left());

    // A new control replaces the old one in the same place.
    QPointer<QWidget> old(format);
    auto* other = new QWidget;
    other->setFixedSize(80, 26);
    section->setFormatCompactControl(other);
    // A QPointer turns null when its widget is destroyed. No events have been processed since the
    // swap, so the section destroys the old control within the call, and a caller must not use its
    // pointer afterwards.
    QVERIFY(!old);
    QCOMPARE(section->formatCompactControl(), other);
    QCoreApplication::processEvents();
    QVERIFY(other->geometry().right() < blackAndWhite->geometry().left());
}

// Checks the stacking for both dropdowns that open from the corners card, and that the shadow card
// lies on top again once none is open. The first dropdown is closed before the second opens, so
// each has to lift the card by itself.
void TestOptionsSection::openDropdownLiesOverTheShadowCard()
{
    m_model->settings().setShadowEnabled(true);
    auto section = makeSection();
    // Qt keeps sibling widgets in children() in stacking order, so the one with the higher index
    // is drawn over the other where they overlap.
    const auto stackIndex = [&section](QWidget* w) { return section->children().indexOf(w); };
    QVERIFY(stackIndex(section->shadowCard()) > stackIndex(section->cornersCard()));
    m_panel.setOpenDropdown(PanelState::Dropdown::blackAndWhite);
    QVERIFY(stackIndex(section->cornersCard()) > stackIndex(section->shadowCard()));
    m_panel.closeDropdown(PanelState::Dropdown::blackAndWhite);
    m_panel.setOpenDropdown(PanelState::Dropdown::format);
    QVERIFY(stackIndex(section->cornersCard()) > stackIndex(section->shadowCard()));
    m_panel.closeDropdown(PanelState::Dropdown::format);
    QVERIFY(stackIndex(section->shadowCard()) > stackIndex(section->cornersCard()));
}

// The section is built in light mode and stays the same object through the change to dark, so its
// cards and chips have to take over the new colours by themselves.
void TestOptionsSection::followsTheAppearance()
{
    AppSettings& settings = m_model->settings();
    settings.setInterfaceAppearanceMode(InterfaceAppearanceMode::light);
    settings.setRoundedCornersEnabled(true);
    auto section = makeSection();
    QCOMPARE(section->cornersCard()->colorScheme(), ColorScheme::light);
    // The chip that is on has the accent colour's alpha times 0.42 for its outline: an alpha of 1
    // would give 0.42. The small tolerance absorbs the rounding in QColor, which stores its
    // channels as integers.
    QVERIFY(std::abs(section->roundedToggle()->chipOutline().alphaF() - PanelColors::accent().alphaF() * 0.42)
        < 0.01);
    // The chip that is off has no fill of its own, so the card shows through it.
    QCOMPARE(section->beveledToggle()->chipFill().alpha(), 0);
    settings.setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    QCOMPARE(section->cornersCard()->colorScheme(), ColorScheme::dark);
    QCOMPARE(section->shadowCard()->colorScheme(), ColorScheme::dark);
    QCOMPARE(section->beveledToggle()->chipOutline(), QColor::fromRgbF(1, 1, 1, 0.1f));
}

QTEST_MAIN(TestOptionsSection)
#include "TestOptionsSection.moc"
