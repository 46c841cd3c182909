/*
 * Tells from a widget's class whether it takes text. isTextInput() counts read-only fields as
 * well, isEditableTextInput() leaves them out, and isTypingInEditableTextInput() puts the stricter
 * question to the focused widget of a window.
 */
#include "TextInputFocus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TextInputFocus {

bool isTextInput(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    // A combo box counts only while its text can be edited; otherwise it just offers a choice.
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo && combo->isEditable();
}

bool isEditableTextInput(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo && combo->isEditable();
}

bool isTypingInEditableTextInput(const QWidget* window)
{
    // focusWidget() is null when nothing has the focus; every qobject_cast then gives null too,
    // and the answer is false.
    return window && isEditableTextInput(window->focusWidget());
}

} // namespace TextInputFocus
