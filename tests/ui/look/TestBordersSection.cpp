/*
 * Drives the borders section through its real widgets and compares the settings, the stored file,
 * the preset and colour slots, the row geometry and the preview with what each action must cause.
 * init() builds the model, the panel state with its helpers and a window with the section, and
 * ends with a finished full render, so a test starts from a picture that matches the settings. The
 * time-dependent tests move the virtual clock in small steps, and refreshThatFollows() uses that
 * to tell which render an edit asked for. An edit must therefore be followed by it directly, with
 * no clock step between them.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "ArrowStepNumberField.h"
#include "BordersSection.h"
#include "ColorSlotButton.h"
#include "ColorSlotStore.h"
#include "ColorSlotSwatches.h"
#include "ColorWell.h"
#include "ContentBlockTransition.h"
#include "FrameLayerRow.h"
#include "FrameModeSwitch.h"
#include "FrameRowsArea.h"
#include "FrameSwapButton.h"
#include "HexDigitsTextField.h"
#include "LivePreview.h"
#include "LogPercentSlider.h"
#include "LogPixelSlider.h"
#include "MenuContentView.h"
#include "ModelTestFixture.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PanelActions.h"
#include "PanelHeightPublisher.h"
#include "PanelState.h"
#include "PresetStore.h"
#include "WidthUnitSwitch.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using Flag = PanelState::Flag;
using Quality = LivePreview::PreviewRenderQuality;

// `interactive` stands for a quick render that is followed by a full one, and `full` for a full
// render alone. `none` also covers a render that came at the wrong time or without its follow-up.
enum class Refresh { none, interactive, full };
// Each value names one way to edit a frame. A new value needs a case in perform() and a row in the
// data of eachControlWritesItsSettingWithItsRefresh().
enum class Control {
    unitSwitch,
    pixelSlider,
    pixelField,
    percentSlider,
    percentField,
    colorWell,
    colorSlot,
    hexField,
    secondPixelField,
    secondColorWell,
};
// QTest::addColumn and QFETCH need these metatypes to carry the enums as columns.
Q_DECLARE_METATYPE(Refresh)
Q_DECLARE_METATYPE(Control)

// The borders section against a real model and the panel's real frame-mode switch, on the virtual
// clock: what each control writes and which refresh follows, the swap and its lock, the rows'
// arrangement through a switch between one and two frames, and the rows' height.
class TestBordersSection : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Without animations, visibility and width can be checked as soon as a step is due.
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void eachControlWritesItsSettingWithItsRefresh_data();
    void eachControlWritesItsSettingWithItsRefresh();
    void aTypedPixelWidthIsHeldToTheRange_data();
    void aTypedPixelWidthIsHeldToTheRange();
    void aPixelWidthBeyondAnIntegerIsRefused();
    void aTypedHexTheSettingsRejectChangesNothing();
    void sliderAndFieldStayInStep();
    void switchingTheUnitShowsThatUnitsOwnWidth();

    void swapWithTwoFramesIsAnimatedAndLocked();
    void swapWithOneFrameIsImmediateAndRepeatable();
    void swapMarksThePresetAndBothColourSlots();
    void thePanelsSwapRequestReachesTheSection();

    void rowsFollowTheStagedSwitch_data();
    void rowsFollowTheStagedSwitch();
    void arrangement_data();
    void arrangement();
    void rowHeightFollowsThePanelHeight_data();
    void rowHeightFollowsThePanelHeight();
    void titlesAndHexBoxesFollowTheFrameMode();

private:
    void build();
    void renderPreview();
    // Which render follows an edit just made: a small one at once, or a full one after the pause.
    Refresh refreshThatFollows();
    void perform(Control control);
    void markCurrentLookAsSlots();
    void typeInto(QLineEdit* field, const QString& text);
    void setDoubleBorder(bool on);

    // Declared in the order of dependence: the height publisher refers to the panel state, the
    // actions to both, and the section in the window to the panel state and the actions.
    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PanelHeightPublisher> m_heights;
    std::unique_ptr<PanelActions> m_actions;
    std::unique_ptr<QWidget> m_window;
    // Owned by `m_window` through its layout; it must be set to null whenever the window is reset.
    BordersSection* m_section = nullptr;
    // Read by the section through a hook each time it asks, so a test can change the height after
    // the section is built.
    double m_boundedHeight = 800;
};

// Each step needs the ones before it: the section refers to the model, the panel state and the
// actions, and renderPreview() needs the photo to be set as the preview source.
void TestBordersSection::init()
{
    setUpModelTest();
    m_photo = photoFixture("photo.jpg", 300, 200);
    makePixelModel();
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_panel = std::make_unique<PanelState>();
    m_heights = std::make_unique<PanelHeightPublisher>(*m_model, *m_panel, [] { return 2000.0; });
    m_actions = std::make_unique<PanelActions>(*m_model, *m_panel, *m_heights);
    // As the panel does: the rows follow the setting unless a switch is under way.
    connect(&m_model->settings(), &AppSettings::doubleBorderEnabledChanged, m_panel.get(), [this](bool on) {
        // During a staged switch the second row and the swap button appear at their own times.
        // Without this check the setting's change would show both at once.
        if (!m_panel->flag(Flag::isFrameModeTransitionAnimating)) {
            m_panel->setFlag(Flag::isDoubleBorderSecondaryVisible, on);
            m_panel->setFlag(Flag::isDoubleBorderSwapControlVisible, on);
        }
    });
    // One test object serves all the tests, so a height left by an earlier one has to be put back
    // before the section is built.
    m_boundedHeight = 800;
    build();
    renderPreview();
}

// Takes things down in the reverse order of init(): the window with the section first, since the
// section uses all the others, and the model last.
void TestBordersSection::cleanup()
{
    m_window.reset();
    m_section = nullptr;
    m_actions.reset();
    m_heights.reset();
    m_panel.reset();
    // The model can be missing if init() stopped early. Otherwise running renders are waited for,
    // so that none is still at work when the model goes.
    if (m_model)
        m_model->livePreview().waitForPreviewRenders();
    tearDownModelTest();
}

void TestBordersSection::build()
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    // Where the panel's middle column puts the section.
    const int inset = MenuContentView::middleInset;
    layout->setContentsMargins(inset, inset, inset, inset);
    LookPanelHooks hooks;
    // The mode switch goes through PanelActions, which runs the change in stages, and not straight
    // to the setting.
    hooks.setDoubleBorderEnabledFromUI = [this](bool on) { m_actions->setDoubleBorderEnabledFromUI(on); };
    hooks.boundedWindowHeight = [this] { return m_boundedHeight; };
    m_section = new BordersSection(*m_model, *m_panel, hooks);
    layout->addWidget(m_section);
    layout->addStretch(1);
    // With the insets taken off, this width leaves the rows area 600 wide, which the expected
    // widths of the staged switch rely on.
    m_window->resize(MenuContentView::panelWidth, 400);
    m_window->show();
    // Key events and focus need an active window, and the tests that type into fields depend on
    // both.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Brings the preview up to date with the settings at full quality, which is the state
// refreshThatFollows() needs before an edit.
void TestBordersSection::renderPreview()
{
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    // Keeps the real event loop running until the picture is there, since it may arrive after the
    // virtual clock has been moved.
    QTRY_VERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    QCOMPARE(m_model->livePreview().lastRenderedPreviewQuality(), Quality::full);
}

// Tells the kinds of render apart by when they come. A signature that matches at once means no
// refresh. A match at low quality after 0.02 s, then full quality 0.32 s later, means interactive.
// A match at full quality after 0.02 + 0.11 = 0.13 s means full. It moves the clock while it
// looks, so it can be asked only once for each edit.
Refresh TestBordersSection::refreshThatFollows()
{
    // The signature of the last render is compared with the one the present settings call for;
    // they are equal when the picture shows the settings as they stand.
    const auto current = [this] {
        return m_model->livePreview().lastRenderedPreviewSignature()
            == m_model->livePreview().previewSignature(m_photo, std::nullopt);
    };
    if (current())
        return Refresh::none;
    settle(0.02);
    if (current() && m_model->livePreview().lastRenderedPreviewQuality() == Quality::interactive) {
        // The full picture comes 0.2 s after the last change and its own pause.
        settle(0.2 + 0.12);
        // An interactive render without its full picture counts as `none`, so a lost follow-up
        // fails the test.
        return m_model->livePreview().lastRenderedPreviewQuality() == Quality::full ? Refresh::interactive
                                                                                    : Refresh::none;
    }
    settle(0.11);
    return current() && m_model->livePreview().lastRenderedPreviewQuality() == Quality::full ? Refresh::full
                                                                                             : Refresh::none;
}

// Saves the present look as preset 0 and each frame's colour in that frame's slot 0. The last two
// arguments of setColor() are the slot and the frame. Call it after the settings are in place,
// since a later change would already mark the slots.
void TestBordersSection::markCurrentLookAsSlots()
{
    AppSettings& s = m_model->settings();
    m_model->presetStore().save(s.currentPresetSnapshot(), 0);
    m_model->colorSlotStore().setColor(s.primaryColor(), 0, 0);
    m_model->colorSlotStore().setColor(s.secondaryColor(), 0, 1);
    // Past the stores' own pauses, so what follows counts as the user's change.
    m_clock.advanceSeconds(0.3);
}

void TestBordersSection::typeInto(QLineEdit* field, const QString& text)
{
    // The clock moves before the keys are sent, so refreshThatFollows() still measures from the
    // last key. Selecting after the pause makes the keys replace the old text instead of adding to
    // it.
    field->setFocus();
    m_clock.advanceSeconds(0.1);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Writes the setting directly instead of clicking the mode switch, so there are no stages: the
// connection made in init() sets both row flags at once, and the check confirms it.
void TestBordersSection::setDoubleBorder(bool on)
{
    m_model->settings().setDoubleBorderEnabled(on);
    QCOMPARE(m_section->secondRow()->isVisible(), on);
}

// Makes one edit through the widget's own entry point and checks nothing. The controls of the
// second frame need the second row to be visible, and the percent controls need the unit to be
// percent, so the caller prepares both.
void TestBordersSection::perform(Control control)
{
    FrameLayerRow* first = m_section->firstRow();
    switch (control) {
    case Control::unitSwitch:
        QTest::mouseClick(first->unitSwitch()->segment(WidthUnit::percent), Qt::LeftButton);
        break;
    case Control::pixelSlider:
        // The scale is logarithmic: position 0.8 has to store 300, far below four fifths of the
        // 1500 that typed widths are held to.
        first->pixelSlider()->moveTo(0.8);
        break;
    case Control::pixelField:
        typeInto(first->pixelField(), QStringLiteral("250"));
        break;
    case Control::percentSlider:
        first->percentSlider()->moveTo(0.6);
        break;
    case Control::percentField:
        typeInto(first->percentField(), QStringLiteral("12.5"));
        break;
    case Control::colorWell:
        // Hands over the colour as if it had been picked, so no colour dialog has to be opened.
        first->colorWell()->applyPickedColor(QColor(10, 20, 30));
        break;
    case Control::colorSlot:
        // The index counts from 0, so this is the third slot, which the caller fills with a colour
        // that differs from the frame's.
        QTest::mouseClick(first->colorSlots()->button(2), Qt::LeftButton);
        break;
    case Control::hexField:
        typeInto(first->hexField(), QStringLiteral("a1b2c3"));
        break;
    case Control::secondPixelField:
        typeInto(m_section->secondRow()->pixelField(), QStringLiteral("90"));
        break;
    case Control::secondColorWell:
        m_section->secondRow()->colorWell()->applyPickedColor(QColor(200, 100, 0));
        break;
    }
}

void TestBordersSection::eachControlWritesItsSettingWithItsRefresh_data()
{
    QTest::addColumn<Control>("control");
    // The second frame's unit comes before the first's, so `px << pc` in a row means that the
    // first frame uses percent.
    QTest::addColumn<WidthUnit>("secondUnit");
    QTest::addColumn<WidthUnit>("firstUnit");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<Refresh>("refresh");
    // When true, preset 0 must be modified and no longer active; when false, it must be active and
    // unmodified.
    QTest::addColumn<bool>("presetMarked");
    QTest::addColumn<bool>("slotMarked"); // the edited frame's slot 0 turned modified

    const WidthUnit px = WidthUnit::pixel;
    const WidthUnit pc = WidthUnit::percent;
    QTest::newRow("unit switch: interactive, the preset bar left to its watch")
        << Control::unitSwitch << px << px << "primaryWidthUnit" << QJsonValue("percent")
        << Refresh::interactive << false << false;
    QTest::newRow("pixel slider") << Control::pixelSlider << px << px << "primaryWidthPixel"
                                  << QJsonValue(300) << Refresh::interactive << false << false;
    QTest::newRow("pixel field") << Control::pixelField << px << px << "primaryWidthPixel" << QJsonValue(250)
                                 << Refresh::interactive << false << false;
    QTest::newRow("percent slider") << Control::percentSlider << px << pc << "primaryWidthPercent"
                                    << QJsonValue(5.4) << Refresh::interactive << false << false;
    QTest::newRow("percent field") << Control::percentField << px << pc << "primaryWidthPercent"
                                   << QJsonValue(12.5) << Refresh::interactive << false << false;
    QTest::newRow("colour well: preset bar and colour slots at once, then the full render")
        << Control::colorWell << px << px << "primaryBlue" << QJsonValue(30) << Refresh::full << true << true;
    // Taking a slot's colour changes the look, so the preset is marked, but it modifies no colour
    // slot. The slot holds (0, 128, 255), so the stored red is 0.
    QTest::newRow("colour slot: its colour, the slot active")
        << Control::colorSlot << px << px << "primaryRed" << QJsonValue(0) << Refresh::full << true << false;
    // The middle pair of a1b2c3 is the green part, hence 0xB2.
    QTest::newRow("hex field: preset bar, the slots learn it from the row")
        << Control::hexField << px << px << "primaryGreen" << QJsonValue(0xB2) << Refresh::full << true
        << true;
    QTest::newRow("second frame's pixel field")
        << Control::secondPixelField << px << px << "secondaryWidthPixel" << QJsonValue(90)
        << Refresh::interactive << false << false;
    QTest::newRow("second frame's colour well") << Control::secondColorWell << px << px << "secondaryRed"
                                                << QJsonValue(200) << Refresh::full << true << true;
}

// Prepares two frames, renders, marks the slots, makes one edit and then checks the file, the
// render and the marks. The order of the preparation matters: a setting changed after
// markCurrentLookAsSlots() would mark the preset before the edit does.
void TestBordersSection::eachControlWritesItsSettingWithItsRefresh()
{
    QFETCH(Control, control);
    QFETCH(WidthUnit, secondUnit);
    QFETCH(WidthUnit, firstUnit);
    QFETCH(QString, key);
    QFETCH(QJsonValue, stored);
    QFETCH(Refresh, refresh);
    QFETCH(bool, presetMarked);
    QFETCH(bool, slotMarked);
    AppSettings& s = m_model->settings();
    // All rows run with two frames, so that the second frame's controls can be reached.
    setDoubleBorder(true);
    s.setPrimaryWidthUnit(firstUnit);
    s.setSecondaryWidthUnit(secondUnit);
    // A grey that none of the edits produces, so each colour edit is a real change.
    s.setPrimaryColor(QColor(90, 90, 90));
    // The third slot holds a colour that is not the frame's, so taking it is a change.
    m_model->colorSlotStore().setColor(QColor(0, 128, 255), 2, 0);
    // Without a current picture here, a render still owed to the preparation could be taken for
    // the edit's own.
    renderPreview();
    markCurrentLookAsSlots();
    // The stored key tells which frame was edited: secondaryRed gives 1, primaryBlue gives 0.
    const int frame = key.startsWith(QLatin1String("secondary")) ? 1 : 0;

    perform(control);

    // Written through the setter, which stores it for the next start.
    QCOMPARE(m_file->writtenFile().value(key), stored);
    QCOMPARE(refreshThatFollows(), refresh);
    // These checks come after the wait for the render. An interactive edit must therefore leave
    // the preset unmarked for the whole wait of about a third of a second.
    QCOMPARE(m_model->presetStore().modifiedIndex(), presetMarked ? std::optional(0) : std::nullopt);
    QCOMPARE(m_model->presetStore().activeIndex(), presetMarked ? std::nullopt : std::optional(0));
    QCOMPARE(
        m_model->colorSlotStore().modifiedIndices().at(frame), slotMarked ? std::optional(0) : std::nullopt);
    if (control == Control::colorSlot)
        QCOMPARE(m_model->colorSlotStore().activeIndices().at(0), std::optional(2));
}

void TestBordersSection::aTypedPixelWidthIsHeldToTheRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("within the range") << "730" << 730;
    QTest::newRow("above the range") << "5000" << 1500;
    QTest::newRow("zero") << "0" << 1;
    // This number fits a 64-bit integer but not a 32-bit one, so it has to be held to 1500 before
    // it is stored as an int.
    QTest::newRow("far above, still an integer") << "900000000000000000" << 1500;
}

// The text is pasted so that it arrives as one change. Typed keys would pass through 5, 50 and 500
// on the way to 5000.
void TestBordersSection::aTypedPixelWidthIsHeldToTheRange()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    ArrowStepNumberField* field = m_section->firstRow()->pixelField();
    field->setFocus();
    field->selectAll();
    QGuiApplication::clipboard()->setText(typed);
    QTest::keySequence(field, QKeySequence::Paste);
    QCOMPARE(m_model->settings().primaryWidthPixel(), stored);
    QCOMPARE(m_file->writtenFile().value(QStringLiteral("primaryWidthPixel")), QJsonValue(stored));
    // The field must show the width that was stored, 1500 for a pasted 5000, and not the pasted
    // text.
    QCOMPARE(field->text(), QString::number(stored));
}

// A number beyond even a 64-bit integer is not held to the range like the smaller ones in the test
// above but dropped, so the width of 40 that the settings start with stays.
void TestBordersSection::aPixelWidthBeyondAnIntegerIsRefused()
{
    ArrowStepNumberField* field = m_section->firstRow()->pixelField();
    const qint64 revision = m_model->livePreview().previewRevision();
    field->setFocus();
    field->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("99999999999999999999"));
    QTest::keySequence(field, QKeySequence::Paste);
    // Nothing is written, nothing renders, and the field shows the width that stands.
    QCOMPARE(m_model->settings().primaryWidthPixel(), 40);
    QCOMPARE(m_model->livePreview().previewRevision(), revision);
    QCOMPARE(field->text(), QStringLiteral("40"));
    QCOMPARE(field->value(), 40.0);
}

void TestBordersSection::aTypedHexTheSettingsRejectChangesNothing()
{
    AppSettings& s = m_model->settings();
    const QColor before = s.primaryColor();
    const qint64 revision = m_model->livePreview().previewRevision();
    // The row only hands on three or six digits; the settings reject anything else all the same.
    Q_EMIT m_section->firstRow()->hexChanged(QStringLiteral("#12"));
    QCOMPARE(s.primaryColor(), before);
    QCOMPARE(m_model->livePreview().previewRevision(), revision);

    typeInto(m_section->firstRow()->hexField(), QStringLiteral("abc"));
    // Three digits count as a finished short form once this delay has passed. Each digit is
    // doubled, so abc becomes #AABBCC.
    m_clock.advanceSeconds(FrameLayerRow::shortHexDelaySeconds);
    QCOMPARE(s.primaryHex(), QStringLiteral("#AABBCC"));
}

// Checks the three directions a width can come from: the slider updates the field, the field
// updates the slider, and the setting updates both.
void TestBordersSection::sliderAndFieldStayInStep()
{
    FrameLayerRow* row = m_section->firstRow();
    row->pixelSlider()->moveTo(0.5);
    const int fromSlider = m_model->settings().primaryWidthPixel();
    QCOMPARE(row->pixelField()->text(), QString::number(fromSlider));

    typeInto(row->pixelField(), QStringLiteral("600"));
    QCOMPARE(row->pixelSlider()->value(), 600.0);
    // 600 is less than half of 1500 and still lies right of the middle, because the slider's scale
    // is logarithmic.
    QVERIFY(row->pixelSlider()->position() > 0.5);

    // A width from elsewhere, a preset say, shows in both.
    m_model->settings().setPrimaryWidthPixel(20);
    QCOMPARE(row->pixelSlider()->value(), 20.0);
    QCOMPARE(row->pixelField()->text(), QStringLiteral("20"));
}

// Each unit keeps a width of its own, so switching from 120 pixels to percent must show the stored
// 7.5, and switching back must show 120 again.
void TestBordersSection::switchingTheUnitShowsThatUnitsOwnWidth()
{
    AppSettings& s = m_model->settings();
    s.setPrimaryWidthPixel(120);
    s.setPrimaryWidthPercent(7.5);
    FrameLayerRow* row = m_section->firstRow();
    QVERIFY(row->pixelField()->isVisible());
    QVERIFY(!row->percentField()->isVisible());

    QTest::mouseClick(row->unitSwitch()->segment(WidthUnit::percent), Qt::LeftButton);
    QCOMPARE(s.primaryWidthUnit(), WidthUnit::percent);
    QVERIFY(row->percentField()->isVisible());
    QVERIFY(!row->pixelField()->isVisible());
    QCOMPARE(row->percentField()->text(), QStringLiteral("7.5"));
    // Neither width is converted.
    QCOMPARE(s.primaryWidthPixel(), 120);
    QCOMPARE(s.primaryWidthPercent(), 7.5);

    QTest::mouseClick(row->unitSwitch()->segment(WidthUnit::pixel), Qt::LeftButton);
    QCOMPARE(row->pixelField()->text(), QStringLiteral("120"));
}

// Starts with a first frame of 40 px in white and a second of 2 % in blue. One click must exchange
// unit, width and colour together, and then lock further swaps until the flag clears.
void TestBordersSection::swapWithTwoFramesIsAnimatedAndLocked()
{
    AppSettings& s = m_model->settings();
    setDoubleBorder(true);
    s.setPrimaryWidthPixel(40);
    s.setSecondaryWidthUnit(WidthUnit::percent);
    s.setSecondaryWidthPercent(2);
    s.setSecondaryColor(QColor(0, 0, 255));
    FrameSwapButton* button = m_section->swapButton();
    QVERIFY(button->isVisible() && button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(s.primaryWidthUnit(), WidthUnit::percent);
    QCOMPARE(s.primaryWidthPercent(), 2.0);
    QCOMPARE(s.primaryHex(), QStringLiteral("#0000FF"));
    QCOMPARE(s.secondaryWidthUnit(), WidthUnit::pixel);
    QCOMPARE(s.secondaryWidthPixel(), 40);
    QCOMPARE(s.secondaryHex(), QStringLiteral("#FFFFFF"));
    // The rows stay and show the exchanged values, their controls replaced under a new token.
    QCOMPARE(m_panel->doubleBorderSwapToken, 1);
    QCOMPARE(m_section->firstRow()->contentBlock()->token(), 1);
    QCOMPARE(m_section->secondRow()->contentBlock()->token(), 1);
    QCOMPARE(m_section->firstRow()->hexInput(), QStringLiteral("0000FF"));
    QVERIFY(m_panel->flag(Flag::isDoubleBorderSwapAnimating));
    QVERIFY(!button->isEnabled());

    // A second request 0.2 s later, by the button or the panel, is ignored.
    m_clock.advanceSeconds(0.2);
    QTest::mouseClick(button, Qt::LeftButton);
    // Calling the section directly goes past the disabled button, so the lock has to hold inside
    // the section too.
    m_section->animateDoubleBorderSwap();
    QCOMPARE(s.primaryWidthUnit(), WidthUnit::percent);
    QCOMPARE(m_panel->doubleBorderSwapToken, 1);

    // With the 0.2 s above this makes 0.359 s, still locked; the next 0.002 s make 0.361 s,
    // unlocked. The two checks pin the end of the lock to about 0.36 s after the swap.
    m_clock.advanceSeconds(0.159);
    QVERIFY(m_panel->flag(Flag::isDoubleBorderSwapAnimating));
    m_clock.advanceSeconds(0.002);
    QVERIFY(!m_panel->flag(Flag::isDoubleBorderSwapAnimating));
    QVERIFY(button->isEnabled());

    // 0.4 s after the first, a click swaps back.
    m_clock.advanceSeconds(0.04);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(s.primaryWidthUnit(), WidthUnit::pixel);
    QCOMPARE(s.primaryWidthPixel(), 40);
    QCOMPARE(s.secondaryHex(), QStringLiteral("#0000FF"));
    QCOMPARE(m_panel->doubleBorderSwapToken, 2);
    // And it renders once at full quality, like any other change of colour.
    QCOMPARE(refreshThatFollows(), Refresh::full);
}

// With one frame the swap button is hidden, so the section is called directly. There is no lock,
// so a second call right after the first must exchange the values back.
void TestBordersSection::swapWithOneFrameIsImmediateAndRepeatable()
{
    AppSettings& s = m_model->settings();
    s.setSecondaryWidthPixel(77);
    s.setSecondaryColor(QColor(255, 0, 0));
    QVERIFY(!m_section->swapButton()->isVisible());

    m_section->animateDoubleBorderSwap();
    // The hidden second frame is exchanged too, at once and without the lock or a new token.
    QCOMPARE(s.primaryWidthPixel(), 77);
    QCOMPARE(s.primaryHex(), QStringLiteral("#FF0000"));
    QCOMPARE(s.secondaryWidthPixel(), 40);
    QCOMPARE(s.secondaryHex(), QStringLiteral("#FFFFFF"));
    QVERIFY(!m_panel->flag(Flag::isDoubleBorderSwapAnimating));
    QCOMPARE(m_panel->doubleBorderSwapToken, 0);
    QCOMPARE(m_file->writtenFile().value(QStringLiteral("secondaryWidthPixel")), QJsonValue(40));

    m_section->animateDoubleBorderSwap();
    QCOMPARE(s.primaryWidthPixel(), 40);
    QCOMPARE(s.secondaryHex(), QStringLiteral("#FF0000"));
}

// The frames need different colours, here white and green, or the swap would change nothing in the
// colour slots.
void TestBordersSection::swapMarksThePresetAndBothColourSlots()
{
    AppSettings& s = m_model->settings();
    setDoubleBorder(true);
    s.setSecondaryColor(QColor(0, 255, 0));
    // Comes after the green is set, so the slots hold the colours from before the swap and are
    // active and unmodified.
    markCurrentLookAsSlots();
    QCOMPARE(m_model->colorSlotStore().activeIndices(), (QList<std::optional<int>> {0, 0}));

    QTest::mouseClick(m_section->swapButton(), Qt::LeftButton);
    QCOMPARE(m_model->presetStore().modifiedIndex(), std::optional(0));
    QCOMPARE(m_model->colorSlotStore().modifiedIndices(), (QList<std::optional<int>> {0, 0}));
    QCOMPARE(
        m_model->colorSlotStore().activeIndices(), (QList<std::optional<int>> {std::nullopt, std::nullopt}));
}

void TestBordersSection::thePanelsSwapRequestReachesTheSection()
{
    // The real panel brings its own section, so the one built by init() is removed first and only
    // one is left to answer the request.
    m_window.reset();
    m_section = nullptr;
    AppSettings& s = m_model->settings();
    s.setDoubleBorderEnabled(true);
    s.setSecondaryWidthPixel(9);
    MenuContentView panel(*m_model, false);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(panel.bordersSection()->secondRow()->isVisible());

    // The request goes through the shared hub, and the swap is checked on the next line, so the
    // post must be handled before it returns.
    const QString request = QString::fromLatin1(Notifications::requestAnimatedBorderSwap);
    NotificationHub::shared().post(request);
    QCOMPARE(s.primaryWidthPixel(), 9);
    QVERIFY(panel.panelState().flag(Flag::isDoubleBorderSwapAnimating));
    NotificationHub::shared().post(request); // within the lock
    QCOMPARE(s.primaryWidthPixel(), 9);
    // Moves the clock by the whole lock time, so the third request is accepted and puts the 40
    // back in the first frame.
    m_clock.advanceSeconds(BordersSection::swapLockSeconds);
    NotificationHub::shared().post(request);
    QCOMPARE(s.primaryWidthPixel(), 40);
}

void TestBordersSection::rowsFollowTheStagedSwitch_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<double>("at");
    QTest::addColumn<bool>("setting");
    QTest::addColumn<bool>("secondRow");
    QTest::addColumn<bool>("swapButton");
    QTest::addColumn<int>("firstRowWidth");
    QTest::addColumn<QString>("firstTitle");

    // A rows area 600 wide: half is 273.
    QTest::newRow("on: at once the setting, no second row yet")
        << true << 0.0 << true << false << false << 600 << "Frame 1";
    QTest::newRow("on: the second row drops in at 0.08 s")
        << true << 0.08 << true << true << false << 317 << "Frame 1";
    QTest::newRow("on: the swap button at 0.18 s")
        << true << 0.18 << true << true << true << 273 << "Frame 1";
    QTest::newRow("off: both go at once, the setting stays")
        << false << 0.0 << true << false << false << 600 << "Frame 1";
    // The title follows the setting and not the row: at 0 s the second row has gone but the title
    // is still "Frame 1", and it becomes "Frame" only here.
    QTest::newRow("off: the setting at 0.14 s") << false << 0.14 << false << false << false << 600 << "Frame";
}

// Clicks the mode switch, stops the clock at the given stage to check the picture of the rows, and
// then lets the rest of the transition run to check the end state and the render.
void TestBordersSection::rowsFollowTheStagedSwitch()
{
    QFETCH(bool, on);
    QFETCH(double, at);
    if (!on) {
        // Starts from two settled frames with their render done, so that the revision read below
        // is not raised by the preparation.
        setDoubleBorder(true);
        renderPreview();
    }
    const qint64 revision = m_model->livePreview().previewRevision();

    QTest::mouseClick(m_section->frameModeSwitch(), Qt::LeftButton);
    // The step ends exactly at the time in the row, so a stage due at that very moment must
    // already have run.
    m_clock.advanceSeconds(at);

    // QTEST compares with the column named in quotes, so these columns need no QFETCH.
    QTEST(m_model->settings().doubleBorderEnabled(), "setting");
    QTEST(m_section->secondRow()->isVisible(), "secondRow");
    QTEST(m_section->swapButton()->isVisible(), "swapButton");
    QTEST(m_section->firstRow()->width(), "firstRowWidth");
    QTEST(m_section->firstRow()->titleLabel()->text(), "firstTitle");
    // The switch shows the setting, not the click.
    QCOMPARE(
        m_section->frameModeSwitch()->isDoubleBorderEnabled(), m_model->settings().doubleBorderEnabled());
    // The render waits for the rows to settle.
    QCOMPARE(m_model->livePreview().previewRevision(), revision);
    // Moves on by what is left of the transition, so every row ends at the same total time
    // whatever its stage was.
    m_clock.advanceSeconds(PanelActions::frameModeTransitionSeconds - at);
    QVERIFY(m_model->livePreview().previewRevision() > revision);
    QCOMPARE(m_section->secondRow()->isVisible(), on);
    QCOMPARE(m_section->firstRow()->width(), on ? 273 : 600);
}

void TestBordersSection::arrangement_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("secondary");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<QRectF>("first");
    QTest::addColumn<QRectF>("swapColumn");
    QTest::addColumn<QRectF>("second");
    // With 400 wide, each half is (400 - 54) / 2 = 173. The second row starts at 400 - 173 = 227
    // and keeps that place even while hidden. The swap column starts 10 after the first row's end,
    // so it lies outside the area, at 410, when the first row spans the width.
    QTest::newRow("one frame spans the width") << 400.0 << false << false << QRectF(0, 0, 400, 116)
                                               << QRectF(410, 52, 34, 116) << QRectF(227, 0, 173, 116);
    QTest::newRow("two frames side by side, the swap column between")
        << 400.0 << true << true << QRectF(0, 0, 173, 116) << QRectF(183, 52, 34, 116)
        << QRectF(227, 0, 173, 116);
    // The first row reaches up to the gap before the second: 227 - 10 = 217.
    QTest::newRow("second row shown before the swap button")
        << 400.0 << true << false << QRectF(0, 0, 217, 116) << QRectF(227, 52, 34, 116)
        << QRectF(227, 0, 173, 116);
    // (50 - 54) / 2 would be -2, so both halves are held at 0 and the second row starts at the
    // right edge, 50.
    QTest::newRow("too narrow for halves: nothing negative")
        << 50.0 << true << true << QRectF(0, 0, 0, 116) << QRectF(10, 52, 34, 116) << QRectF(50, 0, 0, 116);
    QTest::newRow("no width at all counts as one")
        << 0.0 << false << false << QRectF(0, 0, 1, 116) << QRectF(11, 52, 34, 116) << QRectF(1, 0, 0, 116);
}

void TestBordersSection::arrangement()
{
    QFETCH(double, width);
    QFETCH(bool, secondary);
    QFETCH(bool, swap);
    // The geometry is computed from these four values alone, so this test needs no widgets.
    const FrameRowsGeometry g = FrameRowsGeometry::compute(width, 116, secondary, swap);
    QTEST(g.firstRow, "first");
    QTEST(g.swapColumn, "swapColumn");
    QTEST(g.secondRow, "second");
}

void TestBordersSection::rowHeightFollowsThePanelHeight_data()
{
    QTest::addColumn<double>("bounded");
    QTest::addColumn<int>("rowHeight");
    // The step lies between 759 and 760: below 760 the rows are 112 high, from there on 116.
    QTest::newRow("759") << 759.0 << 112;
    QTest::newRow("760") << 760.0 << 116;
    QTest::newRow("900") << 900.0 << 116;
}

void TestBordersSection::rowHeightFollowsThePanelHeight()
{
    QFETCH(double, bounded);
    // The hook's value has to change before the measure does, since the measure's change makes the
    // section read the height again. The other way round it would read the old 800.
    m_boundedHeight = bounded;
    // The panel's bounded height moves with its measured content.
    m_panel->setMeasure(PanelState::Measure::measuredContentHeight, bounded);
    QTEST(m_section->rowsArea()->height(), "rowHeight");
    QTEST(m_section->firstRow()->height(), "rowHeight");
}

// Starts with one frame, where the first row fills the area, has the wide hex box and names no
// edge. With two frames both boxes become compact and the rows name the edges that face each
// other, right for the first and left for the second.
void TestBordersSection::titlesAndHexBoxesFollowTheFrameMode()
{
    FrameLayerRow* first = m_section->firstRow();
    FrameLayerRow* second = m_section->secondRow();
    QCOMPARE(first->titleLabel()->text(), QStringLiteral("Frame"));
    QCOMPARE(first->hexBox()->width(), FrameLayerRow::hexBoxWidth);
    QCOMPARE(first->contentBlock()->edge(), std::nullopt);
    QCOMPARE(first->width(), m_section->rowsArea()->width());
    QVERIFY(!second->isVisible());

    setDoubleBorder(true);
    QCOMPARE(first->titleLabel()->text(), QStringLiteral("Frame 1"));
    QCOMPARE(second->titleLabel()->text(), QStringLiteral("Frame 2"));
    QCOMPARE(first->hexBox()->width(), FrameLayerRow::compactHexBoxWidth);
    QCOMPARE(second->hexBox()->width(), FrameLayerRow::compactHexBoxWidth);
    QCOMPARE(first->contentBlock()->edge(), std::optional(Qt::RightEdge));
    QCOMPARE(second->contentBlock()->edge(), std::optional(Qt::LeftEdge));
}

// The class with Q_OBJECT is defined in this .cpp, so its moc file has to follow it here.
QTEST_MAIN(TestBordersSection)
#include "TestBordersSection.moc"
