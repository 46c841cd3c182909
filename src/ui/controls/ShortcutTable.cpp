/*
 * Keeps the shortcuts in one constant table and answers questions about its entries. all() and
 * lookLetters() give views of static arrays, so the spans, and the reference from of(), stay valid
 * for the whole run. typesLetter() and isKey() look at the key alone: context, modifiers and qtKey
 * are left to the caller, and an entry known by its Qt key only, such as openQuickLook, never
 * matches isKey().
 */
#include "ShortcutTable.h"

#include "ShortcutKeyCodes.h"

#include <array>

namespace {
namespace Keys = ShortcutKeyCodes;
using A = ShortcutAction;
using C = ShortcutContext;
using M = ShortcutModifiers;

// Ctrl+A and Ctrl+I name services of another desktop; here both open the share menu. Frame 2 follows
// the wheel turned sideways, which Shift does for a wheel that only turns one way.
constexpr std::array<Shortcut, 29> table {{
    {A::loadPreset, C::shell, Keys::digit1, 0, 0, M::ctrl, "Ctrl+1–8"},
    {A::rerollRandomLook, C::panel, Keys::r, 'r', 0, M::none, "R"},
    {A::toggleRandomMode, C::panel, Keys::r, 'r', 0, M::ctrl, "Ctrl+R"},
    {A::nextSmartColor, C::panel, Keys::h, 'h', 0, M::none, "H"},
    {A::previousSmartColor, C::panel, Keys::h, 'h', 0, M::shift, "⇧H"},
    {A::toggleSmartColor, C::panel, Keys::h, 'h', 0, M::ctrl, "Ctrl+H"},
    {A::cycleBlackAndWhite, C::panel, Keys::b, 'b', 0, M::none, "B"},
    {A::toggleShadow, C::panel, Keys::s, 's', 0, M::none, "S"},
    {A::toggleFrameMode, C::panel, Keys::f, 'f', 0, M::none, "F"},
    {A::swapFrames, C::shell, Keys::x, 'x', 0, M::none, "X"},
    {A::applyDefaultColors, C::shell, Keys::d, 'd', 0, M::none, "D"},
    {A::widenFirstFrame, C::shell, 0, 0, 0, M::ctrl, "Ctrl+Scroll ↑↓"},
    {A::widenSecondFrame, C::shell, 0, 0, 0, M::ctrlShift, "Ctrl+⇧+Scroll"},
    {A::openQuickLook, C::panel, 0, 0, Qt::Key_Space, M::none, "Space"},
    {A::savePreview, C::shell, Keys::s, 's', 0, M::ctrl, "Ctrl+S"},
    {A::printPreview, C::shell, Keys::p, 'p', 0, M::ctrl, "Ctrl+P"},
    {A::shareViaMenu, C::shell, Keys::a, 'a', 0, M::ctrl, "Ctrl+A"},
    {A::shareViaMail, C::shell, Keys::e, 'e', 0, M::ctrl, "Ctrl+E"},
    {A::shareViaMessages, C::shell, Keys::i, 'i', 0, M::ctrl, "Ctrl+I"},
    {A::copyPreview, C::shell, Keys::c, 'c', 0, M::ctrl, "Ctrl+C"},
    {A::pastePreview, C::shell, Keys::v, 'v', 0, M::ctrl, "Ctrl+V"},
    {A::openPreferences, C::shell, 0, ',', 0, M::ctrl, "Ctrl+,"},
    {A::closeTopmost, C::shell, Keys::escape, 0, 0, M::none, "Esc"},
    // O before E before F: a key at E's place that types "o" is O.
    {A::openImageOrCompare, C::editor, Keys::o, 'o', 0, M::none, nullptr},
    {A::editorE, C::editor, Keys::e, 'e', 0, M::none, nullptr},
    {A::editorFullscreen, C::editor, Keys::f, 'f', 0, M::none, nullptr},
    {A::editorPreviewStyle, C::editor, Keys::tab, 0, 0, M::none, nullptr},
    {A::editorZoom, C::editor, Keys::z, 'z', 0, M::none, nullptr},
    {A::commitWorkspace, C::panel, 0, 0, Qt::Key_Return, M::none, nullptr},
}};

// Kept by hand, because the table alone does not tell these apart: X and D are shell entries and
// the other four panel ones, while toggleFrameMode is a bare letter too and is not listed.
constexpr std::array<ShortcutAction, 6> lookLetterActions {A::cycleBlackAndWhite, A::nextSmartColor,
    A::rerollRandomLook, A::toggleShadow, A::swapFrames, A::applyDefaultColors};
} // namespace

std::span<const Shortcut> ShortcutTable::all()
{
    return table;
}

const Shortcut& ShortcutTable::of(ShortcutAction action)
{
    // The first match wins, so a second row for the same action would never be found here. A new
    // action needs its row in the same change, since running off the end is undefined behaviour.
    for (const Shortcut& shortcut : table) {
        if (shortcut.action == action)
            return shortcut;
    }
    // Every action has its entry; the table's test keeps it so.
    Q_UNREACHABLE();
}

std::span<const ShortcutAction> ShortcutTable::lookLetters()
{
    return lookLetterActions;
}

bool ShortcutTable::typesLetter(const Shortcut& shortcut, const std::optional<QString>& characters)
{
    // Lower-casing lets the "S" that comes from Key_S under Ctrl match 's'. An entry without a
    // letter matches no text at all.
    return shortcut.letter != 0 && characters && characters->toLower() == QLatin1Char(shortcut.letter);
}

bool ShortcutTable::isKey(const Shortcut& shortcut, int keyCode, const std::optional<QString>& characters)
{
    // Either match is enough, so one key can fit two entries: a key at place 26 that types "o"
    // fits both editorE and openImageOrCompare, and the order of asking decides. The test for 0
    // keeps the code 0 that forQtKey() gives for other keys from matching entries without a place.
    return (shortcut.keyCode != 0 && keyCode == shortcut.keyCode) || typesLetter(shortcut, characters);
}
