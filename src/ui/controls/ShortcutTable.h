#pragma once
// The application's keyboard shortcuts in one place: the key, the modifiers it wants, what it does,
// who acts on it (the shell, the panel or the image editor) and how the shortcut sheet writes it.
// The handlers and the sheet read their keys from here; what a key does stays with its handler.
// Pure; any thread.

#include <QString>

#include <optional>
#include <span>

enum class ShortcutContext { shell, panel, editor };

// The modifiers a shortcut is written with. The handlers decide how strictly the rest must be absent.
enum class ShortcutModifiers { none, shift, ctrl, ctrlShift };

enum class ShortcutAction {
    loadPreset, // Ctrl with 1 to 8
    rerollRandomLook,
    toggleRandomMode,
    nextSmartColor,
    previousSmartColor,
    toggleSmartColor,
    cycleBlackAndWhite,
    toggleShadow,
    toggleFrameMode,
    swapFrames,
    applyDefaultColors,
    widenFirstFrame, // Ctrl with the wheel
    widenSecondFrame, // Ctrl, Shift and the wheel
    openQuickLook,
    savePreview,
    printPreview,
    shareViaMenu,
    shareViaMail,
    shareViaMessages,
    copyPreview,
    pastePreview,
    openPreferences,
    closeTopmost, // Esc
    openImageOrCompare, // the editor's O
    editorE,
    editorFullscreen, // the editor's F
    editorPreviewStyle, // the editor's Tab
    editorZoom,
    commitWorkspace, // Return in the crop workspace and the editor
};

struct Shortcut
{
    ShortcutAction action;
    ShortcutContext context;
    // The key's place as in ShortcutKeyCodes; 0 where the key has no place of its own (the wheel)
    // or is known by its Qt key only.
    int keyCode;
    // What the key types without modifiers, lower-cased; 0 for a key that types no letter.
    char letter;
    // The Qt key for keys matched by it (Space, Return); 0 otherwise.
    int qtKey;
    ShortcutModifiers modifiers;
    // As the sheet shows it, this desktop's names (Ctrl for the Command key); nullptr: not shown.
    const char* sheetKeys;
};

namespace ShortcutTable {
std::span<const Shortcut> all();
// The one entry for `action`.
const Shortcut& of(ShortcutAction action);
// The look's single letters. While the image editor is open they are kept from the panel, so that
// they do not change the picture under the editor.
std::span<const ShortcutAction> lookLetters();

// `characters` as ShortcutKeyCodes gives them, compared lower-cased and as a whole.
// The shortcut's letter is what the key types.
bool typesLetter(const Shortcut& shortcut, const std::optional<QString>& characters);
// The key is at the shortcut's place, or types its letter.
bool isKey(const Shortcut& shortcut, int keyCode, const std::optional<QString>& characters);
} // namespace ShortcutTable
