#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "ClipboardIntake.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PanelKeyWindow.h"
#include "PanelPresentation.h"
#include "PanelWindowMarks.h"
#include "PresetStore.h"
#include "ShellShortcuts.h"
#include "ShortcutEventFilter.h"
#include "ShortcutKeyCodes.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "TextFieldWindow.h"
#include "TrayControllerFixture.h"
#include "VirtualClock.h"

#include <QClipboard>
#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace K = ShortcutKeyCodes;

// The application's keys: every key of the table with its matching rules (by place, by letter,
// modifiers, typing, what is shown), the text focus a click ends, and the way events take through
// the application's filter.
class TestShortcuts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void keyTable_data();
    void keyTable();
    void escapeClosesOneLayerAtATime();
    void escapeBelongsToTheDialogInFront_data();
    void escapeBelongsToTheDialogInFront();
    void ctrlVPastesAFileCopiedAMomentAgo();
    void ctrlVWithoutAnImageSaysSo();
    void clickOutsideTextFieldsEndsEditing_data();
    void clickOutsideTextFieldsEndsEditing();
    void clickInThePopoverReachesTheFocusRule();

    void filterDecidesBeforeShortcutsAndPanels();
    void ctrlASelectsAllInAFocusedTextField();
    void plainLetterReachesTheFocusedTextField();
    void wheelThroughTheFilter();

private:
    // Turns the table's state words into flags, focus and presentation state, on top of what
    // init() has set.
    void applyState(const QStringList& state);
    // Moves the list out and leaves an empty one, so each call returns what has happened since the
    // last.
    QStringList takeLog() { return std::exchange(m_log, {}); }

    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<BorderWorkflowModel> m_model;
    std::unique_ptr<StatusBarController> m_controller;
    // Stand-ins for the panel's windows and one unrelated window.
    std::unique_ptr<QWidget> m_popover;
    // Both belong to the window in m_popover and are valid only as long as it is; init() sets them
    // anew for each row.
    QLineEdit* m_field = nullptr;
    QPushButton* m_button = nullptr;
    std::unique_ptr<QWidget> m_detached;
    std::unique_ptr<QWidget> m_other;
    std::unique_ptr<QWidget> m_popup;
    // A popup the panel opens as a part of itself, as its About popup.
    std::unique_ptr<QWidget> m_panelPopup;

    // What the hooks answer, independent of the real widgets: the popover widget stays on screen
    // even when m_popoverShown is false.
    bool m_popoverShown = true;
    bool m_detachedExists = false;
    bool m_detachedVisible = false;
    bool m_filePanel = false;
    bool m_image = false;
    // The window passed to the handler as the event's target; it may be null.
    QWidget* m_eventWindow = nullptr;
    QStringList m_log;
};

void TestShortcuts::init()
{
    TrayControllerFixture::start(m_defaults, m_clock, m_model, m_controller);

    auto popover = std::make_unique<TextFieldWindow>();
    // Fetched before the move below, since m_popover holds a plain QWidget pointer without these
    // accessors.
    m_field = popover->field();
    m_button = popover->button();
    m_popover = std::move(popover);
    // The mark identifies the window as one of the panel's own. m_other and m_popup stay without
    // it, to stand for foreign windows and menus.
    m_popover->setProperty(PanelWindowMarks::panelWindowProperty, true);
    m_popover->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_popover.get()));
    // Starts each row with the focus outside the text field, so "typing" holds only where a row
    // asks for it.
    m_button->setFocus();
    m_detached = std::make_unique<QWidget>();
    m_detached->setProperty(PanelWindowMarks::panelWindowProperty, true);
    m_other = std::make_unique<QWidget>();
    // No parent and no mark, like a menu that has nothing to do with the panel. It is not shown;
    // tests just name it as the event's window.
    m_popup = std::make_unique<QWidget>(nullptr, Qt::Popup);
    // A child of the popover and marked as part of the panel, which is what separates it from
    // m_popup in the table.
    m_panelPopup = std::make_unique<QWidget>(m_popover.get(), Qt::Popup);
    PanelKeyWindow::markAsPanelPart(m_panelPopup.get());

    m_popoverShown = true;
    m_detachedExists = false;
    m_detachedVisible = false;
    m_filePanel = m_image = false;
    m_eventWindow = m_popover.get();
    m_log.clear();

    // Makes an action that appends a fixed word. The entry is captured by value, as the argument
    // is gone by the time the hook runs.
    const auto record = [this](const QString& entry) { return [this, entry] { m_log.append(entry); }; };
    ShellShortcuts::ShortcutHooks hooks;
    hooks.popoverWindow = [this] { return m_popover.get(); };
    // Null until a state word creates the detached window, so the table can tell a missing window
    // from a hidden one.
    hooks.detachedWindow = [this] { return m_detachedExists ? m_detached.get() : nullptr; };
    hooks.isPopoverShown = [this] { return m_popoverShown; };
    hooks.isDetachedWindowVisible = [this] { return m_detachedExists && m_detachedVisible; };
    hooks.closePopover = record(QStringLiteral("closePopover"));
    hooks.closeDetachedWindow = record(QStringLiteral("closeDetachedWindow"));
    hooks.hasVisibleFilePanel = [this] { return m_filePanel; };
    hooks.hasPreviewImage = [this] { return m_image; };
    hooks.flashStatusIcon = record(QStringLiteral("flash"));
    hooks.processCurrentPreviewImage = record(QStringLiteral("save"));
    hooks.printCurrentPreviewImage = record(QStringLiteral("print"));
    hooks.copyCurrentPreviewImageToClipboard = record(QStringLiteral("copy"));
    hooks.loadPreviewFromClipboard = record(QStringLiteral("paste"));
    hooks.choosePreviewImage = record(QStringLiteral("choose"));
    hooks.shareViaMessages = record(QStringLiteral("share:messages"));
    hooks.shareViaMail = record(QStringLiteral("share:mail"));
    hooks.shareViaMenu = record(QStringLiteral("share:menu"));
    // The hooks have to be in place before events can arrive, so the filter is installed after
    // them.
    m_controller->shortcuts().setShortcutHooks(hooks);
    m_controller->shortcuts().installShortcutFilter();

    // The hub outlives each row, and this object is the same for all rows; cleanup() therefore has
    // to undo the connection, or later rows would log each post more than once.
    connect(&NotificationHub::shared(), &NotificationHub::posted, this,
        [this](const QString& name) { m_log.append(QStringLiteral("post:") + name); });
    connect(
        &m_model->presetStore(), &PresetStore::activeIndexChanged, this, [this](std::optional<int> index) {
            // An empty index means that no slot is active any more, which is not an effect the
            // table looks for.
            if (index)
                m_log.append(QStringLiteral("preset:%1").arg(*index));
        });
    connect(m_model.get(), &BorderWorkflowModel::statusTextChanged, this, [this](const QString& text) {
        // Other status texts are ignored, so messages from unrelated work cannot upset the
        // comparison of the log.
        if (text == L10n::t(L10nKey::statusNoClipboardImage))
            m_log.append(QStringLiteral("status:noClipboardImage"));
    });
    // Slots whose looks never carry the default colours, and none of them active, so that a
    // loaded slot and the reset to the default colours each show.
    PresetStore& presets = m_model->presetStore();
    for (int index = 0; index < PresetStore::slotCount; ++index) {
        PresetData preset = presets.presets().at(index);
        // Grey values of 100 and 150 match neither black nor white, so loading a slot cannot be
        // mistaken for the reset that D performs.
        preset.primaryRed = preset.primaryGreen = preset.primaryBlue = 100;
        preset.secondaryRed = preset.secondaryGreen = preset.secondaryBlue = 150;
        presets.save(preset, index);
    }
    // Comes after the saves, so that whatever they did to the active slot is undone and Ctrl+1
    // brings a real change of index.
    presets.reflectLoadedState(std::nullopt, std::nullopt, m_model->settings().currentPresetSnapshot());
    // Red and blue differ from the defaults as well; without that, a row that does nothing would
    // already look like a colour reset.
    m_model->settings().setPrimaryColor(QColor(200, 10, 10));
    m_model->settings().setSecondaryColor(QColor(10, 10, 200));
    // Drops the entries that this preparation has caused.
    m_log.clear();
}

void TestShortcuts::cleanup()
{
    // Has to go before its parent: deleting the popover would delete this child too, and the
    // pointer here would then delete it a second time.
    m_panelPopup.reset();
    m_popup.reset();
    m_other.reset();
    m_detached.reset();
    m_popover.reset();
    TrayControllerFixture::stop(m_defaults, m_clock, m_model, m_controller);
    disconnect(&NotificationHub::shared(), nullptr, this, nullptr);
}

void TestShortcuts::applyState(const QStringList& state)
{
    // Words are applied in order and add up, except that the last word naming an event window
    // wins. A mistyped word fails the row instead of passing for an empty state.
    for (const QString& word : state) {
        if (word == QLatin1String("editor"))
            m_model->livePreview().setPreviewImageEditWorkspacePresented(true);
        else if (word == QLatin1String("crop"))
            m_controller->panelPresentation().setPreviewCropEditorPresented(true);
        else if (word == QLatin1String("sheet"))
            m_controller->panelPresentation().setShortcutCheatSheetPresented(true);
        else if (word == QLatin1String("dropdown"))
            m_controller->panelPresentation().setCompactDropdownPresented(true);
        else if (word == QLatin1String("prefs"))
            m_controller->panelPresentation().setPreferencesPresented(true);
        else if (word == QLatin1String("typing"))
            m_field->setFocus();
        else if (word == QLatin1String("readOnlyField")) {
            // Focus works as for "typing", but the field takes no input. The table uses it to show
            // that selecting all still belongs to the field.
            m_field->setReadOnly(true);
            m_field->setFocus();
        } else if (word == QLatin1String("image"))
            m_image = true;
        else if (word == QLatin1String("filePanel"))
            m_filePanel = true;
        else if (word == QLatin1String("popoverHidden"))
            m_popoverShown = false;
        else if (word == QLatin1String("detachedHidden"))
            m_detachedExists = true;
        else if (word == QLatin1String("detachedVisible"))
            m_detachedExists = m_detachedVisible = true;
        else if (word == QLatin1String("inDetached"))
            m_eventWindow = m_detached.get();
        else if (word == QLatin1String("inOther"))
            m_eventWindow = m_other.get();
        else if (word == QLatin1String("noWindow"))
            m_eventWindow = nullptr;
        else if (word == QLatin1String("inPopup"))
            m_eventWindow = m_popup.get();
        else if (word == QLatin1String("inPanelPopup"))
            m_eventWindow = m_panelPopup.get();
        else
            QFAIL(qPrintable(QStringLiteral("unknown state word ") + word));
    }
    // Setting up the state can itself send signals, and those are not effects of the key under
    // test.
    m_log.clear();
}

void TestShortcuts::keyTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text"); // as X11 reports it: a control character with Ctrl
    QTest::addColumn<int>("scanCode"); // 0: none, as on the offscreen platform
    QTest::addColumn<QStringList>("state");
    // True means that the shell keeps the key, false that it goes on to the panel and the widgets.
    // A row with true and no effects is a key swallowed on purpose.
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QStringList>("effects");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int alt = Qt::AltModifier;
    const int meta = Qt::MetaModifier;
    const QString esc = QStringLiteral("\x1b");
    using L = QStringList;
    const auto post = [](const char* name) { return QStringLiteral("post:") + QLatin1String(name); };
    // Counts letters from 1, as control characters do: 's' gives 19 and 'v' gives 22, the \x16
    // used in the paste tests.
    const auto ctrlText = [](char letter) { return QString(QChar(letter - 'a' + 1)); };

    // When the handler acts at all.
    QTest::newRow("panel not in front: the key is not ours")
        << int(Qt::Key_S) << ctrl << ctrlText('s') << K::s
        << L {"image", "popoverHidden", "detachedHidden", "inOther"} << false << L {};
    // With the popover hidden, Esc closes the detached window instead.
    QTest::newRow("visible detached window acts")
        << int(Qt::Key_Escape) << none << esc << K::escape
        << L {"popoverHidden", "detachedVisible", "inDetached"} << true << L {"closeDetachedWindow"};
    // Here the window is not visible, yet an event addressed to it is still the panel's. The row
    // above that passes differs in its target, an unrelated window.
    QTest::newRow("event for the hidden detached window acts")
        << int(Qt::Key_Escape) << none << esc << K::escape
        << L {"popoverHidden", "detachedHidden", "inDetached"} << true << L {"closeDetachedWindow"};
    // Both the detached window and the event's window are null here, and the key is acted on all
    // the same.
    QTest::newRow("no detached window and no window acts")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"popoverHidden", "noWindow"} << true
        << L {"closeDetachedWindow"};
    QTest::newRow("an open menu keeps its Esc")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"inPopup"} << false << L {};
    QTest::newRow("an open menu keeps its letters")
        << int(Qt::Key_X) << none << QString("x") << K::x << L {"inPopup"} << false << L {};
    // A shown popover is not enough: the event has to be meant for the panel, although a preview
    // is there to be saved.
    QTest::newRow("another window over the shown popover keeps its keys")
        << int(Qt::Key_S) << ctrl << ctrlText('s') << K::s << L {"image", "inOther"} << false << L {};
    QTest::newRow("a popup of the panel's takes the panel's keys")
        << int(Qt::Key_X) << none << QString("x") << K::x << L {"inPanelPopup"} << true
        << L {post(Notifications::requestAnimatedBorderSwap)};
    // Letters typed in the panel's own popup reach the shell, but Esc has to pass so that the
    // popup can close. Taking it would close something beneath the popup.
    QTest::newRow("a popup of the panel's closes on its own Esc")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"inPanelPopup"} << false << L {};
    // The preferences are open as well, so an Esc taken here would close them behind the file
    // dialog.
    QTest::newRow("file dialog up: Esc passes")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"filePanel", "prefs"} << false << L {};
    QTest::newRow("file dialog up: Ctrl+, passes")
        << int(Qt::Key_Comma) << ctrl << QString(",") << 59 << L {"filePanel"} << false << L {};
    QTest::newRow("file dialog up: Ctrl+S passes")
        << int(Qt::Key_S) << ctrl << ctrlText('s') << K::s << L {"filePanel", "image"} << false << L {};

    QTest::newRow("Ctrl+, opens the preferences") << int(Qt::Key_Comma) << ctrl << QString(",") << 59 << L {}
                                                  << true << L {post(Notifications::requestOpenPreferences)};
    // The scan code is the same as in the row before, so place alone does not make the comma; with
    // Shift the key is another one and passes.
    QTest::newRow("Ctrl+Shift+, is no comma")
        << int(Qt::Key_Less) << (ctrl | shift) << QString("<") << 59 << L {} << false << L {};

    // Esc, one layer at a time, even while typing.
    QTest::newRow("Esc closes the shortcut sheet before the editor")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"sheet", "editor"} << true
        << L {post(Notifications::requestCloseShortcutCheatSheet)};
    // These rows open two or more layers at once and expect one effect. Together they fix the
    // order: sheet, editor, crop, dropdowns, preferences, and the popover last.
    QTest::newRow("Esc cancels the editor before the crop")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"editor", "crop", "prefs"} << true
        << L {post(Notifications::requestCancelPreviewImageEdit)};
    QTest::newRow("Esc cancels the crop")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"crop", "dropdown"} << true
        << L {post(Notifications::requestCancelPreviewCropEdit)};
    QTest::newRow("Esc closes the dropdowns before the preferences")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"dropdown", "prefs"} << true
        << L {post(Notifications::requestCloseCompactDropdowns)};
    QTest::newRow("Esc closes the preferences")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"prefs"} << true
        << L {post(Notifications::requestClosePreferences)};
    QTest::newRow("Esc with nothing open closes the popover")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {} << true << L {"closePopover"};
    // Neither Shift nor a focused text field keeps Esc from the panel, unlike the letter keys
    // further down.
    QTest::newRow("Shift+Esc while typing still closes the popover")
        << int(Qt::Key_Escape) << shift << esc << K::escape << L {"typing"} << true << L {"closePopover"};
    QTest::newRow("Esc while typing in the preferences closes them")
        << int(Qt::Key_Escape) << none << esc << K::escape << L {"prefs", "typing"} << true
        << L {post(Notifications::requestClosePreferences)};
    // Without a scan code the key value has to be enough.
    QTest::newRow("Esc without a scan code")
        << int(Qt::Key_Escape) << none << esc << 0 << L {} << true << L {"closePopover"};

    // The editor's keys.
    QTest::newRow("editor: Tab switches the preview style")
        << int(Qt::Key_Tab) << none << QString("\t") << K::tab << L {"editor"} << true
        << L {post(Notifications::requestTogglePreviewImageEditPreviewStyle)};
    QTest::newRow("editor: F toggles full screen")
        << int(Qt::Key_F) << none << QString("f") << K::f << L {"editor"} << true
        << L {post(Notifications::requestTogglePreviewImageEditFullscreen)};
    QTest::newRow("editor: Z toggles the zoom")
        << int(Qt::Key_Z) << none << QString("z") << K::z << L {"editor"} << true
        << L {post(Notifications::requestTogglePreviewImageEditZoom)};
    // Letter and place each suffice on their own: this row has the letter z at another place, the
    // next one the place of Z with the letter y. Either way the zoom toggles.
    QTest::newRow("editor: the letter z where a German keyboard has it")
        << int(Qt::Key_Z) << none << QString("z") << 29 << L {"editor"} << true
        << L {post(Notifications::requestTogglePreviewImageEditZoom)};
    QTest::newRow("editor: the Z place typing y")
        << int(Qt::Key_Y) << none << QString("y") << K::z << L {"editor"} << true
        << L {post(Notifications::requestTogglePreviewImageEditZoom)};
    // The editor swallows these letters. Otherwise X would swap the frames and D reset the colours
    // of the panel behind it, as they do when the editor is closed.
    for (const auto& [name, key, code] :
        {std::tuple {"b", Qt::Key_B, K::b}, {"h", Qt::Key_H, K::h}, {"r", Qt::Key_R, K::r},
            {"s", Qt::Key_S, K::s}, {"x", Qt::Key_X, K::x}, {"d", Qt::Key_D, K::d}}) {
        QTest::addRow("editor: plain %s does nothing", name)
            << int(key) << none << QString::fromLatin1(name) << code << L {"editor"} << true << L {};
    }
    // Typing goes first even in the editor, so its single-letter keys stay usable in text fields.
    QTest::newRow("editor while typing: f types")
        << int(Qt::Key_F) << none << QString("f") << K::f << L {"editor", "typing"} << false << L {};
    // Passed on rather than swallowed: the editor claims letters without modifiers.
    QTest::newRow("editor: Shift+F is not the editor's")
        << int(Qt::Key_F) << shift << QString("F") << K::f << L {"editor"} << false << L {};
    QTest::newRow("editor: O shows the picture before")
        << int(Qt::Key_O) << none << QString("o") << K::o << L {"editor"} << true
        << L {post(Notifications::requestTogglePreviewImageEditCompare)};

    // O, E and F as the editor's matcher tells them.
    QTest::newRow("O with nothing open chooses a preview image")
        << int(Qt::Key_O) << none << QString("o") << K::o << L {} << true << L {"choose"};
    // Caps Lock changes the text to a capital but sets no modifier, so matching must not depend on
    // the case of the text.
    QTest::newRow("O with Caps Lock chooses too")
        << int(Qt::Key_O) << none << QString("O") << K::o << L {} << true << L {"choose"};
    // An open crop keeps O from replacing the image that is being cropped.
    QTest::newRow("O with the crop open passes")
        << int(Qt::Key_O) << none << QString("o") << K::o << L {"crop"} << false << L {};
    QTest::newRow("O while typing types")
        << int(Qt::Key_O) << none << QString("o") << K::o << L {"typing"} << false << L {};
    QTest::newRow("Shift+O passes") << int(Qt::Key_O) << shift << QString("O") << K::o << L {} << false
                                    << L {};
    // E and F pass when the editor is closed. The shell does not swallow them, so the panel still
    // gets to see them.
    QTest::newRow("plain E is left to the panel")
        << int(Qt::Key_E) << none << QString("e") << K::e << L {} << false << L {};
    QTest::newRow("plain F is left to the panel")
        << int(Qt::Key_F) << none << QString("f") << K::f << L {} << false << L {};

    // Plain keys.
    QTest::newRow("X swaps the frames") << int(Qt::Key_X) << none << QString("x") << K::x << L {} << true
                                        << L {post(Notifications::requestAnimatedBorderSwap)};
    QTest::newRow("X while typing types")
        << int(Qt::Key_X) << none << QString("x") << K::x << L {"typing"} << false << L {};
    QTest::newRow("D resets the colours")
        << int(Qt::Key_D) << none << QString("d") << K::d << L {} << true << L {"defaultColors"};
    QTest::newRow("D while typing types")
        << int(Qt::Key_D) << none << QString("d") << K::d << L {"typing"} << false << L {};
    // An image is present, so it is the missing Ctrl that keeps this from copying.
    QTest::newRow("C passes") << int(Qt::Key_C) << none << QString("c") << K::c << L {"image"} << false
                              << L {};
    QTest::newRow("Left passes") << int(Qt::Key_Left) << none << QString() << K::leftArrow << L {} << false
                                 << L {};
    QTest::newRow("Shift+Right passes")
        << int(Qt::Key_Right) << shift << QString() << K::rightArrow << L {} << false << L {};
    QTest::newRow("Shift+X is no swap")
        << int(Qt::Key_X) << shift << QString("X") << K::x << L {} << false << L {};

    // Ctrl alone (Shift allowed).
    QTest::newRow("Ctrl+1 loads slot 0")
        << int(Qt::Key_1) << ctrl << QString("1") << 10 << L {} << true << L {"preset:0"};
    // The slot is the digit minus one, so 5 loads slot 4.
    QTest::newRow("Ctrl+5 loads slot 4")
        << int(Qt::Key_5) << ctrl << QString("5") << 14 << L {} << true << L {"preset:4"};
    QTest::newRow("Ctrl+6 loads slot 5")
        << int(Qt::Key_6) << ctrl << QString("6") << 15 << L {} << true << L {"preset:5"};
    QTest::newRow("Ctrl+8 without a scan code loads slot 7")
        << int(Qt::Key_8) << ctrl << QString("8") << 0 << L {} << true << L {"preset:7"};
    // The key at this place types an ampersand, and the scan code still picks slot 0; the user
    // need not hold Shift to reach a digit.
    QTest::newRow("Ctrl and the 1 place on a French keyboard")
        << int(Qt::Key_Ampersand) << ctrl << QString("&") << 10 << L {} << true << L {"preset:0"};
    // Ctrl+8 is the last digit with a slot. 9 and 0 pass on instead of being swallowed.
    QTest::newRow("Ctrl+9 passes") << int(Qt::Key_9) << ctrl << QString("9") << 18 << L {} << false << L {};
    QTest::newRow("Ctrl+0 passes") << int(Qt::Key_0) << ctrl << QString("0") << 19 << L {} << false << L {};

    // The log keeps order, so the icon has to flash before the save begins.
    QTest::newRow("Ctrl+S saves the preview")
        << int(Qt::Key_S) << ctrl << ctrlText('s') << K::s << L {"image"} << true << L {"flash", "save"};
    QTest::newRow("Ctrl+Shift+S saves too") << int(Qt::Key_S) << (ctrl | shift) << ctrlText('s') << K::s
                                            << L {"image"} << true << L {"flash", "save"};
    // Shift may join Ctrl, but Alt or Meta makes it a different shortcut, which the shell leaves
    // alone.
    QTest::newRow("Ctrl+Alt+S passes")
        << int(Qt::Key_S) << (ctrl | alt) << QString("s") << K::s << L {"image"} << false << L {};
    QTest::newRow("Ctrl+Meta+S passes")
        << int(Qt::Key_S) << (ctrl | meta) << ctrlText('s') << K::s << L {"image"} << false << L {};
    // Taken although there is nothing to save, so the key does not go on to another receiver.
    // Ctrl+P behaves the same, whereas C, I, A and E pass when there is no preview.
    QTest::newRow("Ctrl+S without a preview is taken silently")
        << int(Qt::Key_S) << ctrl << ctrlText('s') << K::s << L {} << true << L {};
    // Saving has no meaning inside a text field, so typing does not hold it back, in contrast to
    // Ctrl+C, Ctrl+V and Ctrl+A.
    QTest::newRow("Ctrl+S while typing saves") << int(Qt::Key_S) << ctrl << ctrlText('s') << K::s
                                               << L {"image", "typing"} << true << L {"flash", "save"};
    // The key value and text both say O, so the place alone leads to the save. The next row turns
    // this round: the letter s at a place that is not S.
    QTest::newRow("Ctrl and the S place on a Dvorak keyboard")
        << int(Qt::Key_O) << ctrl << ctrlText('o') << K::s << L {"image"} << true << L {"flash", "save"};
    QTest::newRow("Ctrl and the letter s elsewhere")
        << int(Qt::Key_S) << ctrl << ctrlText('s') << 47 << L {"image"} << true << L {"flash", "save"};
    // The layout offers no Latin letter here, so a match by letter alone would leave the user
    // without shortcuts.
    QTest::newRow("Ctrl and the S place on a Russian keyboard")
        << 0x42b << ctrl << QString::fromUtf8("ы") << K::s << L {"image"} << true << L {"flash", "save"};
    // Neither text nor scan code is given, which leaves the key value as the one thing to match.
    QTest::newRow("Ctrl+S without a scan code")
        << int(Qt::Key_S) << ctrl << QString() << 0 << L {"image"} << true << L {"flash", "save"};

    QTest::newRow("Ctrl+P prints") << int(Qt::Key_P) << ctrl << ctrlText('p') << K::p << L {"image"} << true
                                   << L {"print"};
    QTest::newRow("Ctrl+P without a preview is taken silently")
        << int(Qt::Key_P) << ctrl << ctrlText('p') << K::p << L {} << true << L {};

    QTest::newRow("Ctrl+C copies the preview")
        << int(Qt::Key_C) << ctrl << ctrlText('c') << K::c << L {"image"} << true << L {"copy"};
    // A preview is there to be copied, yet the focused field comes first and copies its own
    // selection.
    QTest::newRow("Ctrl+C while typing copies the text")
        << int(Qt::Key_C) << ctrl << ctrlText('c') << K::c << L {"image", "typing"} << false << L {};
    QTest::newRow("Ctrl+C without a preview passes")
        << int(Qt::Key_C) << ctrl << ctrlText('c') << K::c << L {} << false << L {};

    // Needs no preview, since pasting is a way to get one.
    QTest::newRow("Ctrl+V pastes") << int(Qt::Key_V) << ctrl << ctrlText('v') << K::v << L {} << true
                                   << L {"paste"};
    QTest::newRow("Ctrl+V while typing pastes the text")
        << int(Qt::Key_V) << ctrl << ctrlText('v') << K::v << L {"typing"} << false << L {};

    QTest::newRow("Ctrl+I shares by message")
        << int(Qt::Key_I) << ctrl << ctrlText('i') << K::i << L {"image"} << true << L {"share:messages"};
    QTest::newRow("Ctrl+I without a preview passes")
        << int(Qt::Key_I) << ctrl << ctrlText('i') << K::i << L {} << false << L {};
    QTest::newRow("Ctrl+A opens the share menu")
        << int(Qt::Key_A) << ctrl << ctrlText('a') << K::a << L {"image"} << true << L {"share:menu"};
    QTest::newRow("Ctrl+A without a preview passes")
        << int(Qt::Key_A) << ctrl << ctrlText('a') << K::a << L {} << false << L {};
    QTest::newRow("Ctrl+A in a text field selects all")
        << int(Qt::Key_A) << ctrl << ctrlText('a') << K::a << L {"image", "typing"} << false << L {};
    // A read-only field cannot be typed in, but its text can still be selected, so it keeps the
    // key like an editable one.
    QTest::newRow("Ctrl+A in a read-only text field selects all")
        << int(Qt::Key_A) << ctrl << ctrlText('a') << K::a << L {"image", "readOnlyField"} << false << L {};
    QTest::newRow("Ctrl+E shares by mail")
        << int(Qt::Key_E) << ctrl << ctrlText('e') << K::e << L {"image"} << true << L {"share:mail"};
    QTest::newRow("Ctrl+E without a preview passes")
        << int(Qt::Key_E) << ctrl << ctrlText('e') << K::e << L {} << false << L {};
    QTest::newRow("Ctrl+Q is not ours")
        << int(Qt::Key_Q) << ctrl << ctrlText('q') << 24 << L {"image"} << false << L {};
    QTest::newRow("Alt+S is not ours")
        << int(Qt::Key_S) << alt << QString("s") << K::s << L {"image"} << false << L {};
}

void TestShortcuts::keyTable()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, scanCode);
    QFETCH(QStringList, state);
    QFETCH(bool, handled);
    QFETCH(QStringList, effects);

    applyState(state);
    // Asks the window for its focus widget, which works even when the window is not the active
    // one.
    const bool editing = m_popover->focusWidget() == m_field;
    const QKeyEvent event(
        QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), quint32(scanCode), 0, 0, text);
    // Called directly, without the filter, so the row controls scan code and target window
    // exactly.
    QCOMPARE(m_controller->shortcuts().handleKeyDown(event, m_eventWindow), handled);
    // Would add a word that no row expects, so each row run with the focus in the field also
    // demands that the key leaves it there.
    if (editing && m_popover->focusWidget() != m_field)
        m_log.append(QStringLiteral("editingEnded"));

    AppSettings& settings = m_model->settings();
    // A colour reset sends nothing to the log, so it is read off the settings afterwards. init()
    // has set red and blue, hence black and white can only come from the key.
    if (settings.primaryColor() == QColor(Qt::black) && settings.secondaryColor() == QColor(Qt::white))
        m_log.append(QStringLiteral("defaultColors"));
    QCOMPARE(takeLog(), effects);
}

void TestShortcuts::escapeClosesOneLayerAtATime()
{
    applyState({QStringLiteral("sheet"), QStringLiteral("editor")});
    const QKeyEvent esc(
        QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, K::escape, 0, 0, QStringLiteral("\x1b"));
    // The handler just posts the request. No panel is listening here, so the sheet stays marked as
    // open until the test lowers the flag itself.
    QVERIFY(m_controller->shortcuts().handleKeyDown(esc, m_popover.get()));
    QCOMPARE(takeLog(), QStringList {QStringLiteral("post:requestCloseShortcutCheatSheet")});
    // The panel hides the sheet and says so to the shared presentation.
    m_controller->panelPresentation().setShortcutCheatSheetPresented(false);
    // The same key now reaches the layer beneath, because the state is looked up again on each
    // press.
    QVERIFY(m_controller->shortcuts().handleKeyDown(esc, m_popover.get()));
    QCOMPARE(takeLog(), QStringList {QStringLiteral("post:requestCancelPreviewImageEdit")});
}

void TestShortcuts::escapeBelongsToTheDialogInFront_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("alert on the popover") << QStringLiteral("alert");
    QTest::newRow("application-modal dialog, as printing shows") << QStringLiteral("modal");
    QTest::newRow("colour dialog") << QStringLiteral("colour");
}

void TestShortcuts::escapeBelongsToTheDialogInFront()
{
    QFETCH(QString, dialog);
    // Owns the dialog even when the popover is its parent. It is deleted at the end of this
    // function, well before cleanup() deletes the popover.
    std::unique_ptr<QDialog> shown;
    if (dialog == QLatin1String("alert")) {
        auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Tessaline"),
            QStringLiteral("Stop?"), QMessageBox::Ok | QMessageBox::Cancel, m_popover.get());
        // Blocks just the popover, while the next case blocks the whole application and the colour
        // dialog is shown without any modality being set.
        box->setWindowModality(Qt::WindowModal);
        shown = std::move(box);
    } else if (dialog == QLatin1String("modal")) {
        shown = std::make_unique<QDialog>();
        shown->setWindowModality(Qt::ApplicationModal);
    } else {
        shown = std::make_unique<QColorDialog>();
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    shown->activateWindow();
    // The rule concerns the dialog in front, so the key may be sent only once the dialog is really
    // active.
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));
    // Leaves a layer open for the shell to close: a stolen Esc would show in the log as a request
    // to close the preferences.
    m_controller->panelPresentation().setPreferencesPresented(true);
    m_log.clear();

    // Sent to the dialog's native window, so it takes the same way through the application's
    // filter as a real key.
    QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
    QVERIFY(!shown->isVisible());
    QCOMPARE(takeLog(), QStringList {});
    QVERIFY(m_popover->isVisible());
}

void TestShortcuts::ctrlVPastesAFileCopiedAMomentAgo()
{
    QTemporaryDir folder;
    const QString photo = ImageFixtures::jpeg(folder.path(), "copied.jpg", 8, 6);
    // The panel has asked before: its cached answer is from the empty clipboard.
    QGuiApplication::clipboard()->clear();
    // This call is needed for its side effect as well: it stores the negative answer that the
    // paste below must not rely on.
    QVERIFY(!m_model->clipboardIntake().canLoadPreviewFromClipboard());
    auto hooks = m_controller->shortcuts().shortcutHooks();
    hooks.loadPreviewFromClipboard = nullptr; // the model's own paste
    m_controller->shortcuts().setShortcutHooks(hooks);

    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(photo)});
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    const QKeyEvent paste(
        QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, K::v, 0, 0, QStringLiteral("\x16"));
    QVERIFY(m_controller->shortcuts().handleKeyDown(paste, m_popover.get()));
    // The image arrives some time after the key was handled, so the result has to be waited for.
    QTRY_COMPARE(m_model->livePreview().previewSourceURL(), QUrl::fromLocalFile(photo));
    QVERIFY(!takeLog().contains(QStringLiteral("status:noClipboardImage")));
    // Lets checks still under way finish while the temporary folder exists; it is removed when
    // this function returns.
    m_model->clipboardIntake().waitForClipboardChecks();
}

void TestShortcuts::ctrlVWithoutAnImageSaysSo()
{
    auto hooks = m_controller->shortcuts().shortcutHooks();
    hooks.loadPreviewFromClipboard = nullptr;
    m_controller->shortcuts().setShortcutHooks(hooks);
    // The clipboard is not empty but holds text alone, so the answer has to come from its content.
    QGuiApplication::clipboard()->setText(QStringLiteral("just words"));
    const QKeyEvent paste(
        QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, K::v, 0, 0, QStringLiteral("\x16"));
    QVERIFY(m_controller->shortcuts().handleKeyDown(paste, m_popover.get()));
    // Searches the log without emptying it, since the message may arrive only after several passes
    // of the event loop.
    QTRY_VERIFY(m_log.contains(QStringLiteral("status:noClipboardImage")));
    QVERIFY(m_model->livePreview().previewSourceURL().isEmpty());
}

void TestShortcuts::clickOutsideTextFieldsEndsEditing_data()
{
    QTest::addColumn<bool>("fieldFocused");
    QTest::addColumn<QString>("clickOn");
    // Whether the widget that had the focus still has it afterwards, be it the field or the
    // button.
    QTest::addColumn<bool>("focusStays");

    QTest::newRow("click on a button ends the editing") << true << "button" << false;
    QTest::newRow("click on the window's background ends it") << true << "background" << false;
    QTest::newRow("click into the text field keeps it") << true << "field" << true;
    // The rule is there to end typing, so a focused button is left alone.
    QTest::newRow("no text field focused: nothing changes") << false << "background" << true;
}

void TestShortcuts::clickOutsideTextFieldsEndsEditing()
{
    QFETCH(bool, fieldFocused);
    QFETCH(QString, clickOn);
    QFETCH(bool, focusStays);

    m_popover->activateWindow();
    QWidget* focused = fieldFocused ? static_cast<QWidget*>(m_field) : m_button;
    focused->setFocus();
    QCOMPARE(m_popover->focusWidget(), focused);
    // Two pixels in from the lower right corner, taken as the window's background; the other cases
    // replace it with a widget's centre.
    QPoint point = m_popover->mapToGlobal(QPoint(m_popover->width() - 2, m_popover->height() - 2));
    if (clickOn == QLatin1String("button"))
        point = m_button->mapToGlobal(m_button->rect().center());
    else if (clickOn == QLatin1String("field"))
        point = m_field->mapToGlobal(m_field->rect().center());
    // Guards the background rows: if a layout change put a widget in that corner, they would
    // silently test something else.
    QVERIFY(clickOn != QLatin1String("background") || !m_popover->childAt(m_popover->mapFromGlobal(point)));

    // Only a global position is handed over and no click is sent; the next test covers the way of
    // a real one.
    m_controller->shortcuts().clearTextFocusIfNeeded(point);
    QCOMPARE(m_popover->focusWidget() == focused, focusStays);
}

void TestShortcuts::clickInThePopoverReachesTheFocusRule()
{
    m_popover->show();
    m_popover->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_popover.get()));
    m_field->setFocus();
    QCOMPARE(m_popover->focusWidget(), m_field);
    // A real click, through the window: the application's filter sees its release.
    QTest::mouseClick(m_popover->windowHandle(), Qt::LeftButton, {},
        QPoint(m_popover->width() - 2, m_popover->height() - 2));
    QVERIFY(m_popover->focusWidget() != m_field);
}

void TestShortcuts::filterDecidesBeforeShortcutsAndPanels()
{
    // With a preview present, Ctrl+S has a visible effect and is not just swallowed.
    m_image = true;
    m_popover->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_popover.get()));
    m_button->setFocus();
    int shortcutFired = 0;
    // Bound to the same keys in the same window, so it would fire if the filter let the key
    // through.
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), m_popover.get());
    connect(shortcut, &QShortcut::activated, this, [&shortcutFired] { ++shortcutFired; });
    QStringList panel;
    QObject panelContext;
    m_controller->shortcuts().shortcutEventFilter()->addKeyMonitor(
        &panelContext, [&panel](const QKeyEvent& event, QWidget*) {
            // Qt Test presses Ctrl as a key of its own before the S. That press may reach the
            // monitor and says nothing about the shortcut.
            if (event.key() != Qt::Key_Control)
                panel.append(event.text());
            // False lets the key travel on; the second monitor below returns true for W to stop
            // it.
            return false;
        });

    QTest::keyClick(m_popover->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(takeLog(), (QStringList {QStringLiteral("flash"), QStringLiteral("save")}));
    QCOMPARE(shortcutFired, 0);
    QCOMPARE(panel, QStringList {});

    // A key the shell leaves reaches the panel's monitor once, and then the widgets.
    QTest::keyClick(m_popover->windowHandle(), Qt::Key_Q);
    // One entry exactly: Qt announces a key with an override event before the press itself, and
    // the monitor must not be called for both.
    QCOMPARE(panel, QStringList {QStringLiteral("q")});
    QCOMPARE(takeLog(), QStringList {});

    // A monitor that takes a key keeps it from the widgets.
    m_field->setFocus();
    m_controller->shortcuts().shortcutEventFilter()->addKeyMonitor(
        &panelContext, [](const QKeyEvent& event, QWidget*) { return event.key() == Qt::Key_W; });
    QTest::keyClick(m_popover->windowHandle(), Qt::Key_W);
    QTest::keyClick(m_popover->windowHandle(), Qt::Key_K);
    // W was stopped by the second monitor, while K passed both monitors and was typed.
    QCOMPARE(m_field->text(), QStringLiteral("k"));
}

void TestShortcuts::ctrlASelectsAllInAFocusedTextField()
{
    m_image = true;
    m_popover->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_popover.get()));
    m_field->setText(QStringLiteral("Frame 12"));
    m_field->setFocus();
    // Clears any selection, so the one found below must come from the key.
    m_field->deselect();

    QTest::keyClick(m_popover->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    // A preview is present, so without the rule for text fields the share menu would have opened
    // instead.
    QCOMPARE(m_field->selectedText(), QStringLiteral("Frame 12"));
    QCOMPARE(takeLog(), QStringList {});

    // Away from the field the same keys share.
    m_button->setFocus();
    QTest::keyClick(m_popover->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(takeLog(), QStringList {QStringLiteral("share:menu")});
}

void TestShortcuts::plainLetterReachesTheFocusedTextField()
{
    m_popover->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_popover.get()));
    m_field->setFocus();
    // The same letter is sent twice with a different focus: first it is typed, then it swaps the
    // frames and leaves the field's text as it was.
    QTest::keyClick(m_popover->windowHandle(), Qt::Key_X);
    QCOMPARE(m_field->text(), QStringLiteral("x"));
    QCOMPARE(takeLog(), QStringList {});

    m_button->setFocus();
    QTest::keyClick(m_popover->windowHandle(), Qt::Key_X);
    QCOMPARE(m_field->text(), QStringLiteral("x"));
    QCOMPARE(takeLog(), QStringList {QStringLiteral("post:requestAnimatedBorderSwap")});
}

void TestShortcuts::wheelThroughTheFilter()
{
    AppSettings& settings = m_model->settings();
    // The wheel changes the width in the chosen unit, so pixels are set first to make the result
    // readable in the pixel width.
    settings.setPrimaryWidthUnit(WidthUnit::pixel);
    settings.setPrimaryWidthPixel(150);
    int panelWheels = 0;
    QObject panelContext;
    m_controller->shortcuts().shortcutEventFilter()->addWheelMonitor(
        &panelContext, [&panelWheels](const QWheelEvent&, QWidget*) {
            ++panelWheels;
            return false;
        });
    const auto wheel = [this](Qt::KeyboardModifiers modifiers) {
        const QPointF local(20, 20);
        // An angle of 120 is one notch of a common wheel, since Qt counts in eighths of a degree
        // and a notch is 15 degrees.
        QWheelEvent event(local, m_popover->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        // Delivered at once, so the event can live on the stack and the results can be compared
        // straight after the call.
        QCoreApplication::sendEvent(m_popover->windowHandle(), &event);
    };
    wheel(Qt::ControlModifier);
    // One notch with Ctrl adds 5 pixels, 150 to 155. The shell takes the event, so the panel's
    // monitor does not see it.
    QCOMPARE(settings.primaryWidthPixel(), 155);
    QCOMPARE(panelWheels, 0);
    wheel(Qt::NoModifier);
    // Without Ctrl the width stays and the monitor gets the event, so plain scrolling remains the
    // panel's.
    QCOMPARE(settings.primaryWidthPixel(), 155);
    QCOMPARE(panelWheels, 1);
}

QTEST_MAIN(TestShortcuts)
#include "TestShortcuts.moc"
