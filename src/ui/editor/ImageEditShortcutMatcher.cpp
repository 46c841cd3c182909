#include "ImageEditShortcutMatcher.h"

#include "ShortcutTable.h"

#include <array>
#include <utility>

namespace {
// The editor's three letters as the shortcut table names them, in the order a key is tried.
constexpr std::array<std::pair<ShortcutAction, ImageEditShortcutAction>, 3> singleLetters {{
    {ShortcutAction::openImageOrCompare, ImageEditShortcutAction::keyO},
    {ShortcutAction::editorE, ImageEditShortcutAction::keyE},
    {ShortcutAction::editorFullscreen, ImageEditShortcutAction::keyF},
}};
} // namespace

std::optional<ImageEditShortcutAction> ImageEditShortcutMatcher::plainAction(int keyCode,
    const std::optional<QString>& charactersIgnoringModifiers, Qt::KeyboardModifiers modifierFlags)
{
    // Only the modifiers that change what a key means count; the keypad flag and the layout's group
    // switch (the other keyboard's letters) leave a plain letter plain.
    constexpr Qt::KeyboardModifiers meaningModifiers
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (modifierFlags & meaningModifiers)
        return std::nullopt;

    // O before E before F, each by place and then by letter: a key at E's place that types "o" is O.
    // Whole strings only: a key that types two characters is none of the three letters.
    for (const auto& [shortcut, action] : singleLetters) {
        if (ShortcutTable::isKey(ShortcutTable::of(shortcut), keyCode, charactersIgnoringModifiers))
            return action;
    }
    return std::nullopt;
}
