#pragma once
// The keys of the application's shortcuts by their place on the keyboard, so that a shortcut works on
// the same physical key under every layout, and what a key types when its modifiers are left out, so
// that it also works on the key that carries its letter.

#include <QString>

#include <optional>

class QKeyEvent;

namespace ShortcutKeyCodes {
// Places on a US keyboard as X11 (and Wayland) key codes: the evdev code plus 8.
inline constexpr int a = 38;
inline constexpr int s = 39;
inline constexpr int d = 40;
inline constexpr int f = 41;
inline constexpr int h = 43;
inline constexpr int z = 52;
inline constexpr int x = 53;
inline constexpr int c = 54;
inline constexpr int v = 55;
inline constexpr int b = 56;
inline constexpr int r = 27;
inline constexpr int e = 26;
inline constexpr int i = 31;
inline constexpr int o = 32;
inline constexpr int p = 33;
inline constexpr int digit1 = 10; // 1...8 are 10...17 in a row
inline constexpr int digit8 = 17;
inline constexpr int tab = 23;
inline constexpr int escape = 9;
inline constexpr int leftArrow = 113;
inline constexpr int rightArrow = 114;

// The key code of the place a Qt key has on a US keyboard, for the keys above; 0 for any other.
int forQtKey(int qtKey);
// The event's key code. Where the platform gives none (the offscreen platform, synthesised
// events) it is taken from the Qt key, so the shortcuts still answer there.
int of(const QKeyEvent& event);
// What the key types with Shift but without Control, Alt or Meta: the event's text where it is a
// printable character, else the character of the Qt key (a letter upper-cased); none for keys that
// type nothing (Tab, Esc, the arrows).
std::optional<QString> charactersIgnoringModifiers(const QKeyEvent& event);
} // namespace ShortcutKeyCodes
