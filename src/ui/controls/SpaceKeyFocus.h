#pragma once
// Whether the keyboard focus is on a control that Space operates (a button, a check box, a switch,
// a chip, a slot, a drop zone), so that the panel's Space for Quick Look steps aside for it. Main
// thread.

class QWidget;

namespace SpaceKeyFocus {
// `widget` is pressed or toggled by Space: the actions it offers assistive technology, which are
// what its Space does, hold a press or a toggle. False for none.
bool isOperatedBySpace(const QWidget* widget);
// The focused widget of `window` is operated by Space; false without a window.
bool isOnControlOperatedBySpace(const QWidget* window);
} // namespace SpaceKeyFocus
