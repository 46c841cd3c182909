/*
 * Drives the panel by key events and accessible actions and checks that they reach its controls
 * and do what the pointer does. A test first puts the settings in place, then calls showPanel(),
 * then sends its input and compares model state, focus, accessible text or grabbed pixels. The
 * panel lives for one test function or data row: cleanup() drops it before the fixture is torn
 * down. The free functions at the top measure geometry and query the accessibility interface; the
 * Tab walk uses the geometry ones to judge whether the order of focus matches the layout.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "BarSwitch.h"
#include "BlackAndWhiteCompactControl.h"
#include "BorderColorCoding.h"
#include "BordersSection.h"
#include "ColorSlotButton.h"
#include "ColorSlotStore.h"
#include "ColorSlotSwatches.h"
#include "ColorSwatchButton.h"
#include "ColorWell.h"
#include "DropAndSaveSection.h"
#include "DropdownChip.h"
#include "FrameLayerRow.h"
#include "FrameModeSwitch.h"
#include "HeaderBar.h"
#include "HexDigitsTextField.h"
#include "ImmediateDropzone.h"
#include "L10n.h"
#include "LivePreview.h"
#include "MenuContentView.h"
#include "ModelTestFixture.h"
#include "PresetSlotButton.h"
#include "PresetStore.h"
#include "PreviewDropzone.h"
#include "ShadowCompactToggle.h"
#include "SmartColorChip.h"
#include "SmartColorModeLabel.h"
#include "SmartColorPill.h"
#include "SmartColorStrip.h"
#include "SmartLooks.h"
#include "WidthUnitSwitch.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Data rows name their widget by such a value because the _data functions run before any panel
// exists; the test turns the value into a widget after showPanel().
enum class Control { presetSlot, colorSlot, smartColorChip };
enum class Gesture { shiftSpace, shiftReturn, shiftKeypadEnter, screenReaderAction };
enum class Drawn { presetTile, colorSlot, unitSegment, colorWell, previewAction };

// The controls of `root`'s window that Tab should reach: they take Tab focus themselves (not through
// a proxy), are enabled, shown and not clipped away.
QList<QWidget*> tabStops(QWidget* root)
{
    // The result is in the order of findChildren(), which is object tree order and says nothing of
    // the layout. Callers that need a position have to compare geometry.
    QList<QWidget*> stops;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* widget : all) {
        // The focus policy is a set of bits: StrongFocus contains the TabFocus bit and passes,
        // ClickFocus does not. A widget with a focus proxy hands its focus on, so the proxy is
        // listed in its place. The window test drops children that live in another window than the
        // root.
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() || !widget->isEnabled()
            || !widget->isVisible() || widget->isWindow() || widget->window() != root->window())
            continue;
        // Of a group of exclusive choices Tab reaches the chosen one; the arrows move between them.
        if (const auto* choice = qobject_cast<QAbstractButton*>(widget);
            choice && choice->autoExclusive() && choice->isCheckable() && !choice->isChecked())
            continue;
        // Cuts the widget's rectangle down by each ancestor below the root, all in root
        // coordinates. A widget at y 500 inside a scroll viewport that ends at y 400 is left with
        // an empty rectangle and is not a stop, though isVisible() is true for it. The root's own
        // rectangle is not applied.
        QRect shown(widget->mapTo(root, QPoint(0, 0)), widget->size());
        for (QWidget* ancestor = widget->parentWidget(); ancestor && ancestor != root;
             ancestor = ancestor->parentWidget())
            shown &= QRect(ancestor->mapTo(root, QPoint(0, 0)), ancestor->size());
        if (!shown.isEmpty())
            stops << widget;
    }
    // May be empty, so a test that loops over the result should check its size first.
    return stops;
}

// The root must be an ancestor of the widget, as mapTo() requires; the result can then be compared
// with that of other widgets under the same root.
QRect placeIn(QWidget* root, QWidget* widget)
{
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

// `next` follows `previous` in reading order: further right in the same row (their heights
// overlap), or lower down.
bool followsInReadingOrder(const QRect& previous, const QRect& next)
{
    // QRect::bottom() is top + height - 1, so the overlap is one less than the shared pixel rows,
    // and it is negative when the two lie apart.
    const int overlap = std::min(previous.bottom(), next.bottom()) - std::max(previous.top(), next.top());
    // Half of the lower of the two heights is enough. With heights of 20 and tops at 0 and 9 the
    // overlap is 19 - 9 = 10, which reaches 20 / 2, so it is one row; with tops at 0 and 10 it is
    // 9, so it is not.
    const bool sameRow = overlap >= std::min(previous.height(), next.height()) / 2;
    if (sameRow)
        return next.left() > previous.left();
    // Centres are compared rather than tops, so a low control beside a tall one is judged by its
    // middle. Equal positions give false here and in the row case above.
    return next.center().y() > previous.center().y();
}

// The same, section by section: where the two lie in one block (a card, a row of the panel), the
// parts of that block holding them are compared, so a card is read through before the card beside it.
bool followsInSectionOrder(QWidget* previous, QWidget* next)
{
    // A control that holds others, as a drop zone holds its switch, is read before what it holds.
    if (previous->isAncestorOf(next))
        return true;
    // Climbs from the previous widget, so the first block that also holds the next one is their
    // innermost common ancestor. isAncestorOf() is false for the widget itself, so when the next
    // widget contains the previous one the climb goes on to the container's parent.
    for (QWidget* block = previous->parentWidget(); block; block = block->parentWidget()) {
        if (!block->isAncestorOf(next))
            continue;
        // Climbs to the direct child of the block. This ends because the block is known to be an
        // ancestor of both widgets.
        const auto partOf = [block](QWidget* widget) {
            while (widget->parentWidget() != block)
                widget = widget->parentWidget();
            return widget;
        };
        // geometry() is relative to the parent, and both parts have the block as parent, so the
        // two can be compared without mapping. If both widgets lie in the same part, as when a
        // child comes before its container, the rectangles are equal and the order is refused.
        return followsInReadingOrder(partOf(previous)->geometry(), partOf(next)->geometry());
    }
    // Without a common ancestor there is no order to confirm, and the pair counts as wrong.
    return false;
}

// Text for failure messages, such as: PresetSlotButton "presetSlot6" at 12,40 30×20. The
// accessible name property stands in where a widget has no object name.
QString describe(QWidget* root, QWidget* widget)
{
    const QRect place = placeIn(root, widget);
    return QStringLiteral("%1 \"%2\" at %3,%4 %5×%6")
        .arg(QLatin1String(widget->metaObject()->className()),
            widget->objectName().isEmpty() ? widget->accessibleName() : widget->objectName())
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height());
}

// The preview's overlay buttons that show while the keyboard is on the preview, in reading order.
const char* const previewOverlayButtons[]
    = {"previewQuickLookButton", "previewShareButton", "previewSaveButton", "previewPrintButton",
        "previewCopyButton", "previewChooseButton", "previewClearButton"};

// Comparing colours as hex text leaves out the colour spec, which QColor's own == also compares,
// and makes a failed QCOMPARE print readable values.
QString hexOf(const QColor& color)
{
    const RGBTriple rgb = BorderColorCoding::rgbComponents(color);
    return BorderColorCoding::hex(rgb.red, rgb.green, rgb.blue);
}

// Asks the accessibility interface, as a screen reader does, instead of reading the widget's
// property, so names composed by an interface are covered too. No interface gives an empty string.
QString accessibleName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString accessibleDescription(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QString();
}

// The action a screen reader offers under `localizedName`, or nothing.
std::optional<QString> actionNamed(QWidget* widget, const QString& localizedName)
{
    // Matches the translated name a user would hear but returns the untranslated one, since that
    // is what doAction() takes. The first match wins, and a widget without an action interface
    // gives nothing.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions)
        return std::nullopt;
    for (const QString& name : actions->actionNames())
        if (actions->localizedActionName(name) == localizedName)
            return name;
    return std::nullopt;
}

} // namespace

// The enums travel through QMetaType between addColumn() and QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Drawn)

class TestPanelKeyboard : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all the tests, so the setting is in force before the first panel is built.
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void theSecondActionDoesWhatTheLongPressDoes_data();
    void theSecondActionDoesWhatTheLongPressDoes();
    void aSmartColourWithOneFrameOffersNoSecondAction();
    void bothFramesControlsSayWhichFrame();
    void slotNamesTellTheirMarks();
    void thePillTellsItsModeAndPair();

    void tabWalksEveryControlInReadingOrder_data();
    void tabWalksEveryControlInReadingOrder();
    void tabEntersThePreviewsOverlaysAndLeavesThem();
    void aFocusedControlShowsItsFocus_data();
    void aFocusedControlShowsItsFocus();

    void behindAFileDialogAScreenReaderPressesNothing_data();
    void behindAFileDialogAScreenReaderPressesNothing();
    void aClosedDropdownsChipCannotBePressed_data();
    void aClosedDropdownsChipCannotBePressed();

private:
    void showPanel();
    PresetSlotButton* presetSlot(int index) const;
    FrameLayerRow* row(int frame) const;
    SmartColorStrip* strip() const;
    AppSettings& settings() const { return m_model->settings(); }

    // Null until a test calls showPanel(). presetSlot(), row() and strip() dereference it, so they
    // may be called only after that.
    std::unique_ptr<MenuContentView> m_panel;
};

// Qt Test calls this before each test function and again for each data row, so no row sees the
// settings or slots that another one changed.
void TestPanelKeyboard::init()
{
    setUpModelTest();
    makePixelModel();
}

void TestPanelKeyboard::cleanup()
{
    // The panel was built on *m_model, so it has to go before the fixture takes the model down.
    m_panel.reset();
    tearDownModelTest();
}

// Settings made before this call are what the panel opens with; those made afterwards test how an
// open panel follows a change.
void TestPanelKeyboard::showPanel()
{
    m_panel = std::make_unique<MenuContentView>(*m_model, false);
    // The width is fixed and the height follows the size hint, but is at least 600: a hint of 450
    // gives 600, a hint of 900 gives 900.
    m_panel->resize(MenuContentView::panelWidth, std::max(600, m_panel->sizeHint().height()));
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // Handles the events still queued after the window is exposed, before a test looks at geometry
    // or sends keys.
    QCoreApplication::processEvents();
}

PresetSlotButton* TestPanelKeyboard::presetSlot(int index) const
{
    // The index counts from 0 and the object names from 1: index 5 finds "presetSlot6".
    return m_panel->findChild<PresetSlotButton*>(QStringLiteral("presetSlot%1").arg(index + 1));
}

FrameLayerRow* TestPanelKeyboard::row(int frame) const
{
    // Frame 0 is the first row; any other value gives the second.
    BordersSection* section = m_panel->bordersSection();
    return frame == 0 ? section->firstRow() : section->secondRow();
}

SmartColorStrip* TestPanelKeyboard::strip() const
{
    return m_panel->findChild<SmartColorStrip*>();
}

void TestPanelKeyboard::theSecondActionDoesWhatTheLongPressDoes_data()
{
    QTest::addColumn<Control>("control");
    QTest::addColumn<Gesture>("gesture");
    const std::pair<const char*, Control> controls[] = {{"preset slot", Control::presetSlot},
        {"colour slot", Control::colorSlot}, {"smart colour", Control::smartColorChip}};
    const std::pair<const char*, Gesture> gestures[] = {{"Shift+Space", Gesture::shiftSpace},
        {"Shift+Return", Gesture::shiftReturn}, {"Shift+keypad Enter", Gesture::shiftKeypadEnter},
        {"screen reader", Gesture::screenReaderAction}};
    // Each control is crossed with each gesture, 3 × 4 = 12 rows, named like "preset slot,
    // Shift+Space". addRow() takes a printf format, unlike newRow().
    for (const auto& [controlName, control] : controls)
        for (const auto& [gestureName, gesture] : gestures)
            QTest::addRow("%s, %s", controlName, gestureName) << control << gesture;
}

void TestPanelKeyboard::theSecondActionDoesWhatTheLongPressDoes()
{
    QFETCH(Control, control);
    QFETCH(Gesture, gesture);
    loadPhotoColours();
    settings().setDoubleBorderEnabled(true);
    settings().setPrimaryColor(QColor(12, 34, 56));
    settings().setSecondaryColor(QColor(200, 100, 50));
    settle();
    showPanel();
    m_clock.advanceSeconds(0.3);

    // The state before the gesture, which the checks at the end use as their expected values. Read
    // after the gesture, it would only be compared with itself.
    const PresetData look = settings().currentPresetSnapshot();
    const QColor first = settings().primaryColor();
    const QColor second = settings().secondaryColor();
    const QList<QColor> colors = m_model->smartLooks().extractedColors();
    QWidget* target = nullptr;
    // Starts as the preset slot's action; the other two cases replace it. Only the screen reader
    // gesture uses it.
    L10nKey actionKey = L10nKey::presetSlotSaveA11yAction;
    switch (control) {
    case Control::presetSlot:
        target = presetSlot(5);
        break;
    case Control::colorSlot:
        target = row(0)->colorSlots()->button(2);
        actionKey = L10nKey::colorSlotStoreA11yAction;
        break;
    case Control::smartColorChip:
        target = strip()->chip(3);
        actionKey = L10nKey::smartColorSecondFrameA11yAction;
        break;
    }
    QVERIFY(target && target->isVisible());
    // The keys are meant for the control as the keyboard user finds it, so it takes the focus
    // first. A hidden widget could not hold it, hence the visibility check.
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());

    switch (gesture) {
    case Gesture::shiftSpace:
        QTest::keyClick(target, Qt::Key_Space, Qt::ShiftModifier);
        break;
    case Gesture::shiftReturn:
        QTest::keyClick(target, Qt::Key_Return, Qt::ShiftModifier);
        break;
    case Gesture::shiftKeypadEnter:
        // The Enter key of the keypad arrives as Key_Enter with the keypad modifier, not as
        // Key_Return, so a control that handles only Return would fail this row.
        QTest::keyClick(target, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        break;
    case Gesture::screenReaderAction: {
        const std::optional<QString> action = actionNamed(target, L10n::t(actionKey));
        QVERIFY2(action, "the screen reader is offered no second action under its name");
        // doAction() gets the name found by actionNamed(), not the translated text.
        QAccessible::queryAccessibleInterface(target)->actionInterface()->doAction(*action);
        break;
    }
    }

    switch (control) {
    case Control::presetSlot: {
        // Saved into, marked, with the flash; the look itself stays.
        PresetStore& store = m_model->presetStore();
        // The slot must now hold the look recorded before the gesture, which shows that it was
        // written to and not applied.
        QCOMPARE(store.presets().at(5), look);
        QCOMPARE(store.activeIndex(), std::optional(5));
        QVERIFY(presetSlot(5)->isFlashing());
        QCOMPARE(settings().currentPresetSnapshot(), look);
        break;
    }
    case Control::colorSlot: {
        ColorSlotStore& store = m_model->colorSlotStore();
        // The slot comes first and the frame second: slot 2 for frame 0. activeIndices() below is
        // indexed by frame.
        QCOMPARE(hexOf(store.color(2, 0)), hexOf(first));
        QCOMPARE(store.activeIndices().at(0), std::optional(2));
        QVERIFY(row(0)->colorSlots()->button(2)->isFlashing());
        QCOMPARE(hexOf(settings().primaryColor()), hexOf(first));
        break;
    }
    case Control::smartColorChip:
        // The second frame takes it, the first keeps its own.
        QCOMPARE(hexOf(settings().secondaryColor()), hexOf(colors[3]));
        // Compared with the colour from before the gesture, so a plain tap, which would change the
        // first frame, cannot pass for the second action.
        QCOMPARE(hexOf(settings().primaryColor()), hexOf(first));
        QVERIFY(strip()->chip(3)->isFlashingSecondary());
        break;
    }
    Q_UNUSED(second);
}

// The counterpart of the smart colour rows above: with one frame there is no second frame to send
// a colour to, so the named action must be absent.
void TestPanelKeyboard::aSmartColourWithOneFrameOffersNoSecondAction()
{
    loadPhotoColours();
    settings().setDoubleBorderEnabled(false);
    settle();
    showPanel();
    SmartColorChip* chip = strip()->chip(1);
    QVERIFY(!actionNamed(chip, L10n::t(L10nKey::smartColorSecondFrameA11yAction)));
    // The keys still do what a hold does with one frame: the colour goes to the frame.
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space, Qt::ShiftModifier);
    // The only frame is coloured by the primary colour, which must equal the extracted colour at
    // the index of the chip pressed.
    QCOMPARE(hexOf(settings().primaryColor()), hexOf(m_model->smartLooks().extractedColors().at(1)));
}

void TestPanelKeyboard::bothFramesControlsSayWhichFrame()
{
    settings().setDoubleBorderEnabled(true);
    settle();
    showPanel();
    const QString frame1 = L10n::t(L10nKey::frame1);
    const QString frame2 = L10n::t(L10nKey::frame2);
    for (int frame : {0, 1}) {
        const QString title = frame == 0 ? frame1 : frame2;
        FrameLayerRow* frameRow = row(frame);
        // The name is looked for on the swatch button inside the well, not on the well that holds
        // it.
        auto* well = frameRow->colorWell()->findChild<ColorSwatchButton*>();
        QVERIFY(well);
        QCOMPARE(accessibleName(well), L10n::tf(L10nKey::frameColorWellA11yFmt, title));
        QCOMPARE(accessibleName(frameRow->hexField()), L10n::tf(L10nKey::frameHexA11yFmt, title));
        // Slots count from 0 in code and from 1 in speech: slot 0 of the first frame is expected
        // to be named with frame1 and the number 1.
        for (int slot = 0; slot < ColorSlotSwatches::slotCount; ++slot) {
            ColorSlotButton* button = frameRow->colorSlots()->button(slot);
            const QString name = accessibleName(button);
            QVERIFY2(
                name.startsWith(L10n::tf(L10nKey::frameColorSlotA11yFmt, title, slot + 1)), qPrintable(name));
            // Only the two ends of the name are checked here; slotNamesTellTheirMarks() compares
            // the whole text, separator included.
            QVERIFY2(name.endsWith(hexOf(button->color())), qPrintable(name));
        }
    }
    // The comparisons above build the expected text from the same formats, so they would still
    // pass if a translation dropped the frame's title. This one would not.
    QVERIFY(accessibleName(row(0)->hexField()) != accessibleName(row(1)->hexField()));
}

void TestPanelKeyboard::slotNamesTellTheirMarks()
{
    settings().setDoubleBorderEnabled(true);
    settle();
    showPanel();
    // A colour slot: in use after a tap, changed once the frame colour moves away from it.
    ColorSlotButton* slot = row(1)->colorSlots()->button(2);
    // The unmarked name, kept because both marks wrap it: the number is 3 for index 2, followed by
    // the slot's colour.
    const QString slotName = L10n::tf(L10nKey::frameColorSlotA11yFmt, L10n::t(L10nKey::frame2), 3)
        + QStringLiteral(", ") + hexOf(slot->color());
    QCOMPARE(accessibleName(slot), slotName);
    QTest::mouseClick(slot, Qt::LeftButton, {}, slot->rect().center());
    QCOMPARE(accessibleName(slot), L10n::tf(L10nKey::slotActiveA11yFmt, slotName));
    m_clock.advanceSeconds(0.3);
    // Row 1 belongs to the second frame, so it is the secondary colour that has to move away from
    // the slot.
    settings().setSecondaryColor(QColor(1, 2, 3));
    settle();
    QVERIFY(slot->isModified());
    // The changed mark replaces the one for in use; the two are not strung together.
    QCOMPARE(accessibleName(slot), L10n::tf(L10nKey::slotModifiedA11yFmt, slotName));

    // A preset slot: in use after a tap, changed once the look moves away from it.
    PresetSlotButton* preset = presetSlot(2);
    const QString presetName = L10n::tf(L10nKey::presetSlotA11yFmt, 3);
    QCOMPARE(accessibleName(preset), presetName);
    QTest::mouseClick(preset, Qt::LeftButton, {}, preset->rect().center());
    settle();
    QVERIFY(preset->isActive());
    QCOMPARE(accessibleName(preset), L10n::tf(L10nKey::slotActiveA11yFmt, presetName));
    m_clock.advanceSeconds(0.5);
    // Flips the current value instead of setting a fixed one, so the look differs from the preset
    // whatever shadow state the preset brought.
    settings().setShadowEnabled(!settings().shadowEnabled());
    settle();
    QVERIFY(preset->isModified());
    QCOMPARE(accessibleName(preset), L10n::tf(L10nKey::slotModifiedA11yFmt, presetName));
}

void TestPanelKeyboard::thePillTellsItsModeAndPair()
{
    loadPhotoColours();
    settings().setDoubleBorderEnabled(false);
    settings().setSmartColorMode(SmartColorMode::dark);
    settle();
    showPanel();
    SmartColorPill* pill = strip()->findChild<SmartColorPill*>();
    QVERIFY(pill);
    // Both halves must carry the description, since either can be where a screen reader stands.
    // The casts give the list one element type.
    for (QWidget* half :
        {static_cast<QWidget*>(pill->previousHalf()), static_cast<QWidget*>(pill->nextHalf())})
        QCOMPARE(accessibleDescription(half),
            L10n::tf(L10nKey::smartColorModeA11yFmt, pillLabel(SmartColorMode::dark)));

    // Pair 2: vibrant to the first frame, dark to the second.
    settings().setDoubleBorderEnabled(true);
    settings().setSmartColorPairIndex(2);
    settle();
    // With two frames the description names the pair in frame order, first then second, and the
    // single mode set earlier no longer appears in it.
    QCOMPARE(accessibleDescription(pill->nextHalf()),
        L10n::tf(L10nKey::smartColorPairA11yFmt, pillLabel(SmartColorMode::vibrant),
            pillLabel(SmartColorMode::dark)));
}

// The last column matters only with two frames. It separates a panel that opened with both cards
// from one that gained the second card while shown.
void TestPanelKeyboard::tabWalksEveryControlInReadingOrder_data()
{
    QTest::addColumn<bool>("twoFrames");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("switchedWhileShown");
    QTest::newRow("one frame, Tab") << false << true << false;
    QTest::newRow("one frame, Shift+Tab") << false << false << false;
    QTest::newRow("two frames, Tab") << true << true << false;
    QTest::newRow("two frames, Shift+Tab") << true << false << false;
    QTest::newRow("two frames since the panel opened, Tab") << true << true << true;
    QTest::newRow("two frames since the panel opened, Shift+Tab") << true << false << true;
}

void TestPanelKeyboard::tabWalksEveryControlInReadingOrder()
{
    QFETCH(bool, twoFrames);
    QFETCH(bool, forward);
    QFETCH(bool, switchedWhileShown);
    loadPhotoColours();
    // For the rows that switch later this is true && !true, so the panel opens with one frame.
    settings().setDoubleBorderEnabled(twoFrames && !switchedWhileShown);
    settle();
    showPanel();
    if (switchedWhileShown) {
        // The second frame's card comes in while the panel is open; the chain follows once the
        // layout rests.
        settings().setDoubleBorderEnabled(true);
        settle(1.0);
        QCoreApplication::processEvents();
    }
    // QApplication::focusWidget() is null while no window of the application is active, and the
    // walk sends its keys to that widget.
    m_panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    QWidget* root = m_panel.get();

    const QList<QWidget*> stops = tabStops(root);
    // Whatever a screen reader can press, the keyboard can reach.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // A widget that offers no actions, such as a plain label, is passed over; one that does
        // must accept Tab focus even if it is disabled or clipped at the moment.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
        if (widget->isVisible() && actions && !actions->actionNames().isEmpty())
            QVERIFY2(widget->focusPolicy() & Qt::TabFocus,
                qPrintable(QStringLiteral("Tab never stops at ") + describe(root, widget)));
    }
    // Guards the checks below, which would pass without testing anything if the list were empty or
    // nearly so.
    QVERIFY(stops.size() > 20);
    // The preview's overlays show only while the pointer or the keyboard is on the preview, so
    // they are hidden as the walk begins; Tab must reach their buttons all the same.
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    // Being hidden now, these buttons are not among the stops, so they are collected by name and
    // added to the list of what the walk must reach.
    QList<QWidget*> overlayButtons;
    for (const char* name : previewOverlayButtons) {
        auto* button = root->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QVERIFY2(!button->isVisible(), name);
        overlayButtons << button;
    }
    // From the first control of the top row, once round the panel.
    QWidget* first = *std::min_element(stops.begin(), stops.end(), [root](QWidget* a, QWidget* b) {
        // Pairs compare by their first part and then their second: the highest centre wins, and
        // the leftmost among equal centres. Of two controls centred at y 20 with left edges 300
        // and 12, the one at 12 starts the walk.
        const QRect pa = placeIn(root, a);
        const QRect pb = placeIn(root, b);
        return std::pair(pa.center().y(), pa.left()) < std::pair(pb.center().y(), pb.left());
    });
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> walk {first};
    // The limit leaves room for the overlay buttons, which the count of stops leaves out, and
    // still ends a walk that never meets its start. With 30 stops there are at most 60 key
    // presses.
    for (int step = 0; step < 2 * stops.size(); ++step) {
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier. The key goes to whichever
        // widget has the focus now, as a real one would.
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
            forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused && focused->window() == root, "the focus left the panel");
        if (focused == first)
            break;
        // A widget met twice before the start means that the focus runs in a smaller circle and
        // would leave out the rest of the panel.
        QVERIFY2(!walk.contains(focused),
            qPrintable(QStringLiteral("reached twice before the round ended: ") + describe(root, focused)));
        walk << focused;
    }
    // Tells a finished round from a loop that ran out of steps.
    QVERIFY2(QApplication::focusWidget() == first, "the walk never came back round to where it began");
    // Going backwards the walk reads first, last, ..., second. Reversing all but the start gives
    // first, second, ..., last, so one set of order checks serves both directions.
    if (!forward)
        std::reverse(walk.begin() + 1, walk.end());

    for (QWidget* stop : stops + overlayButtons)
        QVERIFY2(walk.contains(stop), qPrintable(QStringLiteral("never reached: ") + describe(root, stop)));
    // Only neighbours are compared. The step from the last control back to the first is left out,
    // as it goes against reading order by nature.
    for (qsizetype i = 1; i < walk.size(); ++i)
        QVERIFY2(followsInSectionOrder(walk[i - 1], walk[i]),
            qPrintable(
                describe(root, walk[i]) + QStringLiteral(" comes after ") + describe(root, walk[i - 1])));
}

void TestPanelKeyboard::tabEntersThePreviewsOverlaysAndLeavesThem()
{
    loadPhotoColours();
    showPanel();
    m_panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    PreviewDropzone* zone = m_panel->findChild<PreviewDropzone*>();
    QVERIFY(zone);
    // Gives null for an unknown name, which is why the four results are checked before use.
    const auto button
        = [this](const char* name) { return m_panel->findChild<QWidget*>(QString::fromLatin1(name)); };
    QWidget* quickLook = button("previewQuickLookButton");
    QWidget* share = button("previewShareButton");
    QWidget* save = button("previewSaveButton");
    QWidget* clear = button("previewClearButton");
    QVERIFY(quickLook && share && save && clear);
    QVERIFY(!share->isVisible());

    // Sends one key to the focused widget and returns where the focus is afterwards. Each call
    // moves the focus, so the order of the comparisons below is the path being tested.
    const auto press = [](int key) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        return QApplication::focusWidget();
    };
    zone->setFocus(Qt::TabFocusReason);
    QVERIFY(zone->hasFocus());
    // Checked with no event processing in between: the overlays have to be visible as soon as the
    // focus arrives, or the next Tab would find nothing to stop at.
    QVERIFY(quickLook->isVisible() && share->isVisible() && save->isVisible() && clear->isVisible());
    QCOMPARE(press(Qt::Key_Tab), quickLook);
    QCOMPARE(press(Qt::Key_Tab), share);
    QVERIFY(share->isVisible());
    QCOMPARE(press(Qt::Key_Tab), save);
    QVERIFY(save->isVisible());
    // The way back must mirror the way in and end on the zone itself, not leave the preview from
    // its first button.
    QCOMPARE(press(Qt::Key_Backtab), share);
    QCOMPARE(press(Qt::Key_Backtab), quickLook);
    QCOMPARE(press(Qt::Key_Backtab), zone);

    // Out of the preview the overlays go; Shift+Tab from what follows comes back to the last button.
    zone->setFocus(Qt::TabFocusReason);
    // Tabs on until the focus is neither on the zone nor on something inside it. The limit of 20
    // keeps a focus trapped in the preview from looping forever.
    QWidget* after = nullptr;
    for (int step = 0; step < 20 && !after; ++step)
        if (QWidget* focused = press(Qt::Key_Tab); focused != zone && !zone->isAncestorOf(focused))
            after = focused;
    QVERIFY(after);
    QVERIFY(!share->isVisible());
    // The buttons are hidden at this moment, yet Shift+Tab has to land on the last of them and
    // bring the overlays back.
    QCOMPARE(press(Qt::Key_Backtab), clear);
    QVERIFY(share->isVisible());
    QCOMPARE(press(Qt::Key_Tab), after);
    QVERIFY(!share->isVisible());
}

void TestPanelKeyboard::aFocusedControlShowsItsFocus_data()
{
    QTest::addColumn<Drawn>("control");
    QTest::addColumn<ColorScheme>("scheme");
    for (const auto& [name, scheme] :
        {std::pair {"light", ColorScheme::light}, std::pair {"dark", ColorScheme::dark}}) {
        QTest::addRow("preset tile, %s", name) << Drawn::presetTile << scheme;
        QTest::addRow("colour slot, %s", name) << Drawn::colorSlot << scheme;
        // addRow() formats its text, so the doubled percent sign gives a single one in the row's
        // name.
        QTest::addRow("px/%% switch, %s", name) << Drawn::unitSegment << scheme;
        QTest::addRow("colour well, %s", name) << Drawn::colorWell << scheme;
        QTest::addRow("preview's Save, %s", name) << Drawn::previewAction << scheme;
    }
}

void TestPanelKeyboard::aFocusedControlShowsItsFocus()
{
    QFETCH(Drawn, control);
    QFETCH(ColorScheme, scheme);
    // Set before the panel is built, so that it opens in the scheme under test.
    m_appearance.setScheme(scheme);
    if (control == Drawn::previewAction)
        loadPhotoColours();
    showPanel();
    m_panel->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_panel.get()));
    QWidget* target = nullptr;
    // Where the focus waits for the unfocused look.
    QWidget* elsewhere = m_panel.get();
    switch (control) {
    case Drawn::presetTile:
        target = presetSlot(3);
        break;
    case Drawn::colorSlot:
        target = row(0)->colorSlots()->button(1);
        break;
    case Drawn::unitSegment:
        // The chosen unit: Tab stops there.
        target = row(0)->unitSwitch()->segment(WidthUnit::pixel);
        // Tab stops only at the checked segment of the switch, so the other unit is taken when
        // pixels are not the current choice.
        if (!static_cast<QAbstractButton*>(target)->isChecked())
            target = row(0)->unitSwitch()->segment(WidthUnit::percent);
        break;
    case Drawn::colorWell:
        target = row(0)->colorWell()->findChild<ColorSwatchButton*>();
        break;
    case Drawn::previewAction:
        // Shown while the keyboard is on the preview, so the preview holds it for the unfocused look.
        target = m_panel->findChild<QWidget*>(QStringLiteral("previewSaveButton"));
        elsewhere = m_panel->findChild<PreviewDropzone*>();
        // The Save button appears only with the focus on the preview, so this has to come before
        // the visibility check that follows the switch.
        elsewhere->setFocus(Qt::TabFocusReason);
        break;
    }
    QVERIFY(target && target->isVisible());
    elsewhere->setFocus(Qt::TabFocusReason);
    QVERIFY(!target->hasFocus());
    // grab() renders the target and its children alone, so a focus mark drawn by a parent around
    // the control would not count.
    const QImage unfocused = target->grab().toImage();
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    const QImage focused = target->grab().toImage();
    // Any differing pixel is enough; how the mark looks is left open.
    QVERIFY2(focused != unfocused, "the focused control looks as it does without the focus");
}

// These texts are also the keys of the map in the test. A name missing there would make its at()
// throw.
void TestPanelKeyboard::behindAFileDialogAScreenReaderPressesNothing_data()
{
    QTest::addColumn<QString>("control");
    for (const char* control : {"preset slot", "colour slot", "smart colour", "immediate drop zone",
             "frame mode", "header switch", "shadow toggle"})
        QTest::newRow(control) << QString::fromLatin1(control);
}

void TestPanelKeyboard::behindAFileDialogAScreenReaderPressesNothing()
{
    QFETCH(QString, control);
    loadPhotoColours();
    settings().setDoubleBorderEnabled(true);
    settle();
    int choosers = 0;
    // Takes the place of a real chooser: it counts the request and answers at once with an empty
    // response, so an action that opens a chooser shows up as a number and does not block the
    // test.
    m_model->setOpenPanelRunner([&choosers](const BorderWorkflowModel::OpenPanelRequest&,
                                    std::function<void(const BorderWorkflowModel::OpenPanelResponse&)> done) {
        ++choosers;
        done({});
    });
    showPanel();
    // Filled after showPanel(), since the widgets do not exist before. All are looked up for each
    // row, and one is used.
    const std::map<QString, QWidget*> controls {{QStringLiteral("preset slot"), presetSlot(5)},
        {QStringLiteral("colour slot"), row(0)->colorSlots()->button(2)},
        {QStringLiteral("smart colour"), strip()->chip(3)},
        {QStringLiteral("immediate drop zone"), m_panel->ioSection()->immediateDropzone()},
        {QStringLiteral("frame mode"), m_panel->findChild<FrameModeSwitch*>()},
        {QStringLiteral("header switch"), m_panel->headerBar()->autoCloseSwitch()},
        {QStringLiteral("shadow toggle"), m_panel->findChild<ShadowCompactToggle*>()}};
    QWidget* target = controls.at(control);
    QVERIFY(target);
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(target)->actionInterface();
    QVERIFY(actions);

    // Whatever a press or the second action would do: a click, a chooser, a changed look or slot.
    int clicks = 0;
    // The connection goes with this case, however it ends.
    QObject counting;
    // Targets that are not buttons have no clicked signal; for them the count stays 0 and the
    // other values have to show the change.
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        connect(button, &QAbstractButton::clicked, &counting, [&clicks] { ++clicks; });
    // Everything an action of these controls could alter, as one list of strings that can be
    // compared and printed. No active slot reads as -1, and a target that is not a button counts
    // as unchecked.
    const auto fingerprint = [&] {
        const auto* button = qobject_cast<QAbstractButton*>(target);
        QStringList print {QString::number(clicks), QString::number(choosers),
            QString::number(button && button->isChecked()), QString::number(settings().shadowEnabled()),
            hexOf(settings().primaryColor()), hexOf(settings().secondaryColor()),
            QString::number(settings().doubleBorderEnabled()),
            QString::number(m_model->presetStore().activeIndex().value_or(-1)),
            QString::number(m_model->colorSlotStore().activeIndices().at(0).value_or(-1))};
        return print;
    };
    const auto doEveryAction = [&] {
        // The action that only sets the focus is left out, as it presses nothing.
        for (const QString& name : actions->actionNames())
            if (name != QAccessibleActionInterface::setFocusAction())
                actions->doAction(name);
        // Time and events move on before the caller compares, so an effect that arrives late is
        // still counted.
        m_clock.advanceSeconds(0.5);
        QCoreApplication::processEvents();
    };

    // As the panel's image and folder choosers open: modal to the panel's window.
    auto dialog = std::make_unique<QFileDialog>(m_panel.get());
    // Asks for the dialog made of Qt widgets, so its modality is handled by Qt itself and does not
    // depend on the platform's chooser.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, unlike exec(), so the test can go on acting on the panel behind the
    // dialog.
    dialog->open();
    QVERIFY(dialog->isVisible());
    // Taken with the dialog already open, so anything that opening it changed is not put down to
    // the actions.
    const QStringList before = fingerprint();
    doEveryAction();
    QCOMPARE(fingerprint(), before);

    // Once it has gone, the same actions act.
    dialog->reject();
    // Destroyed here, ahead of its parent panel, which would otherwise delete it as a child.
    dialog.reset();
    // The counter-check: the same calls now have an effect, which shows that the dialog held them
    // back and not a target that ignores actions in general.
    doEveryAction();
    QVERIFY(fingerprint() != before);
}

void TestPanelKeyboard::aClosedDropdownsChipCannotBePressed_data()
{
    // -1 stands for the colour chip, which has no BlackAndWhiteLook value; the other rows carry
    // the enum value as an int and are cast back in the test.
    QTest::addColumn<int>("chip");
    QTest::newRow("colour") << -1;
    QTest::newRow("high contrast") << int(BlackAndWhiteLook::highContrast);
    QTest::newRow("matte") << int(BlackAndWhiteLook::matte);
}

// A chip of a closed dropdown is off screen, where no click reaches it; a screen reader still lists
// it, and its press must not change the look behind the user's back.
void TestPanelKeyboard::aClosedDropdownsChipCannotBePressed()
{
    QFETCH(int, chip);
    settings().setBlackAndWhiteEnabled(true);
    settle();
    showPanel();
    auto* control = m_panel->findChild<BlackAndWhiteCompactControl*>();
    QVERIFY(control);
    DropdownChip* target
        = chip < 0 ? control->colorChip() : control->lookChip(static_cast<BlackAndWhiteLook>(chip));
    // Nothing in this test opens the dropdown, so the chip must be hidden; otherwise the rest
    // would press one that is in view.
    QVERIFY(!target->isVisible());
    // Read once the panel is shown, so only changes made by the actions below can fail the
    // comparison.
    const bool enabledBefore = settings().blackAndWhiteEnabled();
    const BlackAndWhiteLook lookBefore = settings().blackAndWhiteLook();
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(target)->actionInterface();
    QVERIFY(actions);
    // No action is left out here, not even the one that sets the focus: none of them may change
    // the look.
    for (const QString& name : actions->actionNames())
        actions->doAction(name);
    QCoreApplication::processEvents();
    // The switch and the look are separate settings and a chip could alter either, so both are
    // compared.
    QCOMPARE(settings().blackAndWhiteEnabled(), enabledBefore);
    QCOMPARE(settings().blackAndWhiteLook(), lookBefore);
}

// The macro supplies main() with an application object and runs the private slots. The class is
// declared in a source file, so the moc output has to be included below it.
QTEST_MAIN(TestPanelKeyboard)
#include "TestPanelKeyboard.moc"
