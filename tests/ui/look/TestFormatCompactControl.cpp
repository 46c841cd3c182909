/*
 * Each case builds a fresh model and a window holding the two dropdowns, puts the settings into a
 * starting state, clicks real widgets and reads the outcome back from the settings, the chips, the
 * written file and the preset store. The fixture's model is shared by the settings, the live
 * preview and both controls, so it has to exist before the controls and outlive them. Settings are
 * written before the panel opens, and cells and chips are clicked after it has opened. Pure rules
 * such as labels, placement and swapping are checked through static functions without any clicks.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "BlackAndWhiteCompactControl.h"
#include "CompactDropdownPresenter.h"
#include "DropdownChip.h"
#include "FormatCompactControl.h"
#include "LivePreview.h"
#include "LookControlHost.h"
#include "ModelTestFixture.h"
#include "PresetStore.h"
#include "TextEnum.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QTest>

#include <functional>

using Flag = PanelState::Flag;
using Preset = OutputAspectRatioPreset;
// Lets the two enums be column types, so that addColumn and QFETCH can carry them through a
// QVariant. The Preset alias names the same type and needs no declaration of its own.
Q_DECLARE_METATYPE(OutputAspectRatioPreset)
Q_DECLARE_METATYPE(OutputAspectMode)

// The format dropdown driven through its button, cells and chips against a real model on the
// virtual clock, beside the black-and-white dropdown: the ratio each tap leaves, the polaroid and
// swap chips, the button's text and width, where the inline panel goes, what each choice stores
// and tells the preset bar, and that at most one of the two dropdowns is open.
class TestFormatCompactControl : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // With animations off, the tests can check open state, highlights and surfaces straight after
    // a click instead of waiting for a transition to end.
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void buttonTextAndWidth_data();
    void buttonTextAndWidth();
    void tooltipNamesEveryRatio_data();
    void tooltipNamesEveryRatio();
    void inlinePlacement_data();
    void inlinePlacement();

    void aCellTapKeepsTheOrientation_data();
    void aCellTapKeepsTheOrientation();
    void theSwapChip_data();
    void theSwapChip();
    void thePolaroidChipTogglesWithFit_data();
    void thePolaroidChipTogglesWithFit();
    void aChoiceTellsThePresetBarRendersAndStaysOpen();
    void aScreenReaderPressesAChipAsAClick_data();
    void aScreenReaderPressesAChipAsAClick();

    void atMostOneDropdownIsOpen_data();
    void atMostOneDropdownIsOpen();

private:
    void open();

    // Goes before the model in cleanup(), because the controls shown in it were constructed with a
    // reference to that model.
    std::unique_ptr<LookControlHost> m_host;
    // Non-owning, like the pointer below: both controls are children of the row built in init().
    // They are assigned anew for every data row and must not be used once cleanup() has run.
    FormatCompactControl* m_format = nullptr;
    BlackAndWhiteCompactControl* m_blackAndWhite = nullptr;
};

// Runs before every data row, not just once per test function, so no row sees the settings left by
// another. If the window is not exposed, the QVERIFY fails here and Qt Test skips the test body.
void TestFormatCompactControl::init()
{
    setUpModelTest();
    makePixelModel();
    m_host = std::make_unique<LookControlHost>(false);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // Both controls get the same model, panel and hooks. That shared state is what lets opening
    // one dropdown close the other in atMostOneDropdownIsOpen().
    m_format = new FormatCompactControl(*m_model, m_host->panel(), m_host->hooks(), row);
    m_blackAndWhite = new BlackAndWhiteCompactControl(*m_model, m_host->panel(), m_host->hooks(), row);
    layout->addWidget(m_format);
    layout->addWidget(m_blackAndWhite);
    m_host->show(row);
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->window()));
}

void TestFormatCompactControl::cleanup()
{
    // The order matters: tearing down the model first would leave living controls with a reference
    // to a destroyed object.
    m_host.reset();
    tearDownModelTest();
}

// Opens the format dropdown with a click on its button, as a user would. A failed QVERIFY returns
// from this helper alone, so the calling test is marked as failed but still runs on.
void TestFormatCompactControl::open()
{
    m_host->click(m_format->button(), QPoint(10, 10));
    QVERIFY(m_format->isOpen());
}

void TestFormatCompactControl::buttonTextAndWidth_data()
{
    QTest::addColumn<Preset>("preset");
    QTest::addColumn<OutputAspectMode>("mode");
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    // The widths are pinned numbers, not computed from the text. The rows mix modes and corners so
    // that the "(P)" suffix is seen to follow the polaroid mode: 1:1.91 has rounded corners in fit
    // mode and no suffix.
    QTest::newRow("original") << Preset::original << OutputAspectMode::fit << false
                              << QStringLiteral("Original") << 114;
    QTest::newRow("original, polaroid, corners")
        << Preset::original << OutputAspectMode::polaroid << true << QStringLiteral("Original (P)") << 110;
    QTest::newRow("the swapped partner shows itself")
        << Preset::landscape16x9 << OutputAspectMode::fill << false << QStringLiteral("16:9") << 100;
    QTest::newRow("1:1.91") << Preset::instagramPortrait1x191 << OutputAspectMode::fit << true
                            << QStringLiteral("1:1.91") << 92;
    QTest::newRow("4:5, polaroid, rounded corners")
        << Preset::portrait4x5 << OutputAspectMode::polaroid << true << QStringLiteral("4:5 (P)") << 102;
}

void TestFormatCompactControl::buttonTextAndWidth()
{
    QFETCH(Preset, preset);
    QFETCH(OutputAspectMode, mode);
    QFETCH(bool, rounded);
    QFETCH(QString, text);
    QFETCH(int, width);
    AppSettings& settings = m_model->settings();
    // The dropdown stays closed here, and the button is read directly after the three setters. Its
    // text and width must therefore follow the settings by themselves, without a click or a wait.
    settings.setOutputAspectRatioPreset(preset);
    settings.setOutputAspectMode(mode);
    settings.setRoundedCornersEnabled(rounded);
    QCOMPARE(m_format->button()->text(), text);
    QCOMPARE(m_format->button()->width(), width);
    // The panel must report the same width as the button really has, for instance 114 for both
    // with "Original". The cast is needed because measure() is compared as a double.
    QCOMPARE(m_host->panel().measure(PanelState::Measure::formatCompactButtonWidth), double(width));
    // Exactly one cell is highlighted: the one standing for the current ratio.
    int highlighted = 0;
    // A ratio without its own highlight would give 0 and a ratio matched by two cells would give
    // 2, so counting catches both mistakes where testing one cell would not.
    for (const Preset entry : FormatCompactControl::aspectMenuPresets)
        highlighted += m_format->cell(entry)->isActive() ? 1 : 0;
    QCOMPARE(highlighted, 1);
    // Checks that two mappings agree: the cell picked for a ratio must also count that ratio as
    // selected, even when the ratio is a swapped one such as 16:9.
    QVERIFY(FormatCompactControl::isAspectMenuPresetSelected(
        FormatCompactControl::selectedAspectMenuPreset(preset), preset));
}

void TestFormatCompactControl::tooltipNamesEveryRatio_data()
{
    QTest::addColumn<Preset>("preset");
    QTest::addColumn<QString>("expected");
    QTest::newRow("original") << Preset::original << QStringLiteral("Original");
    QTest::newRow("instagram square") << Preset::square1x1 << QStringLiteral("Instagram 1:1");
    QTest::newRow("instagram landscape")
        << Preset::instagramLandscape191x1 << QStringLiteral("Instagram 1.91:1");
    QTest::newRow("its partner is a plain ratio")
        << Preset::instagramPortrait1x191 << QStringLiteral("1:1.91");
    QTest::newRow("16:9") << Preset::landscape16x9 << QStringLiteral("16:9");
}

void TestFormatCompactControl::tooltipNamesEveryRatio()
{
    QFETCH(Preset, preset);
    QFETCH(QString, expected);
    // The label can differ from the button text: 1:1 and 1.91:1 carry "Instagram" in front, while
    // the swapped 1:1.91 reads the same in both places.
    QCOMPARE(FormatCompactControl::formatLabel(preset), expected);
}

void TestFormatCompactControl::inlinePlacement_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("shift");
    QTest::addColumn<double>("arrow");
    // The shifts fit 0.66 × (286 − width), never below 0: a width of 100 gives 0.66 × 186 =
    // 122.76. The arrow fits shift + width / 2 − 9, at most 256: 122.76 + 50 − 9 = 163.76. At 600
    // that sum would be 291, so the cap applies. A width of 0 goes through the same sums and gives
    // 188.76 and 179.76.
    QTest::newRow("not measured yet") << 0.0 << 188.76 << 179.76;
    QTest::newRow("100") << 100.0 << 122.76 << 163.76;
    QTest::newRow("as wide as the panel") << 286.0 << 0.0 << 134.0;
    QTest::newRow("wider: the arrow stops short of the end") << 600.0 << 0.0 << 256.0;
}

void TestFormatCompactControl::inlinePlacement()
{
    QFETCH(double, width);
    QFETCH(double, shift);
    QFETCH(double, arrow);
    // QCOMPARE allows doubles a small relative error, which covers the rounding in 122.76. Against
    // 0.0 that tolerance vanishes, so the two widest rows need a shift of exactly zero.
    QCOMPARE(FormatCompactControl::inlineShift(width), shift);
    QCOMPARE(FormatCompactControl::arrowLeading(width), arrow);
}

void TestFormatCompactControl::aCellTapKeepsTheOrientation_data()
{
    QTest::addColumn<Preset>("current");
    QTest::addColumn<Preset>("tapped");
    QTest::addColumn<Preset>("expected");
    // A cell stands for both orientations of its ratio. Tapping 9:16 while 16:9 is set hits the
    // cell that is already highlighted, so 16:9 stays; tapping 3:2 from 16:9 moves to another cell
    // and takes that cell's own ratio.
    QTest::newRow("the landscape partner stays")
        << Preset::landscape16x9 << Preset::story9x16 << Preset::landscape16x9;
    QTest::newRow("another cell takes its own ratio")
        << Preset::landscape16x9 << Preset::classic3x2 << Preset::classic3x2;
    QTest::newRow("the highlighted cell again")
        << Preset::portrait4x5 << Preset::portrait4x5 << Preset::portrait4x5;
    QTest::newRow("original") << Preset::classic4x3 << Preset::original << Preset::original;
}

void TestFormatCompactControl::aCellTapKeepsTheOrientation()
{
    QFETCH(Preset, current);
    QFETCH(Preset, tapped);
    QFETCH(Preset, expected);
    m_model->settings().setOutputAspectRatioPreset(current);
    open();
    m_host->click(m_format->cell(tapped));
    QCOMPARE(m_model->settings().outputAspectRatioPreset(), expected);
    // The expected ratio may have no cell under its own name, so it is first mapped to the cell
    // that stands for it. Looking up 16:9 directly would skip that step.
    QVERIFY(m_format->cell(FormatCompactControl::selectedAspectMenuPreset(expected))->isActive());
}

void TestFormatCompactControl::theSwapChip_data()
{
    QTest::addColumn<Preset>("current");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("active"); // while shown
    QTest::addColumn<Preset>("afterSwap");
    QTest::newRow("16:9 is the swapped side") << Preset::landscape16x9 << true << true << Preset::story9x16;
    QTest::newRow("9:16 swaps to 16:9") << Preset::story9x16 << true << false << Preset::landscape16x9;
    QTest::newRow("1:1.91") << Preset::instagramPortrait1x191 << true << true
                            << Preset::instagramLandscape191x1;
    // For ratios without sides the swap returns its input, so afterSwap equals current. The active
    // value in these two rows is a filler that is never compared.
    QTest::newRow("original has no sides") << Preset::original << false << false << Preset::original;
    QTest::newRow("square has no sides") << Preset::square1x1 << false << false << Preset::square1x1;
}

void TestFormatCompactControl::theSwapChip()
{
    QFETCH(Preset, current);
    QFETCH(bool, shown);
    QFETCH(bool, active);
    QFETCH(Preset, afterSwap);
    m_model->settings().setOutputAspectRatioPreset(current);
    open();
    // isVisible() is false for a widget inside a hidden parent, so the panel has to be open before
    // this line, or the shown rows would fail.
    QCOMPARE(m_format->swapChip()->isVisible(), shown);
    QVERIFY(m_format->polaroidChip()->isVisible());
    // Stands before the early return so that the rows without a swap chip are checked as well.
    QCOMPARE(FormatCompactControl::presetAfterSwap(current), afterSwap);
    if (!shown)
        return;
    QCOMPARE(m_format->swapChip()->isActive(), active);
    m_host->click(m_format->swapChip());
    QCOMPARE(m_model->settings().outputAspectRatioPreset(), afterSwap);
    // One swap always flips the mark: 16:9 starts active and becomes 9:16, inactive, while 9:16
    // goes the other way. The panel is not reopened, so the chip has to update in place.
    QCOMPARE(m_format->swapChip()->isActive(), !active);
}

void TestFormatCompactControl::thePolaroidChipTogglesWithFit_data()
{
    QTest::addColumn<OutputAspectMode>("mode");
    QTest::addColumn<bool>("active");
    QTest::addColumn<OutputAspectMode>("afterTap");
    QTest::newRow("fill turns polaroid") << OutputAspectMode::fill << false << OutputAspectMode::polaroid;
    QTest::newRow("fit turns polaroid") << OutputAspectMode::fit << false << OutputAspectMode::polaroid;
    // The mode before polaroid is not remembered. Starting from fill, one tap gives polaroid and a
    // second would give fit.
    QTest::newRow("polaroid ends in fit, never fill")
        << OutputAspectMode::polaroid << true << OutputAspectMode::fit;
}

void TestFormatCompactControl::thePolaroidChipTogglesWithFit()
{
    QFETCH(OutputAspectMode, mode);
    QFETCH(bool, active);
    QFETCH(OutputAspectMode, afterTap);
    m_model->settings().setOutputAspectMode(mode);
    open();
    QCOMPARE(m_format->polaroidChip()->isActive(), active);
    m_host->click(m_format->polaroidChip());
    QCOMPARE(m_model->settings().outputAspectMode(), afterTap);
    QCOMPARE(m_format->polaroidChip()->isActive(), !active);
    // The file holds the mode as its raw string, so the enum is converted before comparing. This
    // shows that the tap reached storage and not just the settings object.
    QCOMPARE(m_file->writtenFile().value(QStringLiteral("outputAspectMode")).toString(), rawValue(afterTap));
}

void TestFormatCompactControl::aScreenReaderPressesAChipAsAClick_data()
{
    // The strings are keys that the test body turns into a chip and a starting state. "polaroid"
    // and "polaroid chosen" aim at the same chip and differ in the mode set beforehand.
    QTest::addColumn<QString>("chip");
    QTest::addColumn<bool>("checkedBefore");
    QTest::newRow("a ratio cell") << QStringLiteral("cell 4:5") << false;
    // Pressed again, the chosen cell stays chosen and is still read as checked.
    QTest::newRow("the chosen ratio cell") << QStringLiteral("cell 1:1") << true;
    QTest::newRow("the polaroid chip") << QStringLiteral("polaroid") << false;
    QTest::newRow("the chosen polaroid chip") << QStringLiteral("polaroid chosen") << true;
    QTest::newRow("a black-and-white look") << QStringLiteral("matte") << false;
}

void TestFormatCompactControl::aScreenReaderPressesAChipAsAClick()
{
    QFETCH(QString, chip);
    QFETCH(bool, checkedBefore);
    AppSettings& settings = m_model->settings();
    // Every row starts from 1:1, which makes the 1:1 cell checked and the 4:5 cell unchecked. The
    // mode is fit unless the row needs the polaroid chip already chosen.
    settings.setOutputAspectRatioPreset(Preset::square1x1);
    settings.setOutputAspectMode(
        chip == QLatin1String("polaroid chosen") ? OutputAspectMode::polaroid : OutputAspectMode::fit);
    DropdownChip* target = nullptr;
    // Each branch fills this with the effect its click should have on the settings, so the
    // accessible press is judged by its result and not merely by the chip's mark.
    std::function<bool()> clickDone;
    if (chip == QLatin1String("matte")) {
        // open() handles the format dropdown alone, so the black-and-white one is clicked open
        // here. Pending events are processed before its chip is fetched.
        QTest::mouseClick(m_blackAndWhite->button(), Qt::LeftButton, {}, QPoint(10, 10));
        QCoreApplication::processEvents();
        target = m_blackAndWhite->lookChip(BlackAndWhiteLook::matte);
        clickDone = [&settings] {
            return settings.blackAndWhiteEnabled()
                && settings.blackAndWhiteLook() == BlackAndWhiteLook::matte;
        };
    } else {
        open();
        if (chip == QLatin1String("cell 4:5")) {
            target = m_format->cell(Preset::portrait4x5);
            clickDone = [&settings] { return settings.outputAspectRatioPreset() == Preset::portrait4x5; };
        } else if (chip == QLatin1String("cell 1:1")) {
            target = m_format->cell(Preset::square1x1);
            // Already true before the press, since the row starts at 1:1. The press must leave it
            // true, which rules out a cell that toggles itself off.
            clickDone = [&settings] { return settings.outputAspectRatioPreset() == Preset::square1x1; };
        } else if (chip == QLatin1String("polaroid")) {
            target = m_format->polaroidChip();
            clickDone = [&settings] { return settings.outputAspectMode() == OutputAspectMode::polaroid; };
        } else {
            // The click on the chosen polaroid chip turns it off.
            target = m_format->polaroidChip();
            clickDone = [&settings] { return settings.outputAspectMode() == OutputAspectMode::fit; };
        }
    }
    QVERIFY(target);
    // Qt keeps the interface and owns it, so the test must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
    QVERIFY(accessible);
    QVERIFY(accessible->state().checkable);
    // The state's flags are bit-fields, and the cast gives QCOMPARE two plain bools to compare.
    QCOMPARE(bool(accessible->state().checked), checkedBefore);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    // The press, and nothing that would only flip the mark.
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    // A toggle action could change the checked mark without running the click, leaving the
    // settings behind. Offering just the press keeps mark and setting together.
    QVERIFY(!actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(clickDone());
    // The state is fetched again, because the earlier one was a snapshot. The accessible state,
    // the button's checked flag and the chip's own active flag must all agree.
    QCOMPARE(bool(accessible->state().checked), target->isActive());
    QCOMPARE(target->isChecked(), target->isActive());
    // Pressing the chosen polaroid chip is the one row that ends unchosen; the ratio cells and the
    // look stay or become chosen.
    const bool chosenAfter = chip != QLatin1String("polaroid chosen");
    QCOMPARE(target->isActive(), chosenAfter);
}

void TestFormatCompactControl::aChoiceTellsThePresetBarRendersAndStaysOpen()
{
    // The preview gets a real image and time to settle, so that work left from loading does not
    // mix with the revision and task counts below.
    m_photo = photoFixture("photo.jpg", 600, 400);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    settle(1);
    AppSettings& settings = m_model->settings();
    // Applying the preset and then marking slot 0 active gives the later edit a slot to turn
    // modified. The current ratio is read afterwards, since the preset may change it.
    settings.apply(m_model->presetStore().presets().at(0));
    m_model->presetStore().setActive(0);
    const Preset current = settings.outputAspectRatioPreset();
    open();
    // Read after opening, so that the difference of one counts the tap and nothing the opening
    // did.
    const qint64 revision = m_model->livePreview().previewRevision();

    // The highlighted cell again: nothing changes, yet the tap counts as the user's edit.
    m_host->click(m_format->cell(FormatCompactControl::selectedAspectMenuPreset(current)));

    QCOMPARE(settings.outputAspectRatioPreset(), current);
    QCOMPARE(m_model->presetStore().isUserActive(), true);
    QCOMPARE(m_model->livePreview().previewRevision(), revision + 1);
    // Together the two counts place exactly one task later than 0.05 s but within 0.5 s on the
    // virtual clock: the tap schedules work with a delay instead of at once.
    QCOMPARE(m_clock.pendingTaskCountWithin(0.05), 0);
    QCOMPARE(m_clock.pendingTaskCountWithin(0.5), 1);
    QVERIFY(m_format->isOpen());

    // A change marks the active slot modified at once, inside the pause after it was applied.
    m_host->click(m_format->cell(Preset::classic4x3 == current ? Preset::classic3x2 : Preset::classic4x3));
    // The cell was picked to differ from the current ratio, 3:2 if that is 4:3 and 4:3 otherwise,
    // so this tap is a real change whatever the preset holds. The clock is not advanced here
    // between the taps.
    QCOMPARE(m_model->presetStore().modifiedIndex(), std::optional<int>(0));
    QCOMPARE(m_file->writtenFile().value(QStringLiteral("outputAspectRatioPreset")).toString(),
        rawValue(settings.outputAspectRatioPreset()));
    QVERIFY(m_format->isOpen());
    // Besides the open flag, the panel's surface must still exist after two choices.
    QVERIFY(m_format->presenter().surface());
}

void TestFormatCompactControl::atMostOneDropdownIsOpen_data()
{
    QTest::addColumn<bool>("formatFirst");
    QTest::newRow("format, then black and white") << true;
    QTest::newRow("black and white, then format") << false;
}

void TestFormatCompactControl::atMostOneDropdownIsOpen()
{
    QFETCH(bool, formatFirst);
    // The conditional needs one common pointer type and the two controls are different classes, so
    // one branch is cast to the base and the other converts by itself.
    CompactDropdownControl* first
        = formatFirst ? static_cast<CompactDropdownControl*>(m_format) : m_blackAndWhite;
    CompactDropdownControl* second
        = formatFirst ? static_cast<CompactDropdownControl*>(m_blackAndWhite) : m_format;
    m_host->click(first->button(), QPoint(10, 10));
    QVERIFY(first->isOpen());
    // One click on the other button, where the pointer puts it, while the first is open.
    m_host->click(second->button(), QPoint(10, 10));
    QVERIFY(!first->isOpen());
    QVERIFY(second->isOpen());
    // The closed dropdown must give up its surface too, not just report itself closed, or it could
    // still cover the second panel.
    QVERIFY(!first->presenter().surface());
    QVERIFY(second->presenter().surface());
    // One clear for each of the two opening clicks. The host is new for every row, so nothing is
    // carried over, and closing the first dropdown adds none.
    QCOMPARE(m_host->textFocusClears, 2);
    // The second panel is on top too, where its content takes the clicks.
    QWidget* title = second->panelContent();
    // A point just inside the second panel's content, converted to window coordinates because
    // childAt() below searches from the window.
    const QPoint inside = title->mapTo(&m_host->window(), QPoint(5, 5));
    // childAt() returns the topmost visible child at the point. It has to be the second surface or
    // something inside it; a leftover first panel or the row lying above would be returned
    // instead.
    QVERIFY(second->presenter().surface()->isAncestorOf(m_host->window().childAt(inside))
        || m_host->window().childAt(inside) == second->presenter().surface());
}

QTEST_MAIN(TestFormatCompactControl)
#include "TestFormatCompactControl.moc"
