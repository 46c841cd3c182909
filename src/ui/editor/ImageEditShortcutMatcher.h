#pragma once
// Which of the image editor's single-letter keys, O, E or F without a modifier, a key press is. Both
// key handlers that serve the editor, the shell's and the panel's, ask it and act on the answer
// themselves. A key matches by its place on the keyboard or by its letter, so the letters work at
// their usual places and on layouts that put them elsewhere. Pure; any thread.

#include "ImageEditShortcutAction.h"

#include <QString>

#include <optional>

class ImageEditShortcutMatcher
{
public:
    ImageEditShortcutMatcher() = delete;

    // `keyCode` as in ShortcutKeyCodes; `charactersIgnoringModifiers` as the key types without its
    // modifiers (compared lower-cased, as a whole). Shift, Control, Alt or Meta give none; the keypad
    // and group-switch flags never prevent a match.
    static std::optional<ImageEditShortcutAction> plainAction(int keyCode,
        const std::optional<QString>& charactersIgnoringModifiers, Qt::KeyboardModifiers modifierFlags);
};
