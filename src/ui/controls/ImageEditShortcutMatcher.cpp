#include "ImageEditShortcutMatcher.h"

#include "ShortcutKeyCodes.h"

std::optional<ImageEditShortcutAction> ImageEditShortcutMatcher::plainAction(int keyCode,
    const std::optional<QString>& charactersIgnoringModifiers, Qt::KeyboardModifiers modifierFlags)
{
    constexpr Qt::KeyboardModifiers editingModifiers
        = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (modifierFlags & editingModifiers)
        return std::nullopt;

    // An empty text types nothing: only the key's place can tell.
    if (!charactersIgnoringModifiers || charactersIgnoringModifiers->isEmpty()) {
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
    const QString typed = charactersIgnoringModifiers->toLower();
    if (keyCode == ShortcutKeyCodes::o || typed == QLatin1String("o"))
        return ImageEditShortcutAction::keyO;
    if (keyCode == ShortcutKeyCodes::e || typed == QLatin1String("e"))
        return ImageEditShortcutAction::keyE;
    if (keyCode == ShortcutKeyCodes::f || typed == QLatin1String("f"))
        return ImageEditShortcutAction::keyF;
    return std::nullopt;
}
