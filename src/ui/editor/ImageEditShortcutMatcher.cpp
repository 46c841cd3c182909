#include "ImageEditShortcutMatcher.h"

#include "ShortcutKeyCodes.h"

std::optional<ImageEditShortcutAction> ImageEditShortcutMatcher::plainAction(int keyCode,
    const std::optional<QString>& charactersIgnoringModifiers, Qt::KeyboardModifiers modifierFlags)
{
    // Only the modifiers that change what a key means count; the keypad flag and the layout's group
    // switch (the other keyboard's letters) leave a plain letter plain.
    constexpr Qt::KeyboardModifiers meaningModifiers
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (modifierFlags & meaningModifiers)
        return std::nullopt;

    if (!charactersIgnoringModifiers) {
        switch (keyCode) {
        case ShortcutKeyCodes::o:
            return ImageEditShortcutAction::keyO;
        case ShortcutKeyCodes::e:
            return ImageEditShortcutAction::keyE;
        case ShortcutKeyCodes::f:
            return ImageEditShortcutAction::keyF;
        default:
            return std::nullopt;
        }
    }

    // O before E before F, each by place and then by letter: a key at E's place that types "o" is O.
    // Whole strings only: a key that types two characters is none of the three letters.
    const QString typed = charactersIgnoringModifiers->toLower();
    if (keyCode == ShortcutKeyCodes::o || typed == QLatin1String("o"))
        return ImageEditShortcutAction::keyO;
    if (keyCode == ShortcutKeyCodes::e || typed == QLatin1String("e"))
        return ImageEditShortcutAction::keyE;
    if (keyCode == ShortcutKeyCodes::f || typed == QLatin1String("f"))
        return ImageEditShortcutAction::keyF;
    return std::nullopt;
}
