/*
 * Drives the output part of the preferences sheet through its real controls and checks the result
 * in the live settings, the stored defaults and the text beside the control. A test first puts its
 * starting values into the model's settings and then opens the sheet, which reads them; several go
 * on to change a setting afterwards to see the sheet follow. Pure rounding rules are also checked
 * by calling the view's static functions directly. The model, its defaults file and the sheet's
 * host are shared members, built anew for each run and torn down in reverse order.
 */
#include "AppSettings.h"
#include "ArrowStepNumberField.h"
#include "ContinuousSlider.h"
#include "EdgeContrast.h"
#include "L10n.h"
#include "ModelTestFixture.h"
#include "PanelColors.h"
#include "PreferencesSheetHost.h"
#include "PrefsKeyLoopConfigurator.h"
#include "PrefsSegmentedPicker.h"
#include "PrefsTile.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QStyleOptionButton>
#include <QTest>

// The encoder settings and the size limit: what each slider, field and picker writes, rounded as
// the control shows it, and the reset of the output settings while the sheet shows.
class TestPreferencesOutput : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init and cleanup around every data row, not just around each test, so no row
    // sees a setting or a sheet left by the row before it.
    void init();
    void cleanup();

    void qualityRoundsToHundredthsHalfAwayFromZero_data();
    void qualityRoundsToHundredthsHalfAwayFromZero();
    void qualitySlidersWriteOnlyTheirOwnSetting_data();
    void qualitySlidersWriteOnlyTheirOwnSetting();
    void aStoredQualityOutOfRangeShowsClamped();
    void pngSliderWritesWholeLevels_data();
    void pngSliderWritesWholeLevels();
    void tiffPickerWritesTheCaseName();
    void tiffCardNamesItsPickerOnce();
    void recommendedValuesStayFixed();
    void sizeSegmentFollowsTheStoredLimit_data();
    void sizeSegmentFollowsTheStoredLimit();
    void sizeSegmentWritesTheLimit();
    void theUnchosenLimitIsOfferedAsUnavailable();
    void sizeCardHasNoEmptyRoom_data();
    void sizeCardHasNoEmptyRoom();
    void sharpenLabelReadsAsEnabled_data();
    void sharpenLabelReadsAsEnabled();
    void checkBoxesStandOutOnTheirCards_data();
    void checkBoxesStandOutOnTheirCards();
    void sizeSliderSnapsToFifty_data();
    void sizeSliderSnapsToFifty();
    void sizeFieldWritesWholePixels_data();
    void sizeFieldWritesWholePixels();
    void sizeFieldOffersWhatTheEngineKeeps_data();
    void sizeFieldOffersWhatTheEngineKeeps();
    void sharpeningSurvivesTheSegment();
    void resetRestoresTheOutputDefaults();

private:
    void openSheet();
    static void moveSlider(ContinuousSlider* slider, double value, double minimum, double maximum);

    // Empty until openSheet runs. It is built on a reference to the fixture's model, so it must
    // not outlive that model.
    std::unique_ptr<PreferencesSheetHost> m_host;
};

// Prepares the model but opens no sheet, because tests have to store their starting values before
// the sheet is built from them.
void TestPreferencesOutput::init()
{
    setUpModelTest();
    makePixelModel();
}

void TestPreferencesOutput::cleanup()
{
    // The sheet goes first: it still refers to the model that the next call tears down.
    m_host.reset();
    tearDownModelTest();
}

// Call this once the starting settings are in place. Lookups through m_host are valid only after
// it, and a second call would replace the sheet and leave earlier control pointers dangling.
void TestPreferencesOutput::openSheet()
{
    m_host = std::make_unique<PreferencesSheetHost>(*m_model);
}

// Moves the slider by position, which runs from 0 at the left end to 1 at the right, so the value
// is scaled by the range first. For 4.5 on a range of 0 to 9 the position is 0.5. The caller
// passes the slider's own range, with maximum above minimum; nothing is clamped here.
void TestPreferencesOutput::moveSlider(ContinuousSlider* slider, double value, double minimum, double maximum)
{
    slider->moveTo((value - minimum) / (maximum - minimum));
}

void TestPreferencesOutput::qualityRoundsToHundredthsHalfAwayFromZero_data()
{
    QTest::addColumn<double>("dragged");
    QTest::addColumn<double>("stored");
    QTest::newRow("0.873 rounds down") << 0.873 << 0.87;
    QTest::newRow("0.877 rounds up") << 0.877 << 0.88;
    // 0.875 has an exact binary form, so this is a true tie: 87.5 hundredths goes up to 88. A tie
    // such as 0.865 has no exact form and would test the nearest double instead.
    QTest::newRow("0.875, half, rounds up") << 0.875 << 0.88;
    QTest::newRow("below the range") << 0.01 << 0.05;
    QTest::newRow("above the range") << 1.2 << 1.0;
}

void TestPreferencesOutput::qualityRoundsToHundredthsHalfAwayFromZero()
{
    QFETCH(double, dragged);
    QFETCH(double, stored);
    // Calls the rounding function without a sheet, so a failure here points at the rule and not at
    // the slider. Out-of-range input is expected to end at 0.05 or 1.0, not to be rejected.
    QCOMPARE(PreferencesOverlayView::roundedQuality(dragged), stored);
}

// Each row picks an output format other than the card's own, which shows that a quality can be set
// while another format is selected. Positions follow from the range 0.05 to 1.00: 0.873 lies at
// (0.873 - 0.05) / 0.95, about 0.866 of the way.
void TestPreferencesOutput::qualitySlidersWriteOnlyTheirOwnSetting_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<OutputFormatMode>("format");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("JPEG, left end, format PNG")
        << "prefsJPEGQuality" << OutputFormatMode::png << 0.0 << 0.05 << "0.05";
    QTest::newRow("JPEG, right end, format original")
        << "prefsJPEGQuality" << OutputFormatMode::original << 1.0 << 1.0 << "1.00";
    QTest::newRow("JPEG, 0.873, format TIFF")
        << "prefsJPEGQuality" << OutputFormatMode::tiff << (0.873 - 0.05) / 0.95 << 0.87 << "0.87";
    QTest::newRow("HEIC, 0.877, format JPEG")
        << "prefsHEIFQuality" << OutputFormatMode::jpeg << (0.877 - 0.05) / 0.95 << 0.88 << "0.88";
}

void TestPreferencesOutput::qualitySlidersWriteOnlyTheirOwnSetting()
{
    QFETCH(QString, card);
    QFETCH(OutputFormatMode, format);
    QFETCH(double, position);
    QFETCH(double, stored);
    QFETCH(QString, text);
    AppSettings& settings = m_model->settings();
    settings.setOutputFormatMode(format);
    openSheet();
    auto* slider = m_host->sheet().findChild<ContinuousSlider*>(card + QStringLiteral("Slider"));
    // The lookup gives null for an unknown name, so the pointer is checked before use. The slider
    // must be enabled whatever the output format is.
    QVERIFY(slider && slider->isEnabled());
    slider->moveTo(position);

    // One body serves both cards: the card's name decides which setting must have changed and
    // which must still hold its default of 0.95.
    const bool jpeg = card == QLatin1String("prefsJPEGQuality");
    QCOMPARE(jpeg ? settings.jpegQuality() : settings.heicQuality(), stored);
    QCOMPARE(jpeg ? settings.heicQuality() : settings.jpegQuality(), 0.95);
    QCOMPARE(settings.pngCompression(), 6);
    // Reads the stored defaults as well as the settings object. The comparison is between
    // optionals, so a key that was never written fails just like a wrong value.
    QCOMPARE(m_file->defaults().realValue(card == QLatin1String("prefsJPEGQuality")
                     ? QStringLiteral("jpegQuality")
                     : QStringLiteral("heicQuality")),
        std::optional(stored));
    QCOMPARE(m_host->sheet().findChild<QLabel*>(card + QStringLiteral("Value"))->text(), text);
}

// Out-of-range values can only come from the stored file here, so the model is rebuilt from JSON
// instead of going through the setters. The labels must show the nearest end of the range: 1.5 as
// 1.00 and -2.0 as 0.05.
void TestPreferencesOutput::aStoredQualityOutOfRangeShowsClamped()
{
    remakeModel(QJsonObject {{"jpegQuality", 1.5}, {"heicQuality", -2.0}});
    openSheet();
    QCOMPARE(m_host->control<QLabel>("prefsJPEGQualityValue")->text(), QStringLiteral("1.00"));
    QCOMPARE(m_host->control<QLabel>("prefsHEIFQualityValue")->text(), QStringLiteral("0.05"));
}

void TestPreferencesOutput::pngSliderWritesWholeLevels_data()
{
    QTest::addColumn<double>("released");
    QTest::addColumn<int>("level");
    QTest::newRow("4.4 gives 4") << 4.4 << 4;
    // 4.5 on a range of 0 to 9 is position 0.5, which scales back to exactly 4.5, so the row tests
    // a real tie and expects it to go up.
    QTest::newRow("4.5 gives 5") << 4.5 << 5;
    QTest::newRow("left end") << 0.0 << 0;
    QTest::newRow("right end") << 9.0 << 9;
}

// The level must agree in three places after one move: the settings, the stored integer and the
// label.
void TestPreferencesOutput::pngSliderWritesWholeLevels()
{
    QFETCH(double, released);
    QFETCH(int, level);
    openSheet();
    moveSlider(m_host->control<ContinuousSlider>("prefsPNGCompressionSlider"), released, 0, 9);
    QCOMPARE(m_model->settings().pngCompression(), level);
    QCOMPARE(m_file->defaults().integerValue(QStringLiteral("pngCompression")), std::optional<qint64>(level));
    QCOMPARE(m_host->control<QLabel>("prefsPNGCompressionValue")->text(), QString::number(level));
}

void TestPreferencesOutput::tiffPickerWritesTheCaseName()
{
    openSheet();
    auto* picker = m_host->control<QComboBox>("prefsTIFFCompressionPicker");
    QCOMPARE(picker->count(), 4);
    QCOMPARE(picker->currentIndex(), 0);
    picker->setCurrentIndex(2);
    // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
    // test emits it itself to stand in for that choice.
    Q_EMIT picker->activated(2);
    QCOMPARE(m_model->settings().tiffCompressionMode(), TiffCompressionMode::lzw);
    // The file holds the name of the case as text, not the picker's index, so the stored choice
    // does not depend on the order of the entries.
    QCOMPARE(
        m_file->defaults().textValue(QStringLiteral("tiffCompressionMode")), std::optional<QString>("lzw"));
    // The other direction: a change made in the settings while the sheet is open must move the
    // picker, here to the last of its four entries.
    m_model->settings().setTiffCompressionMode(TiffCompressionMode::zip);
    QCOMPARE(picker->currentIndex(), 3);
}

// Counts only labels that are shown and carry the title, so a hidden label may still serve as the
// picker's buddy without counting as a second title.
void TestPreferencesOutput::tiffCardNamesItsPickerOnce()
{
    openSheet();
    auto* picker = m_host->control<QComboBox>("prefsTIFFCompressionPicker");
    QWidget* card = picker->parentWidget();
    QVERIFY(qobject_cast<PrefsTile*>(card));
    const QString title = L10n::t(L10nKey::prefsTIFFCompression);
    int shown = 0;
    bool named = false;
    for (QLabel* label : card->findChildren<QLabel*>()) {
        if (PreferencesSheetHost::isShown(label) && label->text() == title)
            ++shown;
        named = named || label->buddy() == picker;
    }
    // The title alone says what the picker sets; a screen reader hears it as the picker's name.
    QCOMPARE(shown, 1);
    QVERIFY(named);
    QCOMPARE(picker->accessibleName(), title);
}

// The stored values are moved away from 0.95 and 6 first. If the hints were built from the current
// settings, they would then read 0.50 and 1 and the counts would fail.
void TestPreferencesOutput::recommendedValuesStayFixed()
{
    m_model->settings().setJPEGQuality(0.5);
    m_model->settings().setPNGCompression(1);
    openSheet();
    QStringList texts;
    for (const QLabel* label : m_host->sheet().findChildren<QLabel*>())
        texts << label->text();
    // Two matches are expected because JPEG and HEIC share the wording and the value; the PNG hint
    // has its own text and appears once.
    QCOMPARE(texts.count(L10n::tf(L10nKey::prefsQualityRecommendedFmt, QStringLiteral("0.95"))), 2);
    QCOMPARE(texts.count(L10n::tf(L10nKey::prefsPNGRecommendedFmt, QStringLiteral("6"))), 1);
}

// Mode 1 stands for a long-edge limit and mode 0 for none, where the stored limit is 0.
void TestPreferencesOutput::sizeSegmentFollowsTheStoredLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("mode");
    QTest::newRow("a limit of 2400") << 2400 << 1;
    QTest::newRow("no limit") << 0 << 0;
}

void TestPreferencesOutput::sizeSegmentFollowsTheStoredLimit()
{
    QFETCH(int, limit);
    QFETCH(int, mode);
    m_model->settings().setOutputMaxLongEdge(limit);
    openSheet();
    QCOMPARE(m_host->sheet().resolutionMode(), mode);
    QCOMPARE(m_host->control<PrefsSegmentedPicker>("prefsResolutionPicker")->selectedIndex(), mode);
    auto* advanced = m_host->control<QWidget>("prefsResolutionAdvanced");
    // Shown in both modes, out of reach without a limit.
    QVERIFY(PreferencesSheetHost::isShown(advanced));
    QCOMPARE(advanced->isEnabled(), mode == 1);
    // Without a limit the group is not only disabled but also lets mouse events pass through to
    // what lies beneath it.
    QCOMPARE(advanced->testAttribute(Qt::WA_TransparentForMouseEvents), mode == 0);
    // The room stays the same either way.
    QCOMPARE(advanced->height(), 54);
    if (mode == 1) {
        QCOMPARE(m_host->control<ContinuousSlider>("prefsMaxEdgeSlider")->value(), 2400.0);
        QCOMPARE(m_host->control<ArrowStepNumberField>("prefsMaxEdgeField")->text(), QStringLiteral("2400"));
    }
}

void TestPreferencesOutput::theUnchosenLimitIsOfferedAsUnavailable()
{
    m_model->settings().setOutputMaxLongEdge(0);
    openSheet();
    // The order matters: entry 1, the number field, is the one looked up in the key loop below.
    const QList<QWidget*> controls {m_host->control<QWidget>("prefsMaxEdgeSlider"),
        m_host->control<QWidget>("prefsMaxEdgeField"),
        m_host->control<QWidget>("prefsSharpenAfterDownscale")};
    // Asks the accessibility interface instead of the widgets, as a screen reader would. A single
    // invisible control makes the result an empty list, which equals neither expected list of
    // three, so the comparison fails in both states.
    const auto offered = [&controls] {
        QList<bool> available;
        for (QWidget* control : controls) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
            // In the tree either way, as the eye sees them; usable only with a limit.
            if (accessible->state().invisible)
                return QList<bool>();
            available << !accessible->state().disabled;
        }
        return available;
    };
    auto* advanced = m_host->control<QWidget>("prefsResolutionAdvanced");
    QCOMPARE(offered(), QList<bool>(3, false));
    // Dimmed, they show the limit the other segment starts from.
    QCOMPARE(m_host->control<ArrowStepNumberField>("prefsMaxEdgeField")->text(), QStringLiteral("1500"));
    auto* picker = m_host->control<PrefsSegmentedPicker>("prefsResolutionPicker");
    auto* loop = m_host->sheet().findChild<PrefsKeyLoopConfigurator*>();
    // The key loop is filled some time after the sheet opens. Waiting until it holds something
    // keeps the next check from passing merely because the loop is still empty.
    QTRY_VERIFY(!loop->loop().isEmpty());
    QVERIFY(!loop->loop().contains(controls.at(1)));
    QTest::mouseClick(picker->segment(1), Qt::LeftButton);
    QCOMPARE(offered(), QList<bool>(3, true));
    // Tab reaches them once they take input.
    QTRY_VERIFY(loop->loop().contains(controls.at(1)));
    // Taken while the limit is on, to be compared with the position after switching back.
    const int top = advanced->y();
    QTest::mouseClick(picker->segment(0), Qt::LeftButton);
    QCOMPARE(offered(), QList<bool>(3, false));
    // The card keeps its height and the group its place.
    QCOMPARE(advanced->height(), 54);
    QCOMPARE(advanced->y(), top);
}

void TestPreferencesOutput::sizeCardHasNoEmptyRoom_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("own size") << 0;
    QTest::newRow("long edge") << 2400;
}

void TestPreferencesOutput::sizeCardHasNoEmptyRoom()
{
    QFETCH(int, limit);
    m_model->settings().setOutputMaxLongEdge(limit);
    openSheet();
    // The window has to be on screen before measuring, so that the layouts have given the children
    // their final geometry.
    m_host->window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->window()));
    auto* group = m_host->control<QWidget>("prefsResolutionGroup");
    // The lowest control the card shows; below it there is only the card's padding and the room the
    // controls' row keeps for itself.
    int lowest = 0;
    // Only widgets without child widgets count. A container reaches down over its own padding and
    // would hide the very gap being measured. Each bottom edge is mapped into the group's
    // coordinates, since the controls sit at different depths.
    for (QWidget* child : group->findChildren<QWidget*>()) {
        if (PreferencesSheetHost::isShown(child) && child->findChildren<QWidget*>().isEmpty())
            lowest = std::max(lowest, child->mapTo(group, QPoint(0, child->height())).y());
    }
    QVERIFY2(group->height() - lowest <= 24,
        qPrintable(QStringLiteral("%1 px empty below the last control").arg(group->height() - lowest)));
}

void TestPreferencesOutput::sharpenLabelReadsAsEnabled_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestPreferencesOutput::sharpenLabelReadsAsEnabled()
{
    QFETCH(bool, dark);
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    m_model->settings().setInterfaceAppearanceMode(
        dark ? InterfaceAppearanceMode::dark : InterfaceAppearanceMode::light);
    // The check box is enabled only while a limit is set, and the enabled colours are what this
    // test is about.
    m_model->settings().setOutputMaxLongEdge(2400);
    openSheet();
    auto* sharpen = m_host->control<QCheckBox>("prefsSharpenAfterDownscale");
    auto* suffix = m_host->control<QCheckBox>("prefsNamingSuffix");
    QVERIFY(sharpen->isEnabled());
    // An enabled check box is labelled like the sheet's other one, not in the grey of a hint.
    const QColor label = sharpen->palette().color(QPalette::Active, QPalette::WindowText);
    QCOMPARE(label, PanelColors::primaryText(scheme));
    QCOMPARE(label, suffix->palette().color(QPalette::Active, QPalette::WindowText));
    // WindowText and ButtonText must agree, because which of the two roles a style uses for a
    // check box label can differ.
    QCOMPARE(sharpen->palette().color(QPalette::Active, QPalette::ButtonText), label);
    // Out of reach it is dimmer, so the two states differ.
    const QColor unavailable = sharpen->palette().color(QPalette::Disabled, QPalette::WindowText);
    // Dimming is judged by alpha, so the disabled colour must be more transparent than the enabled
    // one, not merely a different shade.
    QVERIFY(unavailable.alphaF() < label.alphaF());
}

// Choosing the first segment overwrites the limit with 0, so the earlier 3000 is gone. Going back
// starts from 1500 and does not bring 3000 back.
void TestPreferencesOutput::sizeSegmentWritesTheLimit()
{
    AppSettings& settings = m_model->settings();
    settings.setOutputMaxLongEdge(3000);
    openSheet();
    auto* picker = m_host->control<PrefsSegmentedPicker>("prefsResolutionPicker");
    QTest::mouseClick(picker->segment(0), Qt::LeftButton);
    QCOMPARE(settings.outputMaxLongEdge(), 0);
    QTest::mouseClick(picker->segment(1), Qt::LeftButton);
    QCOMPARE(settings.outputMaxLongEdge(), 1500);
    QCOMPARE(
        m_file->defaults().integerValue(QStringLiteral("outputMaxLongEdge")), std::optional<qint64>(1500));

    // No limit set while the sheet shows, by the reset for one, turns the segment to the own size.
    settings.setOutputMaxLongEdge(0);
    QCOMPARE(m_host->sheet().resolutionMode(), 0);
    QCOMPARE(picker->selectedIndex(), 0);
    QVERIFY(!m_host->control<QWidget>("prefsResolutionAdvanced")->isEnabled());
    // Any limit above 0 set from outside turns the segment back as well, without a click.
    settings.setOutputMaxLongEdge(2400);
    QCOMPARE(m_host->sheet().resolutionMode(), 1);
    QCOMPARE(picker->selectedIndex(), 1);
}

void TestPreferencesOutput::sizeFieldOffersWhatTheEngineKeeps_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("stored");
    QTest::newRow("200 is the smallest limit") << "200" << int(Qt::Key_Return) << 200;
    QTest::newRow("199 is not taken") << "199" << int(Qt::Key_Return) << 1500;
    QTest::newRow("0 is not taken") << "0" << int(Qt::Key_Return) << 1500;
    // The expected 300 shows that only the minus sign is refused: the digits after it are still
    // typed and make a valid limit.
    QTest::newRow("-300 is not taken") << "-300" << int(Qt::Key_Return) << 300;
    // A full step of 50 would give 170, below the smallest limit, so the step ends at 200.
    QTest::newRow("down from 220 stops at 200") << "220" << int(Qt::Key_Down) << 200;
}

// The field writes no limit the engine would raise; what it does not take gives way to the stored
// limit when the editing ends, and the segment stays with a limit.
void TestPreferencesOutput::sizeFieldOffersWhatTheEngineKeeps()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, stored);
    // A valid limit to fall back on: rows whose text is refused must end with this 1500 in both
    // the setting and the field.
    m_model->settings().setOutputMaxLongEdge(1500);
    openSheet();
    auto* field = m_host->control<ArrowStepNumberField>("prefsMaxEdgeField");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
    // Return ends the editing, which is when refused text gives way; the Down row steps the typed
    // number instead.
    QTest::keyClick(field, Qt::Key(key));
    QCOMPARE(m_model->settings().outputMaxLongEdge(), stored);
    QCOMPARE(field->text(), QString::number(stored));
    QCOMPARE(m_host->sheet().resolutionMode(), 1);
}

// Crosses both check boxes with both appearances, since the box is drawn on different surfaces and
// in different colours in each.
void TestPreferencesOutput::checkBoxesStandOutOnTheirCards_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) {
        const char* appearance = dark ? "dark" : "light";
        // On an inset tile and on a section card.
        QTest::addRow("file-name suffix, %s", appearance) << QStringLiteral("prefsNamingSuffix") << dark;
        QTest::addRow("sharpening, %s", appearance) << QStringLiteral("prefsSharpenAfterDownscale") << dark;
    }
}

void TestPreferencesOutput::checkBoxesStandOutOnTheirCards()
{
    QFETCH(QString, box);
    QFETCH(bool, dark);
    AppSettings& settings = m_model->settings();
    settings.setInterfaceAppearanceMode(
        dark ? InterfaceAppearanceMode::dark : InterfaceAppearanceMode::light);
    // Each setting has its part: the limit enables the sharpening box, export mode brings up the
    // suffix section, and both boxes are off so that the bare outline is measured and not a
    // filled, ticked box.
    settings.setOutputMaxLongEdge(2400);
    settings.setSharpenAfterDownscale(false);
    settings.setAppendBorderInfoToFilename(false);
    settings.setExportModeEnabled(true);
    openSheet();
    QWidget& window = m_host->window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* toggle = m_host->sheet().findChild<QCheckBox*>(box);
    QVERIFY(PreferencesSheetHost::isShown(toggle) && toggle->isEnabled() && !toggle->isChecked());
    QStyleOptionButton option;
    option.initFrom(toggle);
    // The style gives the indicator in the check box's own coordinates; it is moved into the
    // window's because the picture is taken of the whole window.
    const QRectF indicator
        = QRectF(toggle->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, toggle))
              .translated(QPointF(toggle->mapTo(&window, QPoint(0, 0))));
    const QImage shot = window.grab().toImage();
    // A point two pixels left of the indicator at half its height, on the card's surface, for the
    // outline to be compared with.
    const QPoint beside(int(indicator.left()) - 2, int(indicator.center().y()));
    const double contrast = EdgeContrast::along(shot, indicator, false, beside);
    QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1:1").arg(contrast, 0, 'f', 2)));
}

// Steps are multiples of 50 with halves going up: 1224.9 / 50 is 24.498 and gives 1200, while 1225
// / 50 is 24.5 and gives 1250. Both ends, 400 and 8000, are multiples already.
void TestPreferencesOutput::sizeSliderSnapsToFifty_data()
{
    QTest::addColumn<double>("dragged");
    QTest::addColumn<int>("stored");
    QTest::newRow("1234 gives 1250") << 1234.0 << 1250;
    QTest::newRow("1224.9 gives 1200") << 1224.9 << 1200;
    QTest::newRow("1225 gives 1250") << 1225.0 << 1250;
    QTest::newRow("left end") << 400.0 << 400;
    QTest::newRow("right end") << 8000.0 << 8000;
}

void TestPreferencesOutput::sizeSliderSnapsToFifty()
{
    QFETCH(double, dragged);
    QFETCH(int, stored);
    // The rule is checked alone first, then again through the slider, where the value passes
    // through a position between 0 and 1 and back.
    QCOMPARE(PreferencesOverlayView::snappedMaxEdge(dragged), stored);
    // No row expects 2000, so a slider that wrote nothing would be noticed.
    m_model->settings().setOutputMaxLongEdge(2000);
    openSheet();
    moveSlider(m_host->control<ContinuousSlider>("prefsMaxEdgeSlider"), dragged, 400, 8000);
    QCOMPARE(m_model->settings().outputMaxLongEdge(), stored);
    QCOMPARE(m_host->control<ArrowStepNumberField>("prefsMaxEdgeField")->text(), QString::number(stored));
}

// Rows with text use key 0, which is never sent; rows with an empty text send the key instead. The
// field accepts more than the slider's 8000 but holds 30000 down to 20000.
void TestPreferencesOutput::sizeFieldWritesWholePixels_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("stored");
    QTest::newRow("12345 beyond the slider") << "12345" << 0 << Qt::KeyboardModifiers() << 12345;
    QTest::newRow("30000 is bounded") << "30000" << 0 << Qt::KeyboardModifiers() << 20000;
    QTest::newRow("up arrow steps 50") << QString() << int(Qt::Key_Up) << Qt::KeyboardModifiers() << 1550;
    QTest::newRow("shift up steps 500")
        << QString() << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 2000;
}

void TestPreferencesOutput::sizeFieldWritesWholePixels()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, stored);
    m_model->settings().setOutputMaxLongEdge(1500);
    openSheet();
    auto* field = m_host->control<ArrowStepNumberField>("prefsMaxEdgeField");
    auto* slider = m_host->control<ContinuousSlider>("prefsMaxEdgeSlider");
    // The handle's place at 1500, to compare with after the change.
    const double handle = slider->position();
    field->setFocus();
    if (!typed.isEmpty()) {
        field->selectAll();
        // No Return follows, so the limit has to be written while typing. For 12345 the setting
        // must hold the full number right after the last digit.
        QTest::keyClicks(field, typed);
    } else {
        QTest::keyClick(field, Qt::Key(key), modifiers);
    }
    QCOMPARE(m_model->settings().outputMaxLongEdge(), stored);
    // Beyond 8000 the slider cannot show the limit and rests at its right end. The arrow rows,
    // 1550 and 2000, lie within its range and only have to move it to the right.
    if (stored > 8000)
        QCOMPARE(slider->position(), 1.0);
    else
        QVERIFY(slider->position() > handle);
}

void TestPreferencesOutput::sharpeningSurvivesTheSegment()
{
    m_model->settings().setOutputMaxLongEdge(2000);
    openSheet();
    auto* toggle = m_host->control<QCheckBox>("prefsSharpenAfterDownscale");
    // Clicks near the left edge, where the indicator is. The default target is the widget's
    // centre, which may lie past the end of the label, where a check box ignores clicks.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    QVERIFY(m_model->settings().sharpenAfterDownscale());
    QCOMPARE(m_file->defaults().boolValue(QStringLiteral("sharpenAfterDownscale")), std::optional(true));
    // Dropping the limit disables the check box, but the stored choice and its tick must remain
    // for the next time a limit is set.
    QTest::mouseClick(
        m_host->control<PrefsSegmentedPicker>("prefsResolutionPicker")->segment(0), Qt::LeftButton);
    QVERIFY(m_model->settings().sharpenAfterDownscale());
    QVERIFY(toggle->isChecked());
}

// Every output setting written here gets a value other than the one expected after the reset, so
// that none passes by having been at its default. Language and appearance are changed too, as
// settings the reset must leave alone.
void TestPreferencesOutput::resetRestoresTheOutputDefaults()
{
    AppSettings& settings = m_model->settings();
    const QString folder = m_folder->path();
    settings.setOutputDestinationBookmark(folder.toUtf8(), folder);
    settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
    settings.setOutputFormatMode(OutputFormatMode::tiff);
    settings.setJPEGQuality(0.4);
    settings.setHEICQuality(0.3);
    settings.setPNGCompression(2);
    settings.setTiffCompressionMode(TiffCompressionMode::zip);
    settings.setOutputMaxLongEdge(2400);
    settings.setSharpenAfterDownscale(true);
    settings.setPreserveSharpnessOnCrop(false);
    settings.setAppendBorderInfoToFilename(false);
    settings.setOverwriteOriginal(true);
    settings.setPreferredLanguageCode(QStringLiteral("fr"));
    settings.setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    openSheet();

    QTest::mouseClick(m_host->control<QAbstractButton>("prefsResetDefaults"), Qt::LeftButton);
    QVERIFY(!settings.overwriteOriginal());
    QVERIFY(!settings.exportModeEnabled());
    QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::originalFolder);
    // Both are optionals and must be empty: the reset forgets the chosen folder instead of merely
    // switching the mode away from it.
    QVERIFY(!settings.outputDestinationBookmark());
    QVERIFY(!settings.outputDestinationPath());
    QCOMPARE(settings.outputFormatMode(), OutputFormatMode::original);
    QCOMPARE(settings.jpegQuality(), 0.95);
    QCOMPARE(settings.heicQuality(), 0.95);
    QCOMPARE(settings.pngCompression(), 6);
    QCOMPARE(settings.tiffCompressionMode(), TiffCompressionMode::original);
    QCOMPARE(settings.outputMaxLongEdge(), 0);
    QVERIFY(!settings.sharpenAfterDownscale());
    QVERIFY(settings.preserveSharpnessOnCrop());
    QVERIFY(settings.appendBorderInfoToFilename());
    // Not an output setting: left as they were.
    QCOMPARE(settings.preferredLanguageCode(), std::optional<QString>("fr"));
    QCOMPARE(settings.interfaceAppearanceMode(), InterfaceAppearanceMode::dark);

    // The sheet stays open and shows what was restored.
    QVERIFY(m_host->sheet().isVisible());
    QCOMPARE(m_host->control<QLabel>("prefsJPEGQualityValue")->text(), QStringLiteral("0.95"));
    QCOMPARE(m_host->control<QLabel>("prefsHEIFQualityValue")->text(), QStringLiteral("0.95"));
    QCOMPARE(m_host->control<QLabel>("prefsPNGCompressionValue")->text(), QStringLiteral("6"));
    QCOMPARE(m_host->control<QComboBox>("prefsTIFFCompressionPicker")->currentIndex(), 0);
    // With overwriting off again the first segment is chosen, and the sections follow: the
    // destination is back, while the overwrite notes, the custom folder's details and the suffix
    // section are hidden.
    QCOMPARE(m_host->control<PrefsSegmentedPicker>("prefsSaveModePicker")->selectedIndex(), 0);
    QVERIFY(!m_host->control<QWidget>("prefsOverwriteNotes")->isVisible());
    QVERIFY(m_host->control<QWidget>("prefsDestinationSection")->isVisible());
    QVERIFY(!m_host->control<QWidget>("prefsCustomFolderDetails")->isVisible());
    QVERIFY(!m_host->control<QWidget>("prefsSuffixSection")->isVisible());
    // The slider is checked besides its label, since the two are separate widgets and one could be
    // refreshed without the other.
    QCOMPARE(m_host->control<ContinuousSlider>("prefsJPEGQualitySlider")->value(), 0.95);
}

// Supplies main with an application object and runs the private slots in the order they are
// declared. The class with Q_OBJECT lives in this source file, so its generated moc code has to be
// included below it.
QTEST_MAIN(TestPreferencesOutput)
#include "TestPreferencesOutput.moc"
