// The application's own keys and wheel while the panel is up: presets, saving, printing, the
// clipboard, sharing, the Esc cascade that closes the topmost sheet first, the image editor's single
// keys, and Ctrl with the wheel for the frame widths. Everything else goes on to the panel.

#include "ShellShortcuts.h"

#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "ClipboardIntake.h"
#include "DetachedWindow.h"
#include "FilePanelVisibility.h"
#include "ImageEditShortcutMatcher.h"
#include "LivePreview.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "OutputActions.h"
#include "PanelKeyWindow.h"
#include "PanelPresentation.h"
#include "PanelWindows.h"
#include "PopoverWindow.h"
#include "PresetStore.h"
#include "PreviewSession.h"
#include "ShortcutEventFilter.h"
#include "ShortcutKeyCodes.h"
#include "ShortcutTable.h"
#include "TextInputFocus.h"
#include "TrayProgress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

namespace {
namespace Keys = ShortcutKeyCodes;

// The desktop's Ctrl takes the place of the Command key, Alt of Option and Meta of Control.
constexpr Qt::KeyboardModifiers editingModifiers
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
constexpr Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool hasNoModifier(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & editingModifiers);
}

bool hasNoCommandKey(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & commandKeys);
}

// Ctrl without Alt or Meta; Shift does not count.
bool isCtrlAlone(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & commandKeys) == Qt::ControlModifier;
}

void post(const char* name)
{
    NotificationHub::shared().post(QLatin1String(name));
}

template <typename Function>
void fillUnset(Function& member, Function& fallback)
{
    if (!member)
        member = std::move(fallback);
}
} // namespace

ShellShortcuts::ShellShortcuts(
    BorderWorkflowModel& model, PanelWindows& windows, TrayProgress& progress, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_windows(windows)
    , m_progress(progress)
    , m_trayAvailable(windows.isTrayAvailable())
{
}

ShellShortcuts::ShortcutHooks ShellShortcuts::defaultShortcutHooks()
{
    ShortcutHooks hooks;
    hooks.popoverWindow = [this]() -> QWidget* { return m_windows.popover(); };
    hooks.detachedWindow = [this]() -> QWidget* { return m_windows.detachedWindow(); };
    hooks.isPopoverShown = [this] { return m_windows.isPopoverShown(); };
    hooks.isDetachedWindowVisible = [this] { return m_windows.isDetachedWindowVisible(); };
    hooks.closePopover = [this] { m_windows.closePopover(); };
    hooks.closeDetachedWindow = [this] { m_windows.closeDetachedWindowByUser(); };
    hooks.hasVisibleFilePanel = [] { return FilePanelVisibility::hasVisibleFilePanel(); };
    hooks.hasPreviewImage = [this] { return !m_model.livePreview().previewBorderedImage().isNull(); };
    hooks.flashStatusIcon = [this] { m_progress.flashStatusIcon(); };
    hooks.processCurrentPreviewImage = [this] { m_model.batchQueue().processCurrentPreviewImage(); };
    hooks.printCurrentPreviewImage = [this] { m_model.outputActions().printCurrentPreviewImage(); };
    hooks.copyCurrentPreviewImageToClipboard
        = [this] { m_model.clipboardIntake().copyCurrentPreviewImageToClipboard(); };
    hooks.loadPreviewFromClipboard = [this] { m_model.clipboardIntake().loadPreviewFromClipboard(); };
    hooks.choosePreviewImage = [this] { m_model.previewSession().choosePreviewImage(); };
    hooks.shareViaMessages
        = [this] { m_model.outputActions().sharePreviewImage(OutputActions::SharingServiceName::messages); };
    hooks.shareViaMail
        = [this] { m_model.outputActions().sharePreviewImage(OutputActions::SharingServiceName::mail); };
    hooks.shareViaMenu = [this] { m_model.outputActions().openShareMenuForCurrentPreviewImage(); };
    return hooks;
}

void ShellShortcuts::setShortcutHooks(ShortcutHooks hooks)
{
    ShortcutHooks own = defaultShortcutHooks();
    fillUnset(hooks.popoverWindow, own.popoverWindow);
    fillUnset(hooks.detachedWindow, own.detachedWindow);
    fillUnset(hooks.isPopoverShown, own.isPopoverShown);
    fillUnset(hooks.isDetachedWindowVisible, own.isDetachedWindowVisible);
    fillUnset(hooks.closePopover, own.closePopover);
    fillUnset(hooks.closeDetachedWindow, own.closeDetachedWindow);
    fillUnset(hooks.hasVisibleFilePanel, own.hasVisibleFilePanel);
    fillUnset(hooks.hasPreviewImage, own.hasPreviewImage);
    fillUnset(hooks.flashStatusIcon, own.flashStatusIcon);
    fillUnset(hooks.processCurrentPreviewImage, own.processCurrentPreviewImage);
    fillUnset(hooks.printCurrentPreviewImage, own.printCurrentPreviewImage);
    fillUnset(hooks.copyCurrentPreviewImageToClipboard, own.copyCurrentPreviewImageToClipboard);
    fillUnset(hooks.loadPreviewFromClipboard, own.loadPreviewFromClipboard);
    fillUnset(hooks.choosePreviewImage, own.choosePreviewImage);
    fillUnset(hooks.shareViaMessages, own.shareViaMessages);
    fillUnset(hooks.shareViaMail, own.shareViaMail);
    fillUnset(hooks.shareViaMenu, own.shareViaMenu);
    m_shortcutHooks = std::move(hooks);
}

void ShellShortcuts::installShortcutFilter()
{
    if (m_shortcutFilter)
        return;
    // Hooks a test set before keep their place; the rest reach the panel windows, the progress and the
    // model.
    setShortcutHooks(m_shortcutHooks);
    m_shortcutFilter = ShortcutEventFilter::application();
    if (!m_shortcutFilter)
        return;
    QPointer<ShellShortcuts> self(this);
    ShortcutEventFilter::ShellHandlers handlers;
    handlers.key = [self](const QKeyEvent& event, QWidget* window) {
        return self && self->handleKeyDown(event, window);
    };
    handlers.wheel = [self](const QWheelEvent& event, QWidget* window) {
        return self && self->handleScrollWheel(event, window);
    };
    // A click elsewhere in the popover ends the editing of a text field, as it would in a window.
    handlers.mouseUp = [self](const QPoint& screenPoint, QWidget* window) {
        if (self && window && self->m_shortcutHooks.popoverWindow
            && window == self->m_shortcutHooks.popoverWindow())
            self->clearTextFocusIfNeeded(screenPoint);
    };
    m_shortcutFilter->setShellHandlers(this, std::move(handlers));
}

bool ShellShortcuts::isPanelInFront(QWidget* eventWindow) const
{
    const ShortcutHooks& hooks = m_shortcutHooks;
    if (hooks.isPopoverShown())
        return true;
    QWidget* detached = hooks.detachedWindow();
    QWidget* keyWindow = QApplication::activeWindow();
    if (detached) {
        return hooks.isDetachedWindowVisible() || detached->isActiveWindow() || eventWindow == detached
            || keyWindow == detached;
    }
    return !eventWindow || !keyWindow;
}

bool ShellShortcuts::isTypingInEditableTextInput(QWidget* eventWindow) const
{
    QWidget* window = eventWindow;
    if (!window && m_shortcutHooks.popoverWindow)
        window = m_shortcutHooks.popoverWindow();
    return TextInputFocus::isTypingInEditableTextInput(window);
}

std::optional<int> ShellShortcuts::presetIndexForKeyCode(int keyCode)
{
    if (keyCode < Keys::digit1 || keyCode > Keys::digit8)
        return std::nullopt;
    return keyCode - Keys::digit1;
}

bool ShellShortcuts::handleKeyDown(const QKeyEvent& event, QWidget* eventWindow)
{
    if (!m_shortcutHooks.isPopoverShown)
        setShortcutHooks({});
    const ShortcutHooks& hooks = m_shortcutHooks;

    // A dialog in front (an alert, the colour, print, open or save dialog), a completion list, a
    // menu or any other window that is not the panel's takes its own keys: Esc closes it, and the
    // panel behind it stays as it is.
    if (!PanelKeyWindow::isPanelsOwn(eventWindow))
        return false;
    // The panel's own popups (its About popup, a dropdown list) close on their Esc, not the panel
    // under them.
    const int keyCode = Keys::of(event);
    const bool escape = keyCode == ShortcutTable::of(ShortcutAction::closeTopmost).keyCode;
    if (escape && eventWindow && eventWindow->windowType() == Qt::Popup)
        return false;
    if (!isPanelInFront(eventWindow))
        return false;
    // The open or save dialog has the user's attention: not a single shortcut while it is up.
    if (hooks.hasVisibleFilePanel())
        return false;

    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const std::optional<QString> characters = Keys::charactersIgnoringModifiers(event);
    const auto is = [&](ShortcutAction action) {
        return ShortcutTable::isKey(ShortcutTable::of(action), keyCode, characters);
    };

    if ((modifiers & Qt::ControlModifier)
        && ShortcutTable::typesLetter(ShortcutTable::of(ShortcutAction::openPreferences), characters)) {
        post(Notifications::requestOpenPreferences);
        return true;
    }
    // Whatever the modifiers, and in a text field too.
    if (escape)
        return handleEscapeKey(eventWindow);

    const bool typing = isTypingInEditableTextInput(eventWindow);
    const bool editorShown = m_model.livePreview().previewImageEditWorkspacePresented();

    if (editorShown && hasNoModifier(modifiers) && !typing) {
        if (keyCode == ShortcutTable::of(ShortcutAction::editorPreviewStyle).keyCode) {
            post(Notifications::requestTogglePreviewImageEditPreviewStyle);
            return true;
        }
        if (is(ShortcutAction::editorFullscreen)) {
            post(Notifications::requestTogglePreviewImageEditFullscreen);
            return true;
        }
        if (is(ShortcutAction::editorZoom)) {
            post(Notifications::requestTogglePreviewImageEditZoom);
            return true;
        }
        // The look's single keys would change the picture under the editor.
        for (const ShortcutAction letter : ShortcutTable::lookLetters()) {
            if (is(letter))
                return true;
        }
    }

    if (const auto action = ImageEditShortcutMatcher::plainAction(keyCode, characters, modifiers)) {
        if (*action != ImageEditShortcutAction::keyO)
            return false;
        if (typing || hooks.hasVisibleFilePanel() || m_windows.presentation().previewCropEditorPresented())
            return false;
        if (editorShown)
            post(Notifications::requestTogglePreviewImageEditCompare);
        else
            hooks.choosePreviewImage();
        return true;
    }

    if (hasNoModifier(modifiers)) {
        if (is(ShortcutAction::swapFrames)) {
            if (typing)
                return false;
            post(Notifications::requestAnimatedBorderSwap);
            return true;
        }
        if (is(ShortcutAction::applyDefaultColors)) {
            if (typing)
                return false;
            resetToDefaultColorsFromShortcut();
            return true;
        }
        if (is(ShortcutAction::copyPreview))
            return false;
    }

    // Left to the panel and its focused control.
    if (hasNoCommandKey(modifiers)
        && (keyCode == Keys::leftArrow || keyCode == Keys::rightArrow || event.key() == Qt::Key_Left
            || event.key() == Qt::Key_Right))
        return false;

    if (!isCtrlAlone(modifiers))
        return false;

    if (const std::optional<int> slot = presetIndexForKeyCode(keyCode)) {
        loadPreset(*slot);
        return true;
    }
    const bool hasImage = hooks.hasPreviewImage();
    if (is(ShortcutAction::savePreview)) {
        if (hasImage) {
            hooks.flashStatusIcon();
            hooks.processCurrentPreviewImage();
        }
        return true;
    }
    if (is(ShortcutAction::printPreview)) {
        if (hasImage)
            hooks.printCurrentPreviewImage();
        return true;
    }
    if (is(ShortcutAction::copyPreview)) {
        // The text field copies its selection.
        if (typing || !hasImage)
            return false;
        hooks.copyCurrentPreviewImageToClipboard();
        return true;
    }
    if (is(ShortcutAction::pastePreview)) {
        if (typing)
            return false;
        // The paste itself looks at the clipboard and says when it holds no image; the panel's
        // cached answer may not have caught up with a copy made a moment ago.
        hooks.loadPreviewFromClipboard();
        return true;
    }
    const auto share = [&](const std::function<void()>& service) {
        if (!hasImage)
            return false;
        service();
        return true;
    };
    if (is(ShortcutAction::shareViaMessages))
        return share(hooks.shareViaMessages);
    if (is(ShortcutAction::shareViaMenu)) {
        // In a text field Ctrl+A selects all, as Ctrl+C and Ctrl+V copy and paste there: a focused
        // field, editable or only selectable, keeps the key.
        const QWidget* window = eventWindow ? eventWindow : hooks.popoverWindow();
        if (window && TextInputFocus::isTextInput(window->focusWidget()))
            return false;
        return share(hooks.shareViaMenu);
    }
    if (is(ShortcutAction::shareViaMail))
        return share(hooks.shareViaMail);
    return false;
}

bool ShellShortcuts::handleEscapeKey(QWidget* eventWindow)
{
    // The topmost layer goes first; one Esc closes one thing.
    if (m_windows.presentation().shortcutCheatSheetPresented())
        post(Notifications::requestCloseShortcutCheatSheet);
    else if (m_model.livePreview().previewImageEditWorkspacePresented())
        post(Notifications::requestCancelPreviewImageEdit);
    else if (m_windows.presentation().previewCropEditorPresented())
        post(Notifications::requestCancelPreviewCropEdit);
    else if (m_windows.presentation().compactDropdownPresented())
        post(Notifications::requestCloseCompactDropdowns);
    else if (m_windows.presentation().preferencesPresented())
        post(Notifications::requestClosePreferences);
    else if (!m_trayAvailable && isTypingInEditableTextInput(eventWindow))
        // Closing the only window of a session without a tray ends the application: Esc while typing
        // ends the editing instead, as a click elsewhere ends it, and only the next Esc closes. Where
        // a tray icon brings the panel back, Esc closes it even while typing.
        endTextEditing(eventWindow);
    else if (m_shortcutHooks.isPopoverShown())
        m_shortcutHooks.closePopover();
    else
        m_shortcutHooks.closeDetachedWindow();
    return true;
}

void ShellShortcuts::endTextEditing(QWidget* eventWindow)
{
    QWidget* window = eventWindow;
    if (!window && m_shortcutHooks.popoverWindow)
        window = m_shortcutHooks.popoverWindow();
    if (QWidget* focused = window ? window->focusWidget() : nullptr)
        focused->clearFocus();
}

void ShellShortcuts::resetToDefaultColorsFromShortcut()
{
    m_model.editLook(LookEdit::bothFrameColors, [](AppSettings& settings) {
        settings.setPrimaryColor(QColor(Qt::black));
        settings.setSecondaryColor(QColor(Qt::white));
    });
}

void ShellShortcuts::loadPreset(int index)
{
    const QList<PresetData>& presets = m_model.presetStore().presets();
    if (index < 0 || index >= presets.size())
        return;
    const PresetData preset = presets.at(index);
    m_model.presetStore().setActive(index);
    QPointer<ShellShortcuts> self(this);
    m_model.settings().apply(preset, [self] {
        if (self)
            self->m_model.livePreview().schedulePreviewRefresh(false);
    });
}

void ShellShortcuts::clearTextFocusIfNeeded(const QPoint& screenPoint)
{
    if (!m_shortcutHooks.popoverWindow)
        setShortcutHooks({});
    QWidget* window = m_shortcutHooks.popoverWindow();
    if (!window)
        return;
    QWidget* focused = window->focusWidget();
    if (!TextInputFocus::isTextInput(focused))
        return;
    for (QWidget* hit = window->childAt(window->mapFromGlobal(screenPoint)); hit && hit != window;
         hit = hit->parentWidget()) {
        if (TextInputFocus::isTextInput(hit))
            return;
    }
    focused->clearFocus();
}

ShellShortcuts::WidthState ShellShortcuts::currentWidthState(int frame) const
{
    const AppSettings& settings = m_model.settings();
    const WidthUnit unit = frame == 0 ? settings.primaryWidthUnit() : settings.secondaryWidthUnit();
    if (unit == WidthUnit::percent)
        return {frame == 0 ? settings.primaryWidthPercent() : settings.secondaryWidthPercent(), false};
    return {double(frame == 0 ? settings.primaryWidthPixel() : settings.secondaryWidthPixel()), true};
}

double ShellShortcuts::scrollThreshold(int frame, bool precise) const
{
    // A trackpad reports many small distances where a wheel reports a few whole lines. Narrow
    // widths need more travel per step, so that they can be set exactly.
    const double base = precise ? 3.0 : 1.0;
    const WidthState width = currentWidthState(frame);
    if (!width.isPixel) {
        if (width.value <= 3)
            return 2.1 * base;
        if (width.value <= 10)
            return 0.95 * base;
        if (width.value <= 30)
            return 1.1 * base;
        return 0.9 * base;
    }
    if (width.value <= 10)
        return 4.2 * base;
    if (width.value < 100)
        return 1.8 * base;
    return base;
}

bool ShellShortcuts::applyWidthStep(int frame, int direction)
{
    AppSettings& settings = m_model.settings();
    if (frame == 1 && !settings.doubleBorderEnabled())
        return false;
    const WidthState width = currentWidthState(frame);
    if (!width.isPixel) {
        const double step = width.value <= 10 ? 0.2 : 1.0;
        const double next = width.value + direction * step;
        if (frame == 0)
            settings.setPrimaryWidthPercent(next);
        else
            settings.setSecondaryWidthPercent(next);
        return std::abs(currentWidthState(frame).value - width.value) > 0.0001;
    }
    const int old = int(width.value);
    const int next = old + direction * (old < 100 ? 1 : 5);
    if (frame == 0)
        settings.setPrimaryWidthPixel(next);
    else
        settings.setSecondaryWidthPixel(next);
    return int(currentWidthState(frame).value) != old;
}

bool ShellShortcuts::handleScrollWheel(const QWheelEvent& event, QWidget* eventWindow)
{
    if (!m_shortcutHooks.isPopoverShown)
        setShortcutHooks({});
    const ShortcutHooks& hooks = m_shortcutHooks;

    QWidget* target = nullptr;
    if (hooks.isPopoverShown())
        target = hooks.popoverWindow();
    else if (hooks.isDetachedWindowVisible())
        target = hooks.detachedWindow();
    if (!target || eventWindow != target)
        return false;

    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (!isCtrlAlone(modifiers))
        return false;
    // The glide after the fingers have left the trackpad would overshoot the width the user chose.
    if (event.phase() == Qt::ScrollMomentum)
        return true;

    // A trackpad reports pixels; a wheel reports eighths of a degree, 120 to the notch, taken here
    // as one line per notch.
    const bool precise = !event.pixelDelta().isNull();
    QPointF delta = precise ? QPointF(event.pixelDelta()) : QPointF(event.angleDelta()) / 120.0;
    // With Shift the wheel turns sideways, to the second frame: this desktop does not do that itself.
    if (modifiers & Qt::ShiftModifier)
        delta = delta.transposed();
    const double dx = delta.x();
    const double dy = delta.y();
    if (std::abs(dx) < 0.2 && std::abs(dy) < 0.2)
        return false;

    int frame = 0;
    if (std::abs(dy) >= 1.35 * std::abs(dx)) {
        m_frame2ScrollCarry = 0;
        if (std::abs(dy) <= 0.001)
            return false;
        m_frame1ScrollCarry += dy;
    } else if (std::abs(dx) >= 1.35 * std::abs(dy)) {
        frame = 1;
        m_frame1ScrollCarry = 0;
        if (!m_model.settings().doubleBorderEnabled()) {
            m_frame2ScrollCarry = 0;
            return false;
        }
        if (std::abs(dx) <= 0.001)
            return false;
        // A positive sideways distance narrows the second frame; a positive upward one widens the first.
        m_frame2ScrollCarry -= dx;
    } else {
        return false; // diagonal: neither frame was meant
    }

    double& carry = frame == 0 ? m_frame1ScrollCarry : m_frame2ScrollCarry;
    const double threshold = scrollThreshold(frame, precise);
    const WidthState width = currentWidthState(frame);
    // Narrow percent widths step in small amounts, so a single event may take a few of them.
    const int allowedSteps = width.isPixel ? 1 : width.value <= 3 ? 2 : width.value <= 10 ? 3 : 1;
    if (std::abs(carry) < threshold)
        return false;

    // A width already at its limit changes nothing, and the event goes on to the panel.
    return m_model.editLook(LookEdit::interactiveWithPresets, [&](AppSettings&) {
        bool changed = false;
        int steps = 0;
        do {
            const int direction = carry > 0 ? 1 : -1;
            changed = applyWidthStep(frame, direction) || changed;
            carry -= direction * threshold;
            ++steps;
        } while (std::abs(carry) >= threshold && steps < allowedSteps);
        // The rest of a fast flick is dropped rather than carried into the next event.
        if (steps == allowedSteps)
            carry = 0;
        return changed;
    });
}
