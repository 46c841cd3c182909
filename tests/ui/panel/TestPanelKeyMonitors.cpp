#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "ColorSwatchButton.h"
#include "FrameModeSwitch.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "PanelKeyMonitors.h"
#include "PanelKeyWindow.h"
#include "PanelState.h"
#include "PanelWindowMarks.h"
#include "PreviewSessionStore.h"
#include "ShortcutEventFilter.h"
#include "ShortcutKeyCodes.h"
#include "SmartLooks.h"
#include "TextEnum.h"
#include "TextFieldWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QCompleter>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

using Flag = PanelState::Flag;

namespace {
// Notes each key press that reaches the widget it watches.
class KeyPressRecorder : public QObject
{
public:
    // Key codes in the order of arrival, gathered for as long as the recorder is installed.
    QList<int> keys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        // The base class answers false, so the press goes on to the widget and the recorder only
        // listens.
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

// The panel's own keys, pressed on a shown window so that they take the application's one key
// chain: what each key does in each state, which keys go on to the rest of the application, and
// where the monitors stand in the chain.
class TestPanelKeyMonitors : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void keyTable_data();
    void keyTable();
    void spaceGoesToAFocusedControlThatTakesIt_data();
    void spaceGoesToAFocusedControlThatTakesIt();
    void keysInAnotherWindowAreThatWindows_data();
    void keysInAnotherWindowAreThatWindows();
    void blackAndWhiteCycleStoresEachLook();
    void installingTwiceKeepsOneMonitor();
    void removedMonitorsLetKeysThrough();
    void monitorsRunAfterTheShellsKeys();

private:
    // Turns the words of a row's state column into panel flags, keyboard focus or model contents,
    // then drops whatever that preparation itself recorded.
    void applyState(const QStringList& state);
    // (Re)adds the monitor that records what gets through, behind every monitor added so far.
    void watchTheEndOfTheChain();
    // Presses the key with its modifiers, each modifier as its own key first, as a keyboard does.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text);
    // What the key did: the panel's actions as they were called, then what changed in the model.
    QStringList takeEffects();
    PanelKeyActions recordingActions();

    std::unique_ptr<TextFieldWindow> m_window;
    // This and the button below are part of m_window and may be used only until cleanup() drops
    // it.
    QLineEdit* m_field = nullptr;
    QPushButton* m_button = nullptr;
    std::unique_ptr<QFileDialog> m_fileDialog;
    // The window a key is pressed in when it is not the panel's.
    std::unique_ptr<QWidget> m_otherWindow;
    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PanelKeyMonitors> m_monitors;
    // Every key press that went through the panel's monitors, modifiers included.
    QList<int> m_passed;
    // Set while the recorder stands in the chain, so that it can be taken out before it is added
    // again.
    std::optional<ShortcutEventFilter::MonitorId> m_tail;
    // The answer given to the monitors when they ask whether a dropdown is open. The dropdown held
    // in m_panel plays no part in that.
    bool m_dropdownOpen = false;
    // Requests for the open panel since the last takeEffects(), which sets it back to 0.
    int m_openPanels = 0;
    // One entry for each action called, in the order of the calls.
    QStringList m_log;

    // The settings that keys change without going through PanelKeyActions: random looks, smart
    // colours, and black and white. Shadow and frame mode are missing because those keys call a
    // recorded action.
    struct Snapshot
    {
        quint64 seed = 0;
        bool randomOn = false;
        SmartColorMode smartColorMode = SmartColorMode::none;
        bool blackAndWhite = false;
        BlackAndWhiteLook look = BlackAndWhiteLook::neutral;
    };
    Snapshot snapshot() const;
    // What the next takeEffects() compares with. It is renewed there, and by hand after
    // preparation that may have changed the settings.
    Snapshot m_before;
};

void TestPanelKeyMonitors::init()
{
    setUpModelTest();
    makePixelModel();
    m_photo = photoFixture(QStringLiteral("photo.jpg"), 300, 200);
    // Takes the place of the file choice: it counts the request and answers at once with an empty
    // response, so O can be pressed without a dialog coming up.
    m_model->setOpenPanelRunner([this](const BorderWorkflowModel::OpenPanelRequest&,
                                    std::function<void(const BorderWorkflowModel::OpenPanelResponse&)> done) {
        ++m_openPanels;
        done({});
    });
    // Shows a style change made directly in the session store. The Tab row expects
    // "togglePreviewStyle" alone, so a monitor that went past the action would add an entry here
    // and fail.
    connect(&m_model->previewSessionStore(), &PreviewSessionStore::editPreviewStyleChanged, this,
        [this](
            ImageEditPreviewStyle style) { m_log.append(QStringLiteral("editStyle:") + rawValue(style)); });

    m_window = std::make_unique<TextFieldWindow>();
    // Marks the window as the panel's. Without the mark it would count as another window, and the
    // monitors leave the keys of those alone.
    m_window->setProperty(PanelWindowMarks::panelWindowProperty, true);
    m_field = m_window->field();
    m_button = m_window->button();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    // Keyboard focus needs an active window, so the case stops here if the window cannot become
    // active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // No control of the window has the focus unless a case gives it one: the keys go to the window.
    m_window->setFocus();

    m_panel = std::make_unique<PanelState>();
    m_monitors = std::make_unique<PanelKeyMonitors>(*m_model, *m_panel, recordingActions());
    // Has to come before the recorder is added, or the recorder would see keys that a monitor
    // takes after it.
    m_monitors->installAll();
    watchTheEndOfTheChain();
    // Read after the whole preparation, so that the first takeEffects() reports the first key
    // alone.
    m_before = snapshot();
}

void TestPanelKeyMonitors::watchTheEndOfTheChain()
{
    ShortcutEventFilter* filter = ShortcutEventFilter::application();
    // The old recorder goes first, or each key would be noted twice.
    if (m_tail)
        filter->removeMonitor(*m_tail);
    // Last in the chain: it sees a key only when no panel monitor took it.
    m_tail = filter->addKeyMonitor(this, [this](const QKeyEvent& event, QWidget*) {
        m_passed.append(event.key());
        // False lets the key go on to the window, so a text field still receives its letter.
        return false;
    });
}

void TestPanelKeyMonitors::cleanup()
{
    // The filter belongs to the application and outlives the case, so the handlers set by
    // monitorsRunAfterTheShellsKeys() have to be taken off again.
    ShortcutEventFilter::application()->setShellHandlers(nullptr, {});
    if (m_tail)
        ShortcutEventFilter::application()->removeMonitor(*m_tail);
    m_tail.reset();
    // The monitors were built from the panel state, so they go before it.
    m_monitors.reset();
    m_panel.reset();
    // The alert and the panel's popup have m_window as their parent, so they have to go before it;
    // otherwise the window would delete them while m_otherWindow still owns them.
    m_otherWindow.reset();
    m_fileDialog.reset();
    m_window.reset();
    m_passed.clear();
    m_log.clear();
    m_dropdownOpen = false;
    m_openPanels = 0;
    // The receiver is this test object, which lives through the whole run, so the connection is
    // cut by hand before the model is taken down.
    disconnect(&m_model->previewSessionStore(), nullptr, this, nullptr);
    // Work started on the global pool, such as the colour extraction, may still need the model. It
    // has to end before the model goes.
    QThreadPool::globalInstance()->waitForDone();
    tearDownModelTest();
}

PanelKeyActions TestPanelKeyMonitors::recordingActions()
{
    // Pass string literals only: the returned callable keeps the bare pointer and reads it when
    // the key is pressed.
    const auto record = [this](const char* entry) { return [this, entry] { m_log.append(entry); }; };
    // As above for actions that take a state: the entry gets ":on" or ":off", so a row can tell
    // which way the key wanted to switch.
    const auto recordSwitch = [this](const char* entry) {
        return [this, entry](bool on) {
            m_log.append(QLatin1String(entry) + (on ? QLatin1String(":on") : QLatin1String(":off")));
        };
    };
    PanelKeyActions actions;
    actions.openQuickLookPreview = [this](bool toggle) {
        m_log.append(toggle ? QStringLiteral("quickLook:toggle") : QStringLiteral("quickLook"));
    };
    actions.setDoubleBorderEnabledFromUI = recordSwitch("doubleBorder");
    actions.toggleShadowEnabledFromUI = recordSwitch("shadow");
    actions.isAnyCompactDropdownPresented = [this] { return m_dropdownOpen; };
    actions.closeCompactDropdowns = record("closeDropdowns");
    actions.cancelPreviewCropDraftAndClose = record("cancelCrop");
    actions.commitPreviewCropDraftAndClose = record("commitCrop");
    actions.cancelPreviewImageEditDraftAndClose = record("cancelEdit");
    actions.commitPreviewImageEditDraftAndClose = record("commitEdit");
    actions.setPreviewImageEditComparisonVisible = recordSwitch("comparison");
    actions.togglePreviewImageEditPreviewStyle = record("togglePreviewStyle");
    return actions;
}

TestPanelKeyMonitors::Snapshot TestPanelKeyMonitors::snapshot() const
{
    const AppSettings& settings = m_model->settings();
    // The values are matched to the members of Snapshot by position, so both lists have to keep
    // the same order.
    return {settings.randomizeBordersSeed(), settings.randomizeBordersEnabled(), settings.smartColorMode(),
        settings.blackAndWhiteEnabled(), settings.blackAndWhiteLook()};
}

void TestPanelKeyMonitors::applyState(const QStringList& state)
{
    AppSettings& settings = m_model->settings();
    // Words are applied in the order given and can be combined. A word that matches no branch
    // fails the row instead of letting it run in the wrong state.
    for (const QString& word : state) {
        if (word == QLatin1String("editor"))
            m_panel->setFlag(Flag::isPreviewImageEditVisible, true);
        else if (word == QLatin1String("beforeShown"))
            m_panel->setFlag(Flag::isPreviewImageEditShowingBefore, true);
        else if (word == QLatin1String("crop"))
            m_panel->setFlag(Flag::isPreviewCropEditorVisible, true);
        else if (word == QLatin1String("dropdown"))
            m_dropdownOpen = true;
        else if (word == QLatin1String("typing"))
            m_field->setFocus();
        else if (word == QLatin1String("button"))
            m_button->setFocus();
        else if (word == QLatin1String("filePanel")) {
            // Kept in a member so that the dialog stays up while the key is pressed.
            m_fileDialog = std::make_unique<QFileDialog>();
            // Keeps the dialog inside Qt, as an ordinary widget of this application.
            m_fileDialog->setOption(QFileDialog::DontUseNativeDialog);
            m_fileDialog->show();
        } else if (word == QLatin1String("colors")) {
            m_model->livePreview().setPreviewSourceURL(m_photo);
            m_model->smartLooks().extractColorsFromPreview(m_photo);
            QThreadPool::globalInstance()->waitForDone();
            // Waiting for the pool is not enough on its own: the colours may reach the model only
            // once the event loop turns, which QTRY_VERIFY sees to.
            QTRY_VERIFY(!m_model->smartLooks().extractedColors().isEmpty());
            // A mode in the middle, so that next, previous and off each land elsewhere.
            settings.setSmartColorMode(SmartColorMode::vibrant);
        } else if (word == QLatin1String("image")) {
            m_model->livePreview().setPreviewSourceURL(m_photo);
            m_model->livePreview().schedulePreviewRefresh(false);
            // Allows 20 s instead of the usual 5, since a first render can be slow. Each try
            // settles the model again before it looks for the framed picture.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    settle();
                    return !m_model->livePreview().previewBorderedImage().isNull();
                }(),
                20000);
        } else if (word == QLatin1String("randomOn"))
            settings.setRandomizeBordersEnabled(true);
        else if (word == QLatin1String("shadowOn"))
            settings.setShadowEnabled(true);
        else if (word == QLatin1String("double"))
            settings.setDoubleBorderEnabled(true);
        else if (word == QLatin1String("bwOffMatte")) {
            // A look is stored while the mode is off. That lets the B row show that the cycle
            // starts at neutral and does not pick up the stored matte.
            settings.setBlackAndWhiteLook(BlackAndWhiteLook::matte);
            settings.setBlackAndWhiteEnabled(false);
        } else if (word == QLatin1String("bwMatte")) {
            settings.setBlackAndWhiteLook(BlackAndWhiteLook::matte);
            settings.setBlackAndWhiteEnabled(true);
        } else
            QFAIL(qPrintable(QStringLiteral("unknown state word ") + word));
    }
    // The preparation can leave entries and change settings of its own. After this reset the next
    // takeEffects() speaks for the key alone.
    m_log.clear();
    m_passed.clear();
    m_before = snapshot();
}

void TestPanelKeyMonitors::press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // The event goes to the window rather than to a widget, so it takes the usual way to whatever
    // has the focus. The text is passed separately from the key, because some monitors tell "r"
    // from "R" although key and modifiers are the same.
    QTest::sendKeyEvent(QTest::Click, m_window->windowHandle(), key, text, modifiers);
}

QStringList TestPanelKeyMonitors::takeEffects()
{
    // Empties the log while reading it, so a case can press several keys and look at each alone.
    // The result has a fixed order that the expected lists rely on: recorded calls, file choices,
    // random looks, then the new look or the colour changes.
    QStringList effects = std::exchange(m_log, {});
    const Snapshot after = snapshot();
    if (m_openPanels > 0)
        effects.append(QStringLiteral("choose:%1").arg(m_openPanels));
    if (after.randomOn != m_before.randomOn)
        effects.append(after.randomOn ? QStringLiteral("randomLooks:on") : QStringLiteral("randomLooks:off"));
    if (after.seed != m_before.seed) {
        // A new random look may change any part of the look; what else changed is its business.
        effects.append(QStringLiteral("newRandomLook"));
    } else {
        if (after.smartColorMode != m_before.smartColorMode)
            effects.append(QStringLiteral("smartColor:%1").arg(int(after.smartColorMode)));
        // The look is named even when the mode is off, because going off has to keep it:
        // "bwOff:matte" says both.
        if (after.blackAndWhite != m_before.blackAndWhite || after.look != m_before.look)
            effects.append((after.blackAndWhite ? QStringLiteral("bw:") : QStringLiteral("bwOff:"))
                + rawValue(after.look));
    }
    m_before = after;
    m_openPanels = 0;
    return effects;
}

void TestPanelKeyMonitors::keyTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text"); // as X11 reports it: a control character with Ctrl
    QTest::addColumn<QStringList>("state");
    // True when a panel monitor keeps the key. A key can be taken without any effect, as the
    // editor does with the keys of the look.
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("effects");
    QTest::addColumn<QString>("typed"); // what the text field holds afterwards

    using L = QStringList;
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const int meta = Qt::MetaModifier;
    const int keypad = Qt::KeypadModifier;
    // Ctrl with a letter arrives as its place in the alphabet: 'r' - 'a' + 1 is 18, and 'h' gives
    // 8.
    const auto ctrlText = [](char letter) { return QString(QChar(letter - 'a' + 1)); };
    const QString esc = QStringLiteral("\x1b");
    const QString ret = QStringLiteral("\r");
    const QString tab = QStringLiteral("\t");
    // The "colors" state starts from vibrant, so the next mode is light, the one before is
    // dominant, and switching the harmony off gives none.
    const QString smartNext = QStringLiteral("smartColor:%1").arg(int(SmartColorMode::light));
    const QString smartPrev = QStringLiteral("smartColor:%1").arg(int(SmartColorMode::dominant));
    const QString smartOff = QStringLiteral("smartColor:%1").arg(int(SmartColorMode::none));

    // Space: Quick Look over a framed preview.
    QTest::newRow("Space opens Quick Look")
        << int(Qt::Key_Space) << none << " " << L {"image"} << true << L {"quickLook:toggle"} << "";
    // With no framed picture Quick Look has nothing to show, so the key is left to the rest of the
    // application.
    QTest::newRow("Space without a preview passes")
        << int(Qt::Key_Space) << none << " " << L {} << false << L {} << "";
    QTest::newRow("Shift+Space passes")
        << int(Qt::Key_Space) << shift << " " << L {"image"} << false << L {} << "";
    QTest::newRow("Space in a text field types a space")
        << int(Qt::Key_Space) << none << " " << L {"image", "typing"} << false << L {} << " ";
    QTest::newRow("Space on a focused button presses the button")
        << int(Qt::Key_Space) << none << " " << L {"image", "button"} << false << L {} << "";
    // The key is still pressed in the panel's window; the dialog is merely up beside it. Space and
    // B act all the same, while O and Esc do not.
    QTest::newRow("file dialog up: Space still opens Quick Look")
        << int(Qt::Key_Space) << none << " " << L {"image", "filePanel"} << true << L {"quickLook:toggle"}
        << "";

    // R: a random look, Ctrl+R random looks on or off.
    QTest::newRow("R rolls a random look")
        << int(Qt::Key_R) << none << "r" << L {} << true << L {"newRandomLook"} << "";
    // Key code and modifiers match the row above. Only the capital in the text gives Caps Lock
    // away.
    QTest::newRow("R with Caps Lock passes") << int(Qt::Key_R) << none << "R" << L {} << false << L {} << "";
    QTest::newRow("Shift+R passes") << int(Qt::Key_R) << shift << "R" << L {} << false << L {} << "";
    QTest::newRow("Alt+R passes") << int(Qt::Key_R) << alt << "r" << L {} << false << L {} << "";
    // Switching on also rolls a look at once, hence two effects. Switching off leaves the seed
    // alone.
    QTest::newRow("Ctrl+R switches random looks on") << int(Qt::Key_R) << ctrl << ctrlText('r') << L {}
                                                     << true << L {"randomLooks:on", "newRandomLook"} << "";
    QTest::newRow("Ctrl+R switches random looks off")
        << int(Qt::Key_R) << ctrl << ctrlText('r') << L {"randomOn"} << true << L {"randomLooks:off"} << "";
    QTest::newRow("R in a text field types the letter")
        << int(Qt::Key_R) << none << "r" << L {"typing"} << false << L {} << "r";
    // A Ctrl combination types no letter, so it is taken even while the text field has the focus,
    // and the field stays empty.
    QTest::newRow("Ctrl+R in a text field still switches random looks")
        << int(Qt::Key_R) << ctrl << ctrlText('r') << L {"typing"} << true
        << L {"randomLooks:on", "newRandomLook"} << "";

    // H: the smart colours, once the photo's colours are known.
    QTest::newRow("H steps to the next smart colour")
        << int(Qt::Key_H) << none << "h" << L {"colors"} << true << L {smartNext} << "";
    // H accepts the capital, unlike R, B and F, which let it pass.
    QTest::newRow("H with Caps Lock steps too")
        << int(Qt::Key_H) << none << "H" << L {"colors"} << true << L {smartNext} << "";
    // Shift has to be held to step back: the text "H" on its own, as with Caps Lock, steps
    // forward.
    QTest::newRow("Shift+H steps back")
        << int(Qt::Key_H) << shift << "H" << L {"colors"} << true << L {smartPrev} << "";
    QTest::newRow("Ctrl+H switches the harmony")
        << int(Qt::Key_H) << ctrl << ctrlText('h') << L {"colors"} << true << L {smartOff} << "";
    QTest::newRow("Alt+H passes") << int(Qt::Key_H) << alt << "h" << L {"colors"} << false << L {} << "";
    QTest::newRow("Meta+H passes") << int(Qt::Key_H) << meta << "h" << L {"colors"} << false << L {} << "";
    QTest::newRow("H before the colours are known passes")
        << int(Qt::Key_H) << none << "h" << L {} << false << L {} << "";
    QTest::newRow("Shift+H before the colours are known passes")
        << int(Qt::Key_H) << shift << "H" << L {} << false << L {} << "";
    QTest::newRow("Ctrl+H before the colours are known passes")
        << int(Qt::Key_H) << ctrl << ctrlText('h') << L {} << false << L {} << "";
    QTest::newRow("H in a text field types the letter")
        << int(Qt::Key_H) << none << "h" << L {"colors", "typing"} << false << L {} << "h";
    QTest::newRow("Shift+H in a text field types the capital")
        << int(Qt::Key_H) << shift << "H" << L {"colors", "typing"} << false << L {} << "H";
    QTest::newRow("Ctrl+H in a text field still switches the harmony")
        << int(Qt::Key_H) << ctrl << ctrlText('h') << L {"colors", "typing"} << true << L {smartOff} << "";

    // B: the black-and-white cycle.
    QTest::newRow("B from off is neutral, whatever look was stored")
        << int(Qt::Key_B) << none << "b" << L {"bwOffMatte"} << true << L {"bw:neutral"} << "";
    // Matte is the last look of the cycle, so the next press turns the mode off and leaves matte
    // stored.
    QTest::newRow("B on matte goes off and keeps the look")
        << int(Qt::Key_B) << none << "b" << L {"bwMatte"} << true << L {"bwOff:matte"} << "";
    QTest::newRow("B with Caps Lock passes") << int(Qt::Key_B) << none << "B" << L {} << false << L {} << "";
    QTest::newRow("Ctrl+B passes") << int(Qt::Key_B) << ctrl << ctrlText('b') << L {} << false << L {} << "";
    QTest::newRow("B in a text field types the letter")
        << int(Qt::Key_B) << none << "b" << L {"typing"} << false << L {} << "b";
    QTest::newRow("file dialog up: B still steps")
        << int(Qt::Key_B) << none << "b" << L {"filePanel"} << true << L {"bw:neutral"} << "";

    // S and F: the shadow and the frame mode switches.
    QTest::newRow("S switches the shadow on")
        << int(Qt::Key_S) << none << "s" << L {} << true << L {"shadow:on"} << "";
    QTest::newRow("S switches the shadow off")
        << int(Qt::Key_S) << none << "s" << L {"shadowOn"} << true << L {"shadow:off"} << "";
    QTest::newRow("Shift+S passes") << int(Qt::Key_S) << shift << "S" << L {} << false << L {} << "";
    QTest::newRow("S in a text field types the letter")
        << int(Qt::Key_S) << none << "s" << L {"typing"} << false << L {} << "s";
    QTest::newRow("F gives two frames")
        << int(Qt::Key_F) << none << "f" << L {} << true << L {"doubleBorder:on"} << "";
    QTest::newRow("F gives one frame")
        << int(Qt::Key_F) << none << "f" << L {"double"} << true << L {"doubleBorder:off"} << "";
    QTest::newRow("F with Caps Lock passes") << int(Qt::Key_F) << none << "F" << L {} << false << L {} << "";
    QTest::newRow("F in a text field types the letter")
        << int(Qt::Key_F) << none << "f" << L {"typing"} << false << L {} << "f";

    // O: the editor's before picture, else the choice of a preview image.
    QTest::newRow("O with nothing open chooses a preview image")
        << int(Qt::Key_O) << none << "o" << L {} << true << L {"choose:1"} << "";
    // Neither the comparison nor the file choice applies while the crop is open, so O is not
    // taken.
    QTest::newRow("O with the crop open passes")
        << int(Qt::Key_O) << none << "o" << L {"crop"} << false << L {} << "";
    QTest::newRow("O in the editor shows the picture before")
        << int(Qt::Key_O) << none << "o" << L {"editor"} << true << L {"comparison:on"} << "";
    QTest::newRow("O in the editor hides the picture before again")
        << int(Qt::Key_O) << none << "o" << L {"editor", "beforeShown"} << true << L {"comparison:off"} << "";
    QTest::newRow("O in a text field types the letter")
        << int(Qt::Key_O) << none << "o" << L {"typing"} << false << L {} << "o";
    QTest::newRow("file dialog up: O passes")
        << int(Qt::Key_O) << none << "o" << L {"filePanel"} << false << L {} << "";

    // The image editor's keys.
    for (const auto& [name, key] : {std::pair {"b", Qt::Key_B}, {"h", Qt::Key_H}, {"r", Qt::Key_R},
             {"s", Qt::Key_S}, {"x", Qt::Key_X}, {"d", Qt::Key_D}}) {
        // Taken, yet with no effect: the editor swallows these keys so that they do not change the
        // look behind it. The colours are known here, so h would step if it got through.
        QTest::addRow("editor: %s is kept from the look", name)
            << int(key) << none << QString::fromLatin1(name) << L {"editor", "colors"} << true << L {} << "";
    }
    // F is not among the keys the editor swallows. The frame mode must not change either, so the
    // key reaches the end of the chain with no effect.
    QTest::newRow("editor: F passes every panel monitor")
        << int(Qt::Key_F) << none << "f" << L {"editor"} << false << L {} << "";
    QTest::newRow("editor: Tab switches the preview style through the editor")
        << int(Qt::Key_Tab) << none << tab << L {"editor"} << true << L {"togglePreviewStyle"} << "";
    // The monitor leaves the key alone while a text field has the focus. Qt may then move the
    // focus with it, and the text stays empty.
    QTest::newRow("editor: Tab in a text field is the field's")
        << int(Qt::Key_Tab) << none << tab << L {"editor", "typing"} << false << L {} << "";
    QTest::newRow("editor: r typed into a text field is the field's")
        << int(Qt::Key_R) << none << "r" << L {"editor", "typing"} << false << L {} << "r";
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, so it does not match a check for Tab.
    QTest::newRow("editor: Shift+Tab passes")
        << int(Qt::Key_Backtab) << shift << QString() << L {"editor"} << false << L {} << "";
    QTest::newRow("editor: Esc cancels")
        << int(Qt::Key_Escape) << none << esc << L {"editor"} << true << L {"cancelEdit"} << "";
    QTest::newRow("editor: Shift+Esc cancels too")
        << int(Qt::Key_Escape) << shift << esc << L {"editor"} << true << L {"cancelEdit"} << "";
    // Only Return without modifiers commits; with Shift it passes. Esc is less strict and cancels
    // with Shift too.
    QTest::newRow("editor: Return commits")
        << int(Qt::Key_Return) << none << ret << L {"editor"} << true << L {"commitEdit"} << "";
    QTest::newRow("editor: Shift+Return passes")
        << int(Qt::Key_Return) << shift << ret << L {"editor"} << false << L {} << "";
    // The keypad's Enter has its own key code and carries KeypadModifier. That modifier must not
    // count as a held key, or Enter would pass as Shift+Return does.
    QTest::newRow("editor: keypad Enter commits")
        << int(Qt::Key_Enter) << keypad << ret << L {"editor"} << true << L {"commitEdit"} << "";
    // The dropdown lies on top, so the first Esc closes it and the editor stays open.
    QTest::newRow("editor: Esc with a dropdown open closes the dropdown first")
        << int(Qt::Key_Escape) << none << esc << L {"editor", "dropdown"} << true << L {"closeDropdowns"}
        << "";
    // Only a plain Esc goes to the dropdown. With Shift it passes the dropdown by and reaches the
    // editor.
    QTest::newRow("editor: Shift+Esc with a dropdown open cancels the editor")
        << int(Qt::Key_Escape) << shift << esc << L {"editor", "dropdown"} << true << L {"cancelEdit"} << "";
    // Editor, crop and dropdown are all present, so each monitor that depends on one of them gets
    // the chance to take the key, and none may.
    QTest::newRow("editor: the Caps Lock key itself passes")
        << int(Qt::Key_CapsLock) << none << QString() << L {"editor", "crop", "dropdown"} << false << L {}
        << "";

    // The crop workspace's keys.
    QTest::newRow("crop: Esc cancels")
        << int(Qt::Key_Escape) << none << esc << L {"crop"} << true << L {"cancelCrop"} << "";
    // As in the editor, Esc cancels whatever modifier is held, while Return with Alt is not taken.
    QTest::newRow("crop: Ctrl+Esc cancels too")
        << int(Qt::Key_Escape) << ctrl << esc << L {"crop"} << true << L {"cancelCrop"} << "";
    QTest::newRow("crop: Return commits")
        << int(Qt::Key_Return) << none << ret << L {"crop"} << true << L {"commitCrop"} << "";
    QTest::newRow("crop: keypad Enter commits")
        << int(Qt::Key_Enter) << keypad << ret << L {"crop"} << true << L {"commitCrop"} << "";
    QTest::newRow("crop: Alt+Return passes")
        << int(Qt::Key_Return) << alt << ret << L {"crop"} << false << L {} << "";
    QTest::newRow("crop: Tab passes") << int(Qt::Key_Tab) << none << tab << L {"crop"} << false << L {} << "";
    QTest::newRow("crop: Esc with a dropdown open closes the dropdown")
        << int(Qt::Key_Escape) << none << esc << L {"crop", "dropdown"} << true << L {"closeDropdowns"} << "";
    // With a file dialog up, Esc is not taken by the crop, so the draft stays.
    QTest::newRow("file dialog up: Esc over the crop passes")
        << int(Qt::Key_Escape) << none << esc << L {"crop", "filePanel"} << false << L {} << "";
    QTest::newRow("nothing open: Esc passes")
        << int(Qt::Key_Escape) << none << esc << L {} << false << L {} << "";
    QTest::newRow("nothing open: Return passes")
        << int(Qt::Key_Return) << none << ret << L {} << false << L {} << "";
}

void TestPanelKeyMonitors::keyTable()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QStringList, state);
    QFETCH(bool, taken);
    QFETCH(QStringList, effects);
    QFETCH(QString, typed);

    applyState(state);
    // The state is in place before the key is sent, and the checks below read what this one press
    // did.
    press(Qt::Key(key), Qt::KeyboardModifiers(modifiers), text);

    QCOMPARE(takeEffects(), effects);
    // The field starts empty, so this shows a letter that was wrongly kept from it as well as one
    // that wrongly got through.
    QCOMPARE(m_field->text(), typed);
    // The modifiers, pressed as keys of their own, always go on; the key itself unless it was taken.
    QList<int> passed;
    // KeypadModifier is not listed, since it only marks an event and has no key of its own to
    // press.
    for (const auto& [flag, modifierKey] :
        {std::pair {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control},
            {Qt::AltModifier, Qt::Key_Alt}, {Qt::MetaModifier, Qt::Key_Meta}}) {
        if (modifiers & flag)
            passed.append(modifierKey);
    }
    // Ctrl+R is taken and leaves only Key_Control in the list. Alt+R passes and leaves Key_Alt and
    // Key_R.
    if (!taken)
        passed.append(key);
    QCOMPARE(m_passed, passed);
}

void TestPanelKeyMonitors::spaceGoesToAFocusedControlThatTakesIt_data()
{
    QTest::addColumn<QString>("control");
    // Tells whether the control operates on Space. If not, Space still opens Quick Look although
    // the control has the focus.
    QTest::addColumn<bool>("takesSpace");
    QTest::newRow("button") << "button" << true;
    QTest::newRow("check box") << "checkBox" << true;
    QTest::newRow("colour swatch") << "swatch" << true;
    QTest::newRow("frame-mode switch") << "frameMode" << true;
    QTest::newRow("slider") << "slider" << false;
    QTest::newRow("read-only text") << "readOnlyText" << false;
}

void TestPanelKeyMonitors::spaceGoesToAFocusedControlThatTakesIt()
{
    QFETCH(QString, control);
    QFETCH(bool, takesSpace);
    // A framed picture is needed in each row. Without one Space would pass anyway, and a closed
    // Quick Look would prove nothing.
    applyState({QStringLiteral("image")});
    QWidget* widget = nullptr;
    int presses = 0;
    // The connections go with this case, however it ends.
    QObject counting;
    if (control == QLatin1String("button")) {
        widget = m_button;
        connect(m_button, &QPushButton::clicked, &counting, [&presses] { ++presses; });
    } else if (control == QLatin1String("checkBox")) {
        auto* box = new QCheckBox(m_window.get());
        connect(box, &QCheckBox::clicked, &counting, [&presses] { ++presses; });
        widget = box;
    } else if (control == QLatin1String("swatch")) {
        auto* swatch = new ColorSwatchButton(m_window.get());
        connect(swatch, &ColorSwatchButton::clicked, &counting, [&presses] { ++presses; });
        widget = swatch;
    } else if (control == QLatin1String("frameMode")) {
        auto* frames = new FrameModeSwitch(m_window.get());
        connect(frames, &FrameModeSwitch::doubleBorderToggled, &counting, [&presses](bool) { ++presses; });
        widget = frames;
    } else if (control == QLatin1String("slider")) {
        auto* slider = new QSlider(Qt::Horizontal, m_window.get());
        // A slider has no click to count, so a changed value counts instead. Space must not cause
        // one.
        connect(slider, &QSlider::valueChanged, &counting, [&presses] { ++presses; });
        widget = slider;
    } else {
        auto* text = new QLineEdit(QStringLiteral("#FF0000"), m_window.get());
        // Read-only text cannot take the space as a letter, which sets it apart from the editable
        // field that keeps Space for itself.
        text->setReadOnly(true);
        connect(text, &QLineEdit::textChanged, &counting, [&presses] { ++presses; });
        widget = text;
    }
    widget->setFocusPolicy(Qt::StrongFocus);
    // The window is already up, and a child added afterwards stays hidden until it is shown. A
    // hidden widget could not take the focus.
    widget->show();
    widget->setFocus();
    // If the focus went elsewhere, the rows for slider and read-only text could pass without
    // having tested those controls.
    QCOMPARE(QApplication::focusWidget(), widget);

    press(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));

    // A control Space operates is pressed and Quick Look stays shut; anything else leaves Space to
    // Quick Look.
    QCOMPARE(presses, takesSpace ? 1 : 0);
    QCOMPARE(takeEffects(), takesSpace ? QStringList {} : QStringList {QStringLiteral("quickLook:toggle")});
}

void TestPanelKeyMonitors::keysInAnotherWindowAreThatWindows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<QStringList>("effects");
    // True when the press reaches the focused widget of that window. For the panel's own windows a
    // monitor takes the key first, so the widget must not see it.
    QTest::addColumn<bool>("windowGetsTheKey");

    using L = QStringList;
    const QString esc = QStringLiteral("\x1b");
    const QString ret = QStringLiteral("\r");
    QTest::newRow("file dialog's name field: s")
        << "fileName" << int(Qt::Key_S) << "s" << L {} << L {} << true;
    QTest::newRow("file dialog's file list: s")
        << "fileList" << int(Qt::Key_S) << "s" << L {} << L {} << true;
    QTest::newRow("file dialog's file list: f")
        << "fileList" << int(Qt::Key_F) << "f" << L {} << L {} << true;
    QTest::newRow("folder chooser's completion list: r")
        << "completion" << int(Qt::Key_R) << "r" << L {} << L {} << true;
    QTest::newRow("folder chooser's completion list: b")
        << "completion" << int(Qt::Key_B) << "b" << L {} << L {} << true;
    // The framed picture gives Space something to open, so only the foreign window can be the
    // reason that Quick Look stays shut.
    QTest::newRow("alert's OK button: Space")
        << "alert" << int(Qt::Key_Space) << " " << L {"image"} << L {} << true;
    for (const auto& [name, key] :
        {std::pair {"s", Qt::Key_S}, {"f", Qt::Key_F}, {"o", Qt::Key_O}, {"b", Qt::Key_B}}) {
        QTest::addRow("alert: %s", name)
            << "alert" << int(key) << QString::fromLatin1(name) << L {} << L {} << true;
    }
    // The editor is open behind the alert. Esc would cancel its draft and Return would commit it
    // if the monitors acted on keys of the alert.
    QTest::newRow("alert over the editor: Esc")
        << "alert" << int(Qt::Key_Escape) << esc << L {"editor"} << L {} << true;
    QTest::newRow("alert over the editor: Return")
        << "alert" << int(Qt::Key_Return) << ret << L {"editor"} << L {} << true;
    QTest::newRow("colour dialog: b") << "colour" << int(Qt::Key_B) << "b" << L {} << L {} << true;
    QTest::newRow("colour dialog: s") << "colour" << int(Qt::Key_S) << "s" << L {} << L {} << true;
    // The panel's own windows keep the panel's keys.
    QTest::newRow("the panel itself: s")
        << "panel" << int(Qt::Key_S) << "s" << L {} << L {"shadow:on"} << false;
    // The popup is a window of its own but is marked as part of the panel, so F works in it as in
    // the panel itself.
    QTest::newRow("a popup of the panel's: f")
        << "panelPopup" << int(Qt::Key_F) << "f" << L {} << L {"doubleBorder:on"} << false;
}

void TestPanelKeyMonitors::keysInAnotherWindowAreThatWindows()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QStringList, state);
    QFETCH(QStringList, effects);
    QFETCH(bool, windowGetsTheKey);
    applyState(state);

    // The window in front and the widget in it that has the keyboard focus.
    QWidget* receiver = nullptr;
    QWidget* keyWindow = nullptr;
    QLineEdit* completedField = nullptr;
    QCompleter* completer = nullptr;
    if (window == QLatin1String("panel")) {
        keyWindow = m_window.get();
        receiver = m_button;
    } else if (window == QLatin1String("fileName") || window == QLatin1String("fileList")) {
        auto dialog = std::make_unique<QFileDialog>();
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // Both object names come from inside Qt's own dialog. If one is not found, receiver stays
        // null and the check further down stops the case.
        if (window == QLatin1String("fileName"))
            receiver = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        else // the list in the detail view the dialog starts with
            receiver = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        // The member keeps the dialog until cleanup(), even when a check ends the case early.
        // Moving the pointer does not move the dialog, so receiver stays valid.
        m_otherWindow = std::move(dialog);
    } else if (window == QLatin1String("completion")) {
        auto chooser = std::make_unique<QDialog>();
        completedField = new QLineEdit(chooser.get());
        completer = new QCompleter(
            QStringList {QStringLiteral("/home/rita"), QStringLiteral("/home/robin")}, completedField);
        completedField->setCompleter(completer);
        receiver = completedField;
        m_otherWindow = std::move(chooser);
    } else if (window == QLatin1String("alert")) {
        // Has the panel's window as its parent, as an alert over the panel would, but carries no
        // panel mark. The rows show that being a child of the panel is not enough for its keys to
        // count as the panel's.
        auto alert = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Tessaline"),
            QStringLiteral("Replace the file?"), QMessageBox::Ok | QMessageBox::Cancel, m_window.get());
        alert->setWindowModality(Qt::WindowModal);
        receiver = alert->button(QMessageBox::Ok);
        m_otherWindow = std::move(alert);
    } else if (window == QLatin1String("colour")) {
        auto dialog = std::make_unique<QColorDialog>();
        dialog->setOption(QColorDialog::DontUseNativeDialog);
        // One of its buttons, as after a click on it.
        receiver = dialog->findChild<QPushButton*>();
        m_otherWindow = std::move(dialog);
    } else if (window == QLatin1String("panelPopup")) {
        auto popup = std::make_unique<QWidget>(m_window.get(), Qt::Popup);
        // This mark sets the popup apart from the alert, which has the same parent and keeps its
        // keys.
        PanelKeyWindow::markAsPanelPart(popup.get());
        auto* layout = new QVBoxLayout(popup.get());
        receiver = new QPushButton(QStringLiteral("About"), popup.get());
        layout->addWidget(receiver);
        m_otherWindow = std::move(popup);
    }
    QVERIFY(receiver);
    // The panel's window was shown and activated in init(); the other windows still have to be.
    if (!keyWindow) {
        keyWindow = m_otherWindow.get();
        keyWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(keyWindow));
        keyWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(keyWindow));
    }
    receiver->setFocus();
    // Read once the window has been shown, since a widget may have no window handle before that.
    QWindow* target = keyWindow->windowHandle();
    if (completer) {
        // The list is open, as it is while a path is being typed.
        completedField->setText(QStringLiteral("/home/"));
        // Setting the text in code does not open the list, so the completion is started by hand.
        // Both entries begin with "/home/", which keeps the list from being empty.
        completer->setCompletionPrefix(QStringLiteral("/home/"));
        completer->complete();
        QTRY_VERIFY(completer->popup()->isVisible());
        // The list is a window of its own, so the key has to be sent there and not to the chooser
        // behind it.
        target = completer->popup()->windowHandle();
        // The list gets the key first and hands the letters on to its field.
        receiver = completer->popup();
    }
    KeyPressRecorder recorder;
    // Installed only now that receiver is final, because the completion case swaps the field for
    // its list.
    receiver->installEventFilter(&recorder);
    // Opening and focusing the windows is preparation too. What counts starts here.
    m_log.clear();
    m_before = snapshot();

    QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), text, Qt::NoModifier);

    QCOMPARE(takeEffects(), effects);
    QCOMPARE(recorder.keys.contains(key), windowGetsTheKey);
    // The letter has to arrive in the field by way of the list, so "r" gives "/home/r". A monitor
    // that took the key would leave the field at "/home/".
    if (completedField)
        QCOMPARE(completedField->text(), QStringLiteral("/home/") + text);
    // The name field starts empty, so afterwards it holds just the letter typed.
    if (window == QLatin1String("fileName"))
        QCOMPARE(static_cast<QLineEdit*>(receiver)->text(), text);
    // The alert's Space presses its button; its Esc and Return answer it.
    if (window == QLatin1String("alert")
        && (key == Qt::Key_Space || key == Qt::Key_Escape || key == Qt::Key_Return))
        QTRY_VERIFY(!m_otherWindow->isVisible());
}

void TestPanelKeyMonitors::blackAndWhiteCycleStoresEachLook()
{
    AppSettings& settings = m_model->settings();
    // The cycle below is counted from off, so the case depends on this starting point.
    QVERIFY(!settings.blackAndWhiteEnabled());
    // Looks into the stored defaults rather than the settings object, so a look that changed in
    // memory only would be noticed. A missing entry reads as an empty text.
    const auto stored = [this] {
        return m_file->defaults().textValue(QStringLiteral("blackAndWhiteLook")).value_or(QString());
    };
    // Five presses: neutral, high contrast, matte, off, and neutral again. The fourth turns the
    // mode off and leaves matte stored, and the fifth starts over without regard to it.
    const QStringList expected {"bw:neutral", "bw:highContrast", "bw:matte", "bwOff:matte", "bw:neutral"};
    const QStringList storedLooks {"neutral", "highContrast", "matte", "matte", "neutral"};
    for (int step = 0; step < expected.size(); ++step) {
        press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QCOMPARE(takeEffects(), QStringList {expected.at(step)});
        QCOMPARE(stored(), storedLooks.at(step));
    }
    // Each of the five presses was taken, the one that turned the mode off included.
    QCOMPARE(m_passed, QList<int> {});
}

void TestPanelKeyMonitors::installingTwiceKeepsOneMonitor()
{
    // init() has installed the monitors already, so this and the single install below must find
    // them there and add nothing.
    m_monitors->installAll();
    m_monitors->installBlackAndWhiteKeyMonitorIfNeeded();
    m_before = snapshot();
    // Two monitors for B would step twice.
    press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    // A second monitor would have carried the look on to high contrast.
    QCOMPARE(takeEffects(), QStringList {QStringLiteral("bw:neutral")});
    press(Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    // S goes through a recorded action, so a second monitor would show as a second entry.
    QCOMPARE(takeEffects(), QStringList {QStringLiteral("shadow:on")});
}

void TestPanelKeyMonitors::removedMonitorsLetKeysThrough()
{
    using M = PanelKeyMonitors::Monitor;
    for (int index = 0; index < PanelKeyMonitors::monitorCount; ++index)
        QVERIFY(m_monitors->isInstalled(M(index)));

    // Called twice, because the second call finds nothing left to remove and must change nothing.
    m_monitors->removeAll();
    m_monitors->removeAll();
    for (int index = 0; index < PanelKeyMonitors::monitorCount; ++index)
        QVERIFY(!m_monitors->isInstalled(M(index)));
    m_before = snapshot();
    press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    press(Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    QCOMPARE(takeEffects(), QStringList {});
    // With the panel's monitors gone the recorder is alone in the chain and sees both keys in the
    // order pressed.
    QCOMPARE(m_passed, (QList<int> {Qt::Key_B, Qt::Key_F}));

    // One monitor back answers for its key alone.
    m_passed.clear();
    m_monitors->installFrameModeKeyMonitorIfNeeded();
    // The new monitor was added behind the recorder, which would then see F before it is taken.
    // Putting the recorder last again keeps m_passed to the keys that got through.
    watchTheEndOfTheChain();
    QVERIFY(m_monitors->isInstalled(M::frameModeKeyMonitor));
    QVERIFY(!m_monitors->isInstalled(M::blackAndWhiteKeyMonitor));
    press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    press(Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    // B has no monitor now and passes without effect; F is answered by the one that was put back.
    QCOMPARE(takeEffects(), QStringList {QStringLiteral("doubleBorder:on")});
    QCOMPARE(m_passed, QList<int> {Qt::Key_B});

    // The monitors go with their owner.
    m_passed.clear();
    m_monitors->installAll();
    // Destroying the owner without removeAll() has to take its monitors off the application's
    // filter, or F would still call into an object that is gone.
    m_monitors.reset();
    press(Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    QCOMPARE(takeEffects(), QStringList {});
    QCOMPARE(m_passed, QList<int> {Qt::Key_F});
}

void TestPanelKeyMonitors::monitorsRunAfterTheShellsKeys()
{
    // The shell's keys come first, whenever the panel's monitors were added: here it takes S and
    // sees every key before the panel acts on it.
    QObject shell;
    ShortcutEventFilter::ShellHandlers handlers;
    handlers.key = [this](const QKeyEvent& event, QWidget*) {
        // Shift is let through before anything is logged.
        if (event.key() == Qt::Key_Shift)
            return false;
        m_log.append(QStringLiteral("shell:") + event.text());
        // True ends the chain for S: neither the panel's monitors nor the recorder see it. Any
        // other key is noted and goes on.
        return event.key() == Qt::Key_S;
    };
    // Set after init() has installed the panel's monitors, so the order checked below cannot come
    // from who was added first.
    ShortcutEventFilter::application()->setShellHandlers(&shell, handlers);
    m_before = snapshot();

    press(Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    // Only the shell's entry: the shadow switch was not called, because the key stopped before the
    // panel's monitors.
    QCOMPARE(takeEffects(), QStringList {QStringLiteral("shell:s")});
    press(Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    // Both entries, the shell's first: the shell saw F, let it go on, and the panel then took it.
    QCOMPARE(takeEffects(), (QStringList {QStringLiteral("shell:f"), QStringLiteral("doubleBorder:on")}));
    // Nothing reached the recorder, since the shell took S and the panel took F.
    QCOMPARE(m_passed, QList<int> {});
}

QTEST_MAIN(TestPanelKeyMonitors)
#include "TestPanelKeyMonitors.moc"
