#include "PanelKeyMonitors.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "FilePanelVisibility.h"
#include "ImageEditShortcutMatcher.h"
#include "LivePreview.h"
#include "PanelKeyWindow.h"
#include "PanelState.h"
#include "PreviewSession.h"
#include "ShortcutKeyCodes.h"
#include "ShortcutTable.h"
#include "SmartLooks.h"
#include "SpaceKeyFocus.h"
#include "TextInputFocus.h"

#include <QKeyEvent>
#include <QPointer>

namespace {
namespace Keys = ShortcutKeyCodes;
using Flag = PanelState::Flag;

// The desktop's Ctrl takes the place of the Command key, Alt of Option and Meta of Control, as in
// the shell's keys.
constexpr Qt::KeyboardModifiers editingModifiers
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Shift, Ctrl, Alt, Meta and the locks arrive as key presses of their own before the key they
// modify; they belong to that key and are never the panel's.
bool isModifierKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

// Qt carries no Caps Lock flag: it shows in what a letter key types, a capital without Shift. With
// Shift held every test below that minds Caps Lock fails already.
bool isCapsLockShown(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.size() != 1 || (event.modifiers() & Qt::ShiftModifier))
        return false;
    const QChar typed = text.at(0);
    return typed.isUpper() && typed.toLower() != typed;
}

// Not a single flag, Caps Lock and the keypad included.
bool hasNoFlagAtAll(const QKeyEvent& event)
{
    return event.modifiers() == Qt::NoModifier && !isCapsLockShown(event);
}

// Ctrl and nothing else, Caps Lock included.
bool isCtrlOnly(const QKeyEvent& event)
{
    return event.modifiers() == Qt::ControlModifier && !isCapsLockShown(event);
}

// No Shift, Ctrl, Alt or Meta; Caps Lock and the keypad flag (Return's twin on the keypad) allowed.
bool hasNoEditingModifier(const QKeyEvent& event)
{
    return !(event.modifiers() & editingModifiers);
}

// The shortcut's letter by what the key types, whatever the modifiers; a key that types nothing is
// no letter.
bool isLetter(const QKeyEvent& event, ShortcutAction action)
{
    return ShortcutTable::typesLetter(ShortcutTable::of(action), Keys::charactersIgnoringModifiers(event));
}

// The shortcut's key by its place on the keyboard.
bool isAtPlace(const QKeyEvent& event, ShortcutAction action)
{
    return Keys::of(event) == ShortcutTable::of(action).keyCode;
}

// Enter is Return's twin on the keypad.
bool isReturnOrEnter(const QKeyEvent& event)
{
    return event.key() == ShortcutTable::of(ShortcutAction::commitWorkspace).qtKey
        || event.key() == Qt::Key_Enter;
}

// The look's single letters, by place or by letter: they would change the picture under the editor.
bool isEditorBlockedLetter(const QKeyEvent& event)
{
    const int keyCode = Keys::of(event);
    const std::optional<QString> characters = Keys::charactersIgnoringModifiers(event);
    for (const ShortcutAction action : ShortcutTable::lookLetters()) {
        if (ShortcutTable::isKey(ShortcutTable::of(action), keyCode, characters))
            return true;
    }
    return false;
}

template <typename Action, typename... Arguments>
void perform(const Action& action, Arguments... arguments)
{
    if (action)
        action(arguments...);
}
} // namespace

PanelKeyMonitors::PanelKeyMonitors(
    BorderWorkflowModel& model, PanelState& panel, PanelKeyActions actions, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_panel(panel)
    , m_actions(std::move(actions))
{
}

PanelKeyMonitors::~PanelKeyMonitors()
{
    removeAll();
}

void PanelKeyMonitors::installPreviewSpaceKeyMonitorIfNeeded()
{
    install(Monitor::previewSpaceKeyMonitor, &PanelKeyMonitors::handlePreviewSpaceKey);
}

void PanelKeyMonitors::installPreviewCropKeyMonitorIfNeeded()
{
    install(Monitor::previewCropKeyMonitor, &PanelKeyMonitors::handleWorkspaceKey);
}

void PanelKeyMonitors::installRandomKeyMonitorIfNeeded()
{
    install(Monitor::randomKeyMonitor, &PanelKeyMonitors::handleRandomKey);
}

void PanelKeyMonitors::installSmartColorKeyMonitorIfNeeded()
{
    install(Monitor::smartColorKeyMonitor, &PanelKeyMonitors::handleSmartColorKey);
}

void PanelKeyMonitors::installBlackAndWhiteKeyMonitorIfNeeded()
{
    install(Monitor::blackAndWhiteKeyMonitor, &PanelKeyMonitors::handleBlackAndWhiteKey);
}

void PanelKeyMonitors::installShadowKeyMonitorIfNeeded()
{
    install(Monitor::shadowKeyMonitor, &PanelKeyMonitors::handleShadowKey);
}

void PanelKeyMonitors::installFrameModeKeyMonitorIfNeeded()
{
    install(Monitor::frameModeKeyMonitor, &PanelKeyMonitors::handleFrameModeKey);
}

void PanelKeyMonitors::removePreviewSpaceKeyMonitor()
{
    remove(Monitor::previewSpaceKeyMonitor);
}

void PanelKeyMonitors::removePreviewCropKeyMonitor()
{
    remove(Monitor::previewCropKeyMonitor);
}

void PanelKeyMonitors::removeRandomKeyMonitor()
{
    remove(Monitor::randomKeyMonitor);
}

void PanelKeyMonitors::removeSmartColorKeyMonitor()
{
    remove(Monitor::smartColorKeyMonitor);
}

void PanelKeyMonitors::removeBlackAndWhiteKeyMonitor()
{
    remove(Monitor::blackAndWhiteKeyMonitor);
}

void PanelKeyMonitors::removeShadowKeyMonitor()
{
    remove(Monitor::shadowKeyMonitor);
}

void PanelKeyMonitors::removeFrameModeKeyMonitor()
{
    remove(Monitor::frameModeKeyMonitor);
}

void PanelKeyMonitors::installAll()
{
    installPreviewSpaceKeyMonitorIfNeeded();
    installPreviewCropKeyMonitorIfNeeded();
    installRandomKeyMonitorIfNeeded();
    installSmartColorKeyMonitorIfNeeded();
    installBlackAndWhiteKeyMonitorIfNeeded();
    installShadowKeyMonitorIfNeeded();
    installFrameModeKeyMonitorIfNeeded();
}

void PanelKeyMonitors::removeAll()
{
    removePreviewSpaceKeyMonitor();
    removePreviewCropKeyMonitor();
    removeRandomKeyMonitor();
    removeSmartColorKeyMonitor();
    removeBlackAndWhiteKeyMonitor();
    removeShadowKeyMonitor();
    removeFrameModeKeyMonitor();
}

void PanelKeyMonitors::install(Monitor monitor, Handler handler)
{
    std::optional<ShortcutEventFilter::MonitorId>& token = m_tokens[std::size_t(monitor)];
    if (token)
        return;
    ShortcutEventFilter* filter = ShortcutEventFilter::application();
    if (!filter)
        return;
    m_filter = filter;
    QPointer<PanelKeyMonitors> self(this);
    token = filter->addKeyMonitor(this, [self, handler](const QKeyEvent& event, QWidget* window) {
        // A dialog, a completion list or any other window in front takes its own keys: its Space
        // presses its button, its Esc and Return answer it, its letters are typed into it.
        if (!self || isModifierKey(event) || !PanelKeyWindow::isPanelsOwn(window))
            return false;
        return (self.data()->*handler)(event, window);
    });
}

void PanelKeyMonitors::remove(Monitor monitor)
{
    std::optional<ShortcutEventFilter::MonitorId>& token = m_tokens[std::size_t(monitor)];
    if (!token)
        return;
    if (m_filter)
        m_filter->removeMonitor(*token);
    token.reset();
}

bool PanelKeyMonitors::isTypingInEditableTextInput(const QWidget* window)
{
    return TextInputFocus::isTypingInEditableTextInput(window);
}

bool PanelKeyMonitors::isEditorOpen() const
{
    return m_panel.flag(Flag::isPreviewImageEditVisible);
}

bool PanelKeyMonitors::isCropOpen() const
{
    return m_panel.flag(Flag::isPreviewCropEditorVisible);
}

bool PanelKeyMonitors::handlePreviewSpaceKey(const QKeyEvent& event, QWidget* window)
{
    // A space typed into a text field is the field's, and Space on a focused button, slot, chip or
    // switch presses it: a keyboard user has no other way to press it.
    if (event.key() != ShortcutTable::of(ShortcutAction::openQuickLook).qtKey || !hasNoFlagAtAll(event)
        || isTypingInEditableTextInput(window) || SpaceKeyFocus::isOnControlOperatedBySpace(window))
        return false;
    if (m_model.livePreview().previewBorderedImage().isNull())
        return false;
    perform(m_actions.openQuickLookPreview, true);
    return true;
}

bool PanelKeyMonitors::handleWorkspaceKey(const QKeyEvent& event, QWidget* window)
{
    // The open or save dialog has the user's attention: its Esc and Return are its own.
    if (FilePanelVisibility::hasVisibleFilePanel())
        return false;
    const bool typing = isTypingInEditableTextInput(window);

    const std::optional<ImageEditShortcutAction> action = ImageEditShortcutMatcher::plainAction(
        Keys::of(event), Keys::charactersIgnoringModifiers(event), event.modifiers());
    if (action == ImageEditShortcutAction::keyO) {
        if (typing || isCropOpen())
            return false;
        if (isEditorOpen())
            perform(m_actions.setPreviewImageEditComparisonVisible,
                !m_panel.flag(Flag::isPreviewImageEditShowingBefore));
        else
            m_model.previewSession().choosePreviewImage();
        return true;
    }
    // E and F are the shell's.
    if (action)
        return false;

    // An open dropdown is the topmost layer, even over the editor.
    if (isAtPlace(event, ShortcutAction::closeTopmost) && hasNoEditingModifier(event)
        && m_actions.isAnyCompactDropdownPresented && m_actions.isAnyCompactDropdownPresented()) {
        perform(m_actions.closeCompactDropdowns);
        return true;
    }
    if (isEditorOpen())
        return handleEditorKey(event, typing);
    if (isCropOpen())
        return handleCropKey(event);
    return false;
}

bool PanelKeyMonitors::handleEditorKey(const QKeyEvent& event, bool typing)
{
    const bool plain = hasNoEditingModifier(event);
    // A focused text field moves the focus on with its Tab.
    if (plain && isAtPlace(event, ShortcutAction::editorPreviewStyle)) {
        if (typing)
            return false;
        // Through the editor, so that it shows the style it stores.
        perform(m_actions.togglePreviewImageEditPreviewStyle);
        return true;
    }
    // The look's single letters would change the picture under the editor; typed into a text field
    // they are the field's.
    if (plain && isEditorBlockedLetter(event))
        return !typing;
    // Esc leaves the editor with any modifier held; Return only as itself.
    if (isAtPlace(event, ShortcutAction::closeTopmost)) {
        perform(m_actions.cancelPreviewImageEditDraftAndClose);
        return true;
    }
    if (plain && isReturnOrEnter(event)) {
        perform(m_actions.commitPreviewImageEditDraftAndClose);
        return true;
    }
    return false;
}

bool PanelKeyMonitors::handleCropKey(const QKeyEvent& event)
{
    if (isAtPlace(event, ShortcutAction::closeTopmost)) {
        perform(m_actions.cancelPreviewCropDraftAndClose);
        return true;
    }
    if (hasNoEditingModifier(event) && isReturnOrEnter(event)) {
        perform(m_actions.commitPreviewCropDraftAndClose);
        return true;
    }
    return false;
}

bool PanelKeyMonitors::handleRandomKey(const QKeyEvent& event, QWidget* window)
{
    if (isEditorOpen() || !isLetter(event, ShortcutAction::rerollRandomLook))
        return false;
    if (hasNoFlagAtAll(event)) {
        // An "r" typed into a text field is the field's; Ctrl+R below types nothing.
        if (isTypingInEditableTextInput(window))
            return false;
        m_model.editLook(LookEdit::full, [this](AppSettings& settings) {
            settings.rollRandomizeBordersSeed();
            m_model.smartLooks().applyRandomBordersToSettingsForCurrentContext(true);
            m_model.notifySettingsChanged();
        });
        return true;
    }
    if (isCtrlOnly(event)) {
        m_model.smartLooks().setRandomizeBordersEnabledFromUI(!m_model.settings().randomizeBordersEnabled());
        return true;
    }
    return false;
}

bool PanelKeyMonitors::handleSmartColorKey(const QKeyEvent& event, QWidget* window)
{
    if (isEditorOpen() || m_model.smartLooks().extractedColors().isEmpty()
        || !isLetter(event, ShortcutAction::nextSmartColor))
        return false;
    // Caps Lock does not matter here: Qt reports no flag for it.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        // An "h" or "H" typed into a text field is the field's.
        if (isTypingInEditableTextInput(window))
            return false;
        if (modifiers == Qt::NoModifier)
            m_model.smartLooks().cycleSmartColorMode();
        else
            m_model.smartLooks().cycleSmartColorModePrev();
        return true;
    }
    if (modifiers == Qt::ControlModifier) {
        m_model.smartLooks().toggleFarbklang();
        return true;
    }
    return false;
}

bool PanelKeyMonitors::handleBlackAndWhiteKey(const QKeyEvent& event, QWidget* window)
{
    if (isEditorOpen() || !hasNoFlagAtAll(event) || isTypingInEditableTextInput(window)
        || !isLetter(event, ShortcutAction::cycleBlackAndWhite))
        return false;
    cycleBlackAndWhiteFromShortcut();
    return true;
}

bool PanelKeyMonitors::handleShadowKey(const QKeyEvent& event, QWidget* window)
{
    if (isEditorOpen() || !hasNoFlagAtAll(event) || isTypingInEditableTextInput(window)
        || !isLetter(event, ShortcutAction::toggleShadow))
        return false;
    perform(m_actions.toggleShadowEnabledFromUI, !m_model.settings().shadowEnabled());
    return true;
}

bool PanelKeyMonitors::handleFrameModeKey(const QKeyEvent& event, QWidget* window)
{
    if (isEditorOpen() || !hasNoFlagAtAll(event) || isTypingInEditableTextInput(window)
        || !isLetter(event, ShortcutAction::toggleFrameMode))
        return false;
    perform(m_actions.setDoubleBorderEnabledFromUI, !m_model.settings().doubleBorderEnabled());
    return true;
}

void PanelKeyMonitors::cycleBlackAndWhiteFromShortcut()
{
    m_model.editLook(LookEdit::full, [this](AppSettings& settings) {
        BlackAndWhiteLook look = BlackAndWhiteLook::neutral;
        if (!settings.blackAndWhiteEnabled()) {
            // Switched on, the cycle starts from its beginning whatever look was used last.
            settings.setBlackAndWhiteEnabled(true);
        } else if (settings.blackAndWhiteLook() == BlackAndWhiteLook::neutral) {
            look = BlackAndWhiteLook::highContrast;
        } else if (settings.blackAndWhiteLook() == BlackAndWhiteLook::highContrast) {
            look = BlackAndWhiteLook::matte;
        } else {
            // Off again; the look stays matte until the next step on.
            settings.setBlackAndWhiteEnabled(false);
            m_model.notifySettingsChanged();
            return;
        }
        settings.setBlackAndWhiteLook(look);
        m_model.notifySettingsChanged();
    });
}
