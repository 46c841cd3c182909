/*
 * Drives a shown preset bar with simulated clicks, holds, drops and setting changes, and checks
 * what reaches the settings, the preset store, the slots and the selected preview image. init()
 * builds a model, a panel state and a bar for each test, and cleanup() takes them down in reverse
 * order. Two things move a test forward: m_clock, which the test advances by hand, and drain(),
 * which runs the waiting events. A setting changed by a test is judged only in drain(), and only
 * once the store's short pause after applying a slot is over, so the order of these steps decides
 * what a test proves.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderColorCoding.h"
#include "DropEvents.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "ModelTestFixture.h"
#include "PanelColors.h"
#include "PanelState.h"
#include "PresetBarView.h"
#include "PresetCollapseButton.h"
#include "PresetCollapsedSummary.h"
#include "PresetSlotButton.h"
#include "PresetStore.h"
#include "PresetTrayArea.h"
#include "PresetUnsavedBadge.h"
#include "PreviewSession.h"
#include "PreviewSessionStore.h"
#include "SmartColorModeLabel.h"
#include "SmartLooks.h"
#include "VipsRuntime.h"

#include <QLabel>
#include <QMimeData>
#include <QMutex>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using SettingsChange = std::function<void(AppSettings&)>;
// Registers the type with Qt's meta-type system, without which QTest::addColumn() and QFETCH could
// not carry a function in a data table.
Q_DECLARE_METATYPE(SettingsChange)
Q_DECLARE_METATYPE(PresetData)

// The preset bar against a real model on the virtual clock: a click applies a slot's look and makes
// it active, a hold saves the current look into the slot, files dropped on a slot are processed
// with its look; the bar's watch of the look marks the active slot modified; the folded line shows
// the slot in view; each slot's tooltip describes its stored look.
class TestPresetBar : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aClickAppliesTheSlotsLookAndMarksItActive();
    void aClickClearsAnotherSlotsModifiedMark();
    void aHoldSavesTheCurrentLookWithoutChangingIt();
    void twoQuickPressesSaveNothing();
    void aDropProcessesTheFilesWithTheSlotsLook();
    void aDragWithoutLocalFilesChangesNothing();

    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row,
    // with init() and cleanup() around every row. Renaming one without the other breaks the pair.
    void aWatchedChangeMarksTheActiveSlotModified_data();
    void aWatchedChangeMarksTheActiveSlotModified();
    void goingBackLeavesTheMarkUntilTheSlotIsApplied();
    void changesInTheStoresPauseMarkNothing();
    void unwatchedSettingsAreLeftToThePanel_data();
    void unwatchedSettingsAreLeftToThePanel();
    void aChangeWhileTheBarIsHiddenIsNotSeen();
    void theLookAndMarkersReachTheSelectedPreviewImage();

    void tooltipLines_data();
    void tooltipLines();
    void tooltipsFollowTheLanguageAndTheStore();

    void theFoldedLineShowsTheSlotInView_data();
    void theFoldedLineShowsTheSlotInView();
    void theChevronFoldsTheBar();

private:
    PresetStore& store() const { return m_model->presetStore(); }
    AppSettings& settings() const { return m_model->settings(); }
    PresetSlotButton* slot(int index) const { return m_bar->slotButton(index); }
    // Slot `index` applied, its pause over and the bar's watch through.
    void activateAndSettle(int index);
    // Runs the events that are waiting without advancing m_clock, so a test can deliver a change
    // while the store's pause is still on.
    void drain() { QCoreApplication::processEvents(); }

    // The bar is built on this panel state, so it is declared first: members are destroyed in
    // reverse order, and the bar goes before it.
    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PresetBarView> m_bar;
};

namespace {

// The base that the tooltip rows copy and alter. Fields not set here keep the defaults of
// PresetData, and the rows rely on those defaults adding no line of their own to the tooltip.
PresetData whitePixelFrame()
{
    PresetData preset;
    preset.primaryWidthUnit = QStringLiteral("pixel");
    preset.primaryWidthPixel = 40;
    preset.primaryRed = preset.primaryGreen = preset.primaryBlue = 255;
    return preset;
}

} // namespace

void TestPresetBar::initTestCase()
{
    // States such as the badge's isVisible() are checked right after a change, with no wait for a
    // transition.
    Animations::setEnabled(false);
    // A failure here makes Qt Test skip all the test functions rather than fail them one by one.
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestPresetBar::init()
{
    // The order matters: the fixture comes first, then the model, then the panel state, and last
    // the bar, whose constructor takes references to both.
    setUpModelTest();
    makePixelModel();
    m_panel = std::make_unique<PanelState>();
    m_bar = std::make_unique<PresetBarView>(*m_model, *m_panel);
    m_bar->resize(600, m_bar->sizeHint().height());
    m_bar->show();
    // The bar watches the look only while it is shown, as aChangeWhileTheBarIsHiddenIsNotSeen()
    // checks, so it must be on screen before a test begins.
    QVERIFY(QTest::qWaitForWindowExposed(m_bar.get()));
    // What the model's own start-up wrote is behind us.
    m_clock.advanceSeconds(0.3);
    drain();
}

void TestPresetBar::cleanup()
{
    // The bar goes before the panel state and the model it was built on.
    m_bar.reset();
    m_panel.reset();
    // Drops the language set by tooltipsFollowTheLanguageAndTheStore(). Qt Test calls cleanup()
    // after a failed test too, so the language cannot leak into the next one.
    L10n::setManualLanguageCode(std::nullopt);
    tearDownModelTest();
}

// The way most tests reach a slot that is active and ready to be marked modified. A failing
// QCOMPARE in here returns only from this helper, so the calling test is recorded as failed but
// runs on.
void TestPresetBar::activateAndSettle(int index)
{
    QTest::mouseClick(slot(index), Qt::LeftButton);
    // Drained before the clock moves, so that the setter changes of the applied look reach the
    // watch while the store's pause still holds.
    drain();
    // 0.3 s outlasts the pause, while 0.1 s does not, as changesInTheStoresPauseMarkNothing()
    // shows. Without this step the next change would leave the slot active.
    m_clock.advanceSeconds(0.3);
    QCOMPARE(store().activeIndex(), std::optional(index));
}

void TestPresetBar::aClickAppliesTheSlotsLookAndMarksItActive()
{
    const PresetData stored = store().presets().at(3);
    // If the starting look already equalled slot 3, the click would prove nothing.
    QVERIFY(settings().currentPresetSnapshot() != stored);
    QTest::mouseClick(slot(3), Qt::LeftButton);
    // Checked with no drain() in between: the look and the active mark must be in place when the
    // click returns.
    QCOMPARE(settings().currentPresetSnapshot(), stored);
    QCOMPARE(store().activeIndex(), std::optional(3));
    QCOMPARE(store().modifiedIndex(), std::nullopt);
    // The many setter changes of the applied look reach the watch within the store's pause.
    drain();
    m_clock.advanceSeconds(0.3);
    drain();
    // Checked a second time because the look's own setter changes have now passed through the
    // watch, and they must not have turned the active slot into a modified one.
    QCOMPARE(store().activeIndex(), std::optional(3));
    QVERIFY(slot(3)->isActive());
    QVERIFY(!slot(2)->isActive());
    QVERIFY(!m_bar->unsavedBadge()->isShown());
}

void TestPresetBar::aClickClearsAnotherSlotsModifiedMark()
{
    activateAndSettle(1);
    // Flipping the flag is a real change whatever slot 1 has stored.
    settings().setShadowEnabled(!settings().shadowEnabled());
    drain();
    QCOMPARE(store().modifiedIndex(), std::optional(1));
    QVERIFY(slot(1)->isModified());
    QVERIFY(m_bar->unsavedBadge()->isShown());

    QTest::mouseClick(slot(4), Qt::LeftButton);
    drain();
    m_clock.advanceSeconds(0.3);
    drain();
    QCOMPARE(store().activeIndex(), std::optional(4));
    // The store holds one modified index, so applying slot 4 has to empty it, not just make slot 4
    // active beside a mark left on slot 1.
    QCOMPARE(store().modifiedIndex(), std::nullopt);
    QVERIFY(!slot(1)->isModified());
    QVERIFY(!m_bar->unsavedBadge()->isShown());
    // isShown() is the badge's own state and isVisible() that of the widget. Both must be off at
    // the end.
    QVERIFY(!m_bar->unsavedBadge()->isVisible());
}

void TestPresetBar::aHoldSavesTheCurrentLookWithoutChangingIt()
{
    settings().setPrimaryColor(QColor(12, 34, 56));
    settings().setShadowEnabled(true);
    drain();
    // Lets these two changes settle, so that the look taken next is the one the hold has to save.
    m_clock.advanceSeconds(0.3);
    const PresetData current = settings().currentPresetSnapshot();
    // A neighbouring slot, kept to show that the save does not spill over into it.
    const PresetData untouched = store().presets().at(4);

    QTest::mousePress(slot(5), Qt::LeftButton);
    // The button is still down here: the save happens when the hold time is reached, not on
    // release.
    m_clock.advanceSeconds(PresetSlotButton::longPressSeconds);
    QCOMPARE(store().presets().at(5), current);
    QCOMPARE(store().activeIndex(), std::optional(5));
    QVERIFY(slot(5)->isFlashing());
    QTest::mouseRelease(slot(5), Qt::LeftButton);
    drain();
    // A hold copies from the settings into the slot and never the other way, so the current look
    // must come out as it went in.
    QCOMPARE(settings().currentPresetSnapshot(), current);
    QCOMPARE(store().presets().at(4), untouched);
    QCOMPARE(slot(5)->preset(), current);
    // The saved colour 12, 34, 56 is 0C, 22, 38 in hexadecimal, so the slot's tooltip has been
    // rebuilt from the new look.
    QVERIFY(slot(5)->toolTip().contains(QStringLiteral("#0C2238")));
    // It reaches the next start.
    const QList<PresetData> reloaded = PresetStore().presets();
    QCOMPARE(reloaded.at(5), current);
}

// Hold time must not add up over presses. The button is down for 0.1 s, up for 0.3 s and down
// again for 0.3 s: together that is 0.7 s since the first press, but neither press alone is long
// enough to save.
void TestPresetBar::twoQuickPressesSaveNothing()
{
    settings().setPrimaryColor(QColor(12, 34, 56));
    drain();
    m_clock.advanceSeconds(0.3);
    // The whole list is kept, so a save into any slot would show, not only one into slot 5.
    const QList<PresetData> before = store().presets();
    QTest::mousePress(slot(5), Qt::LeftButton);
    m_clock.advanceSeconds(0.1);
    QTest::mouseRelease(slot(5), Qt::LeftButton);
    m_clock.advanceSeconds(0.3);
    QTest::mousePress(slot(5), Qt::LeftButton);
    // 0.55 s after the first press, 0.3 s into the second.
    m_clock.advanceSeconds(0.3);
    QCOMPARE(store().presets(), before);
    QVERIFY(!slot(5)->isFlashing());
    QTest::mouseRelease(slot(5), Qt::LeftButton);
    QCOMPARE(store().presets(), before);
    // Both presses were taps: the slot's own look is applied.
    QCOMPARE(settings().currentPresetSnapshot(), before.at(5));
}

void TestPresetBar::aDropProcessesTheFilesWithTheSlotsLook()
{
    QMutex lock;
    QList<BorderConfiguration> rendered;
    // Stands in for the real rendering and records the configuration of each file. It captures the
    // lock and the list by reference, so both have to outlive the batch, which is why the test
    // waits for the queue to finish.
    m_model->batchQueue().setBatchRenderFunction([&](const QUrl&, const BorderConfiguration& configuration) {
        const QMutexLocker locked(&lock);
        rendered.append(configuration);
        return ProcessingReport {};
    });
    const PresetData stored = store().presets().at(6);
    // One local photo and one web link, so the count of renders below tells whether the link was
    // left out.
    auto data = dragOf({photoFixture(QStringLiteral("a.jpg"), 60, 40), QUrl("https://example.com/b.jpg")});
    QVERIFY(dropOn(slot(6), *data, QPointF(20, 20)).dropped);
    // The look is there before the files are taken in.
    QCOMPARE(settings().currentPresetSnapshot(), stored);
    QCOMPARE(store().activeIndex(), std::optional(6));
    QVERIFY(!slot(6)->isDropTargeted());
    // Both conditions are needed: an idle queue alone could mean that nothing has started yet, and
    // a first render alone that more is to come. The inner lambda holds the lock only for its own
    // check, so the render function can take it between two polls. The 60 s are real time, not
    // m_clock.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QMutexLocker locked(&lock);
            return !rendered.isEmpty();
        }() && !m_model->batchQueue().isProcessing(),
        60000);
    const QMutexLocker locked(&lock);
    QCOMPARE(rendered.size(), 1); // the web link is not a file
    QVERIFY(!rendered.first().layers.isEmpty());
    // The slot's primary colour has to arrive as the colour of the first layer, which ties the
    // rendered configuration to the dropped-on slot. The stored channels are converted to int
    // because QColor takes whole numbers.
    QCOMPARE(rendered.first().layers.first().color,
        QColor(int(stored.primaryRed), int(stored.primaryGreen), int(stored.primaryBlue)));
    QCOMPARE(rendered.first().shadowEnabled, stored.shadowEnabled);
}

void TestPresetBar::aDragWithoutLocalFilesChangesNothing()
{
    const PresetData before = settings().currentPresetSnapshot();
    auto data = dragOf({QUrl("https://example.com/b.jpg")});
    // The drop is refused as a whole, so the slot's look is not applied either, although in a
    // mixed drop the local file is enough to apply it.
    QVERIFY(!dropOn(slot(6), *data, QPointF(20, 20)).dropped);
    QCOMPARE(settings().currentPresetSnapshot(), before);
    // No slot has been applied since init(), so there is still no active one.
    QCOMPARE(store().activeIndex(), std::nullopt);
    QVERIFY(!m_model->batchQueue().isProcessing());
}

// Every row computes its new value from the current one, because writing a value that is already
// there counts as no change. A width of 7 becomes 8 and any other width becomes 7, so the row
// works whatever slot 2 has stored.
void TestPresetBar::aWatchedChangeMarksTheActiveSlotModified_data()
{
    QTest::addColumn<SettingsChange>("change");
    // Each change moves one watched setting away from what the slot stored.
    const auto row = [](const char* name, SettingsChange change) { QTest::newRow(name) << change; };
    row("primaryWidthPixel",
        [](AppSettings& s) { s.setPrimaryWidthPixel(s.primaryWidthPixel() == 7 ? 8 : 7); });
    row("primaryWidthPercent", [](AppSettings& s) { s.setPrimaryWidthPercent(s.primaryWidthPercent() + 1); });
    row("primaryWidthUnit", [](AppSettings& s) {
        s.setPrimaryWidthUnit(
            s.primaryWidthUnit() == WidthUnit::pixel ? WidthUnit::percent : WidthUnit::pixel);
    });
    // One channel is changed at a time, and the remainder keeps it in range: 255 + 1 wraps to 0.
    row("primaryRed", [](AppSettings& s) { s.setPrimaryRGB((s.primaryRed() + 1) % 256, {}, {}); });
    row("primaryGreen", [](AppSettings& s) { s.setPrimaryRGB({}, (s.primaryGreen() + 1) % 256, {}); });
    row("primaryBlue", [](AppSettings& s) { s.setPrimaryRGB({}, {}, (s.primaryBlue() + 1) % 256); });
    row("doubleBorderEnabled", [](AppSettings& s) { s.setDoubleBorderEnabled(!s.doubleBorderEnabled()); });
    row("secondaryWidthPixel",
        [](AppSettings& s) { s.setSecondaryWidthPixel(s.secondaryWidthPixel() == 7 ? 8 : 7); });
    row("secondaryWidthPercent",
        [](AppSettings& s) { s.setSecondaryWidthPercent(s.secondaryWidthPercent() + 1); });
    row("secondaryWidthUnit", [](AppSettings& s) {
        s.setSecondaryWidthUnit(
            s.secondaryWidthUnit() == WidthUnit::pixel ? WidthUnit::percent : WidthUnit::pixel);
    });
    row("secondaryRed", [](AppSettings& s) { s.setSecondaryRGB((s.secondaryRed() + 1) % 256, {}, {}); });
    row("secondaryGreen", [](AppSettings& s) { s.setSecondaryRGB({}, (s.secondaryGreen() + 1) % 256, {}); });
    row("secondaryBlue", [](AppSettings& s) { s.setSecondaryRGB({}, {}, (s.secondaryBlue() + 1) % 256); });
    row("roundedCornersEnabled",
        [](AppSettings& s) { s.setRoundedCornersEnabled(!s.roundedCornersEnabled()); });
    row("cornerRadiusPercent",
        [](AppSettings& s) { s.setCornerRadiusPercent(s.cornerRadiusPercent() == 33 ? 34 : 33); });
    row("beveledCornersEnabled",
        [](AppSettings& s) { s.setBeveledCornersEnabled(!s.beveledCornersEnabled()); });
    row("bevelDepthPercent",
        [](AppSettings& s) { s.setBevelDepthPercent(s.bevelDepthPercent() == 33 ? 34 : 33); });
    row("shadowEnabled", [](AppSettings& s) { s.setShadowEnabled(!s.shadowEnabled()); });
    row("shadowOffsetPercent",
        [](AppSettings& s) { s.setShadowOffsetPercent(s.shadowOffsetPercent() == 3 ? 4 : 3); });
    row("shadowBlurPercent",
        [](AppSettings& s) { s.setShadowBlurPercent(s.shadowBlurPercent() == 3 ? 4 : 3); });
    row("shadowOpacityPercent",
        [](AppSettings& s) { s.setShadowOpacityPercent(s.shadowOpacityPercent() == 33 ? 34 : 33); });
    row("shadowAngleDegrees",
        [](AppSettings& s) { s.setShadowAngleDegrees(s.shadowAngleDegrees() == 33 ? 34 : 33); });
    row("blackAndWhiteEnabled", [](AppSettings& s) { s.setBlackAndWhiteEnabled(!s.blackAndWhiteEnabled()); });
    // The rows for named choices switch between two values: if the first is set the second is
    // taken, otherwise the first, so the result always differs from the current one.
    row("blackAndWhiteLook", [](AppSettings& s) {
        s.setBlackAndWhiteLook(s.blackAndWhiteLook() == BlackAndWhiteLook::matte ? BlackAndWhiteLook::neutral
                                                                                 : BlackAndWhiteLook::matte);
    });
    row("blackAndWhiteIntensity",
        [](AppSettings& s) { s.setBlackAndWhiteIntensity(s.blackAndWhiteIntensity() == 33 ? 34 : 33); });
    row("blackAndWhiteColorFilter", [](AppSettings& s) {
        s.setBlackAndWhiteColorFilter(s.blackAndWhiteColorFilter() == BlackAndWhiteColorFilter::red
                ? BlackAndWhiteColorFilter::blue
                : BlackAndWhiteColorFilter::red);
    });
    row("outputAspectRatioPreset", [](AppSettings& s) {
        s.setOutputAspectRatioPreset(s.outputAspectRatioPreset() == OutputAspectRatioPreset::square1x1
                ? OutputAspectRatioPreset::classic3x2
                : OutputAspectRatioPreset::square1x1);
    });
    row("outputAspectMode", [](AppSettings& s) {
        s.setOutputAspectMode(s.outputAspectMode() == OutputAspectMode::polaroid
                ? OutputAspectMode::fit
                : OutputAspectMode::polaroid);
    });
    row("smartColorMode", [](AppSettings& s) {
        s.setSmartColorMode(
            s.smartColorMode() == SmartColorMode::edge ? SmartColorMode::dark : SmartColorMode::edge);
    });
    row("smartColorPairIndex",
        [](AppSettings& s) { s.setSmartColorPairIndex(s.smartColorPairIndex() == 5 ? 6 : 5); });
}

void TestPresetBar::aWatchedChangeMarksTheActiveSlotModified()
{
    QFETCH(SettingsChange, change);
    activateAndSettle(2);
    // The setter returns before the bar has judged the change, so the slot is still active in the
    // next check and loses that mark only in drain().
    change(settings());
    QCOMPARE(store().activeIndex(), std::optional(2)); // judged once the change is through
    drain();
    // Active and modified exclude each other here: slot 2 moves from the one index to the other
    // instead of holding both.
    QCOMPARE(store().activeIndex(), std::nullopt);
    QCOMPARE(store().modifiedIndex(), std::optional(2));
    QVERIFY(slot(2)->isModified());
    QVERIFY(m_bar->unsavedBadge()->isShown());
}

void TestPresetBar::goingBackLeavesTheMarkUntilTheSlotIsApplied()
{
    activateAndSettle(2);
    // Remembered so that the exact stored value can be put back. The look can then equal the slot
    // again.
    const double radius = settings().cornerRadiusPercent();
    settings().setCornerRadiusPercent(radius == 33 ? 34 : 33);
    drain();
    QCOMPARE(store().modifiedIndex(), std::optional(2));
    settings().setCornerRadiusPercent(radius);
    drain();
    // The look matches the slot once more and the mark still stands: it records that a change was
    // seen and is not worked out by comparing the two.
    QCOMPARE(settings().currentPresetSnapshot(), store().presets().at(2));
    QCOMPARE(store().modifiedIndex(), std::optional(2));
    QVERIFY(m_bar->unsavedBadge()->isShown());
    // Applying the slot again brings the look back to it and the mark goes.
    QTest::mouseClick(slot(2), Qt::LeftButton);
    drain();
    QCOMPARE(store().activeIndex(), std::optional(2));
    QVERIFY(!m_bar->unsavedBadge()->isShown());
}

void TestPresetBar::changesInTheStoresPauseMarkNothing()
{
    QTest::mouseClick(slot(2), Qt::LeftButton);
    // Still inside the pause that began with the click. The change below is real and the look now
    // differs from the slot, yet the slot stays active.
    m_clock.advanceSeconds(0.1);
    settings().setShadowEnabled(!settings().shadowEnabled());
    drain();
    QCOMPARE(store().activeIndex(), std::optional(2));
    // A rewrite of a value already there is no change, whenever it comes.
    m_clock.advanceSeconds(0.3);
    drain();
    settings().setShadowEnabled(settings().shadowEnabled());
    drain();
    QCOMPARE(store().activeIndex(), std::optional(2));
}

void TestPresetBar::unwatchedSettingsAreLeftToThePanel_data()
{
    QTest::addColumn<SettingsChange>("change");
    QTest::newRow("outer-straight corners") << SettingsChange([](AppSettings& s) {
        s.setRoundedCornersOuterBorderStraight(!s.roundedCornersOuterBorderStraight());
    });
    QTest::newRow("nimbus intensity") << SettingsChange(
        [](AppSettings& s) { s.setNimbusIntensityPercent(s.nimbusIntensityPercent() == 33 ? 34 : 33); });
    QTest::newRow("background") << SettingsChange([](AppSettings& s) {
        s.setOutputBackgroundStyle(s.outputBackgroundStyle() == OutputBackgroundStyle::solid
                ? OutputBackgroundStyle::nimbus
                : OutputBackgroundStyle::solid);
    });
}

// The bar's own watch lets these settings pass, so after drain() the slot is still active. They do
// count as changes to the look: the same edit marks the slot as soon as the model is told that its
// settings changed.
void TestPresetBar::unwatchedSettingsAreLeftToThePanel()
{
    QFETCH(SettingsChange, change);
    activateAndSettle(2);
    change(settings());
    drain();
    QCOMPARE(store().activeIndex(), std::optional(2));
    // The panel's watch of the whole look is the one that tells the store.
    m_model->notifySettingsChanged();
    // No drain() is needed here, as notifySettingsChanged() reaches the store before it returns.
    QCOMPARE(store().modifiedIndex(), std::optional(2));
}

void TestPresetBar::aChangeWhileTheBarIsHiddenIsNotSeen()
{
    activateAndSettle(2);
    m_bar->hide();
    // Made while hidden, this change is not caught up on when the bar is shown again, so slot 2
    // remains active although the look has moved away from it.
    settings().setShadowEnabled(!settings().shadowEnabled());
    drain();
    m_bar->show();
    drain();
    QCOMPARE(store().activeIndex(), std::optional(2));
    // Shown again, it watches again.
    settings().setBlackAndWhiteEnabled(!settings().blackAndWhiteEnabled());
    drain();
    QCOMPARE(store().modifiedIndex(), std::optional(2));
}

void TestPresetBar::theLookAndMarkersReachTheSelectedPreviewImage()
{
    // The look is written to the selected preview image, so there has to be one before a slot is
    // clicked.
    m_model->previewSession().setPreviewSources({photoFixture(QStringLiteral("p.jpg"), 60, 40)});
    settle();
    // The photo's colours arrive from a background count; the look is changed only after.
    QVERIFY(QTest::qWaitFor(
        [this] {
            settle(0.05);
            return !m_model->smartLooks().extractedColors().isEmpty();
        },
        20000));
    PreviewSessionStore& session = m_model->previewSessionStore();
    QVERIFY(session.selectedItem());
    QTest::mouseClick(slot(3), Qt::LeftButton);
    drain();
    QCOMPARE(session.selectedItem()->framePreset, store().presets().at(3));
    QCOMPARE(session.selectedItem()->activePresetSlotIndex, std::optional(3));
    // Ends the pause after the click. Otherwise the change below would not mark slot 3, and the
    // item would get no modified index.
    m_clock.advanceSeconds(0.3);
    settings().setShadowEnabled(!settings().shadowEnabled());
    drain();
    // A watched change carries both parts to the item: the altered look and the slot it came from,
    // now as the modified one.
    QCOMPARE(session.selectedItem()->framePreset, settings().currentPresetSnapshot());
    QCOMPARE(session.selectedItem()->modifiedPresetSlotIndex, std::optional(3));
}

void TestPresetBar::tooltipLines_data()
{
    QTest::addColumn<PresetData>("preset");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expectedAfterHeader");

    // The labels are looked up rather than written out, so the rows hold in whatever language is
    // set. They are read before init() runs for a row, which works because cleanup() leaves no
    // manual language behind.
    const QString single = L10n::t(L10nKey::singleFrame);
    const QString twoFrames = L10n::t(L10nKey::doubleFrame);
    const QString inside = L10n::t(L10nKey::inside);
    const QString outside = L10n::t(L10nKey::outside);
    // This heading is the same text in every language, so it is spelled out here and not looked
    // up.
    const QString smart = QStringLiteral("  Farbharmonie: ");

    PresetData white = whitePixelFrame();
    QTest::newRow("one white frame of 40 px, nothing else")
        << white << 0 << QStringList {single, QStringLiteral("  40 px  #FFFFFF")};

    PresetData percent = white;
    percent.primaryWidthUnit = QStringLiteral("percent");
    percent.primaryWidthPercent = 3;
    QTest::newRow("a percent width keeps one decimal")
        << percent << 1 << QStringList {single, QStringLiteral("  3.0%  #FFFFFF")};

    // "inch" is neither of the two known units, so the width falls back to the pixel value of 12.
    PresetData unknownUnit = white;
    unknownUnit.primaryWidthUnit = QStringLiteral("inch");
    unknownUnit.primaryWidthPixel = 12;
    QTest::newRow("an unknown unit shows the pixels")
        << unknownUnit << 2 << QStringList {single, QStringLiteral("  12 px  #FFFFFF")};

    // 2.24 is shown with one decimal as 2.2%. The colour channels 10, 171 and 300 give 0A, AB and,
    // after limiting to 255, FF.
    PresetData framed = white;
    framed.doubleBorderEnabled = true;
    framed.secondaryWidthUnit = QStringLiteral("percent");
    framed.secondaryWidthPercent = 2.24;
    framed.secondaryRed = 10;
    framed.secondaryGreen = 171;
    framed.secondaryBlue = 300; // stored out of range: shown held to 255
    QTest::newRow("two frames, inside then outside")
        << framed << 7
        << QStringList {twoFrames, QStringLiteral("  ") + inside + QStringLiteral(":  40 px  #FFFFFF"),
               QStringLiteral("  ") + outside + QStringLiteral(":  2.2%  #0AABFF")};

    // Two ways of shortening numbers meet in this row. Offset and blur are rounded to one decimal,
    // 1.84 to 1.8 and 2.26 to 2.3, while the others lose their fraction: 12.9 to 12, 7.5 to 7,
    // 28.7 to 28, 359.9 to 359 and 99.5 to 99. Both corner lines appear when both flags are set,
    // and the polaroid mode borrows the label for fill.
    PresetData options = white;
    options.roundedCornersEnabled = true;
    options.cornerRadiusPercent = 12.9;
    options.beveledCornersEnabled = true;
    options.bevelDepthPercent = 7.5;
    options.shadowEnabled = true;
    options.shadowOffsetPercent = 1.84;
    options.shadowBlurPercent = 2.26;
    options.shadowOpacityPercent = 28.7;
    options.shadowAngleDegrees = 359.9;
    options.blackAndWhiteEnabled = true;
    options.blackAndWhiteLook = QStringLiteral("highContrast");
    options.blackAndWhiteIntensity = 99.5;
    options.blackAndWhiteColorFilter = QStringLiteral("red");
    options.outputAspectRatioPreset = QStringLiteral("portrait4x5");
    options.outputAspectMode = QStringLiteral("polaroid");
    QTest::newRow("every option, both corner flags, a polaroid")
        << options << 0
        << QStringList {single, QStringLiteral("  40 px  #FFFFFF"),
               QStringLiteral("  ") + L10n::t(L10nKey::roundedCorners) + QStringLiteral(": 12%"),
               QStringLiteral("  ") + L10n::t(L10nKey::beveledCorners) + QStringLiteral(": 7%"),
               QStringLiteral("  ") + L10n::t(L10nKey::shadow) + QStringLiteral(": 1.8% / 2.3% / 28% / 359°"),
               QStringLiteral("  ") + L10n::t(L10nKey::blackAndWhite) + QStringLiteral(": ")
                   + L10n::t(L10nKey::blackAndWhiteHighContrast) + QStringLiteral(" · 99% · R"),
               QStringLiteral("  ") + L10n::t(L10nKey::format) + QStringLiteral(": 4:5 · ")
                   + L10n::t(L10nKey::aspectModeFill)};

    // Names that are not known still give a full line with a fallback in each place, and an
    // intensity of 0 is printed rather than left out. The format line appears because square1x1 is
    // a known format. Only its mode is unknown.
    PresetData oddNames = white;
    oddNames.blackAndWhiteEnabled = true;
    oddNames.blackAndWhiteLook = QStringLiteral("sepia");
    oddNames.blackAndWhiteIntensity = 0;
    oddNames.blackAndWhiteColorFilter = QStringLiteral("orange");
    oddNames.outputAspectRatioPreset = QStringLiteral("square1x1");
    oddNames.outputAspectMode = QStringLiteral("stretch");
    QTest::newRow("unknown names: neutral, a dash, fit")
        << oddNames << 0
        << QStringList {single, QStringLiteral("  40 px  #FFFFFF"),
               QStringLiteral("  ") + L10n::t(L10nKey::blackAndWhite) + QStringLiteral(": ")
                   + L10n::t(L10nKey::blackAndWhiteNeutral) + QStringLiteral(" · 0% · —"),
               QStringLiteral("  ") + L10n::t(L10nKey::format) + QStringLiteral(": 1:1 · ")
                   + L10n::t(L10nKey::aspectModeFit)};

    // The format decides whether there is a line at all: a valid mode such as fill does not bring
    // one about on its own.
    PresetData original = white;
    original.outputAspectMode = QStringLiteral("fill");
    original.outputAspectRatioPreset = QStringLiteral("nonsense");
    QTest::newRow("an original or unknown format has no line, whatever its mode")
        << original << 0 << QStringList {single, QStringLiteral("  40 px  #FFFFFF")};

    // Starts from the two-frame preset with a valid blue of 255, which prints the same #0AABFF.
    // Pair 2 stands for vibrant and dark, and the pair is shown in place of the stored single mode
    // 1.
    PresetData pair = framed;
    pair.secondaryBlue = 255;
    pair.smartColorPairIndex = 2;
    pair.smartColorMode = 1;
    const QStringList framedLines {twoFrames,
        QStringLiteral("  ") + inside + QStringLiteral(":  40 px  #FFFFFF"),
        QStringLiteral("  ") + outside + QStringLiteral(":  2.2%  #0AABFF")};
    QTest::newRow("two frames with a pair: the pair's two modes")
        << pair << 0
        << (QStringList(framedLines) << smart + QStringLiteral("① ") + pillLabel(SmartColorMode::vibrant)
                   + QStringLiteral("  ② ") + pillLabel(SmartColorMode::dark));

    // Index 0 means no pair, so the stored mode 1 comes through, shown as dominant.
    PresetData noPair = pair;
    noPair.smartColorPairIndex = 0;
    QTest::newRow("two frames without a pair: the single mode")
        << noPair << 0 << (QStringList(framedLines) << smart + pillLabel(SmartColorMode::dominant));

    // Index 27 is out of range and must not be looked up. The line then depends on the single
    // mode, and mode 0 has none, so only the frame lines remain.
    PresetData pastTheTable = pair;
    pastTheTable.smartColorPairIndex = 27;
    pastTheTable.smartColorMode = 0;
    QTest::newRow("a pair index past the table names no pair") << pastTheTable << 0 << framedLines;

    // Far out of range as well, but with mode 5 set, so the fallback to the single mode becomes
    // visible as edge.
    PresetData pastTheTableWithMode = pastTheTable;
    pastTheTableWithMode.smartColorPairIndex = 4000;
    pastTheTableWithMode.smartColorMode = 5;
    QTest::newRow("a pair index past the table leaves the single mode")
        << pastTheTableWithMode << 0 << (QStringList(framedLines) << smart + pillLabel(SmartColorMode::edge));

    // A pair needs two frames. With one frame index 3 is ignored, and the single mode 9 names
    // nothing, so no line is left.
    PresetData singleWithPair = white;
    singleWithPair.smartColorPairIndex = 3;
    singleWithPair.smartColorMode = 9;
    QTest::newRow("one frame ignores the pair; an unknown mode has no line")
        << singleWithPair << 0 << QStringList {single, QStringLiteral("  40 px  #FFFFFF")};
}

void TestPresetBar::tooltipLines()
{
    QFETCH(PresetData, preset);
    QFETCH(int, index);
    QFETCH(QStringList, expectedAfterHeader);
    // Three entries come before the look: the slot's name counted from 1, the hint about saving,
    // and an empty line. The whole list is compared, so a line too many fails as well as a missing
    // one.
    const QStringList expected = QStringList {QStringLiteral("Preset %1").arg(index + 1),
                                     L10n::t(L10nKey::presetSaveTooltip), QString()}
        + expectedAfterHeader;
    QCOMPARE(PresetBarView::presetTooltip(preset, index).split(QLatin1Char('\n')), expected);
}

void TestPresetBar::tooltipsFollowTheLanguageAndTheStore()
{
    PresetData pair = whitePixelFrame();
    pair.doubleBorderEnabled = true;
    pair.smartColorPairIndex = 1;
    // Saved straight into the store with no click on the bar, so the slot has to learn of it from
    // the store.
    store().save(pair, 0);
    L10n::setManualLanguageCode(QStringLiteral("de"));
    // Read without drain(): the tooltip must already follow both the save and the change of
    // language.
    const QStringList lines = slot(0)->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("Vorgabe 1"));
    QCOMPARE(lines.at(1), L10n::t(L10nKey::presetSaveTooltip));
    // The check above compares two looked-up texts and would pass with an untranslated hint. This
    // one makes sure that the German text differs from the English.
    QVERIFY(lines.at(1) != L10n::table(QStringLiteral("en")).value(QStringLiteral("presetSaveTooltip")));
    // With two frames and pair 1 the smart colour line comes last and starts with the first of the
    // pair's modes.
    QVERIFY(lines.last().startsWith(QStringLiteral("  Farbharmonie: ① ")));
    // Saved into, the slot is in use, and its name says so.
    QVERIFY(slot(0)->isActive());
    QCOMPARE(slot(0)->accessibleName(), QStringLiteral("Vorgabe 1, in Verwendung"));
    QCOMPARE(m_bar->titleLabel()->text(), L10n::t(L10nKey::presets));
    QCOMPARE(m_bar->collapseButton()->accessibleName(), L10n::t(L10nKey::presetsCollapseA11y));
}

void TestPresetBar::theFoldedLineShowsTheSlotInView_data()
{
    QTest::addColumn<std::optional<int>>("active");
    QTest::addColumn<std::optional<int>>("modified");
    QTest::addColumn<int>("shown");
    // The index to show is the active slot if there is one, else the modified slot, else slot 0.
    // It counts from 0, while the folded line draws it counted from 1.
    QTest::newRow("no marks: the first slot, no wide capsule")
        << std::optional<int>() << std::optional<int>() << 0;
    QTest::newRow("an active slot") << std::optional<int>(5) << std::optional<int>() << 5;
    QTest::newRow("only a modified slot: red and narrow")
        << std::optional<int>() << std::optional<int>(3) << 3;
}

void TestPresetBar::theFoldedLineShowsTheSlotInView()
{
    QFETCH(std::optional<int>, active);
    QFETCH(std::optional<int>, modified);
    QFETCH(int, shown);
    // Follows the same order as the rows: 5 for the active row and 3 for the modified one. With
    // neither mark the value 0 goes unused, since no slot is clicked.
    const int marked = active.value_or(modified.value_or(0));
    if (active || modified) {
        activateAndSettle(marked);
        // A slot becomes modified only by first being active, so this row applies slot 3 and then
        // changes the look.
        if (modified) {
            settings().setShadowEnabled(!settings().shadowEnabled());
            drain();
        }
    }
    // Makes sure that the marks the row asks for are really set, which also stops the test here if
    // activateAndSettle() failed.
    QCOMPARE(store().activeIndex(), active);
    QCOMPARE(store().modifiedIndex(), modified);
    // Folds the bar through the panel's flag instead of a click. The bar has to follow at once, as
    // nothing is drained before the checks.
    m_panel->setFlag(PanelState::Flag::presetsCollapsed, true);
    PresetCollapsedSummary* summary = m_bar->collapsedSummary();
    QVERIFY(summary->isVisible());
    QCOMPARE(summary->shownIndex(), shown);
    QCOMPARE(summary->drawnText(), QString::number(shown + 1));
    for (int i = 0; i < PresetStore::slotCount; ++i) {
        const double width = summary->indicatorRect(i).width();
        // Only the active slot gets the wide capsule, and a modified one stays narrow. An empty
        // optional never equals an int, so without an active slot every width must be the narrow
        // one.
        QCOMPARE(width,
            active == i ? PresetCollapsedSummary::activeIndicatorWidth
                        : PresetCollapsedSummary::indicatorWidth);
    }
    if (modified) {
        const QColor red = summary->indicatorColor(*modified);
        // rgb() leaves out the alpha channel, so an indicator drawn with some transparency would
        // still match.
        QCOMPARE(red.rgb(), PanelColors::standardRed().rgb());
    }
    if (active)
        QCOMPARE(summary->indicatorColor(*active).rgb(), PanelColors::accent().rgb());
}

void TestPresetBar::theChevronFoldsTheBar()
{
    // Taken while the bar is open and unmarked, as the measure for both the folded and the
    // reopened bar.
    const int openHeight = m_bar->sizeHint().height();
    QVERIFY(m_bar->trayArea()->isVisible());
    QVERIFY(!m_bar->collapsedSummary()->isVisible());
    QTest::mouseClick(m_bar->collapseButton(), Qt::LeftButton);
    QVERIFY(m_panel->flag(PanelState::Flag::presetsCollapsed));
    QVERIFY(!m_bar->trayArea()->isVisible());
    QVERIFY(!slot(0)->isVisible());
    QVERIFY(m_bar->collapsedSummary()->isVisible());
    QCOMPARE(m_bar->collapseButton()->accessibleName(), L10n::t(L10nKey::presetsExpandA11y));
    // Folding has to save more than the height of one tile. A bar that hid its slots but kept
    // their space would fail here.
    QVERIFY(m_bar->sizeHint().height() < openHeight - PresetSlotButton::tileHeight);
    // Folded, the bar still watches the look.
    m_bar->activatePreset(1);
    drain();
    m_clock.advanceSeconds(0.3);
    settings().setShadowEnabled(!settings().shadowEnabled());
    drain();
    QCOMPARE(store().modifiedIndex(), std::optional(1));
    QTest::mouseClick(m_bar->collapseButton(), Qt::LeftButton);
    QVERIFY(!m_panel->flag(PanelState::Flag::presetsCollapsed));
    QVERIFY(slot(0)->isVisible());
    // Slot 1 is marked modified by now, so this also shows that the mark does not change the
    // height of the open bar.
    QCOMPARE(m_bar->sizeHint().height(), openHeight);
}

// Supplies main() with an application object and runs the test slots. The class with Q_OBJECT is
// defined in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(TestPresetBar)
#include "TestPresetBar.moc"
