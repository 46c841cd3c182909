#pragma once
// Whether the keyboard focus is in a field that takes text, so that the single-letter keys of the
// shell and the panels step aside while the user types. Main thread.

class QWidget;

namespace TextInputFocus {
// A field that shows text the user can select or type into, editable or not.
bool isTextInput(const QWidget* widget);
// A field the user can type into: not read-only.
bool isEditableTextInput(const QWidget* widget);
// The focused widget of `window` takes typed text; false without a window.
bool isTypingInEditableTextInput(const QWidget* window);
} // namespace TextInputFocus
