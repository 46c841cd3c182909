/*
 * Recognises the Shift keys that stand in for a long press, runs the second action for them, and
 * registers widget classes for the matching accessibility action.
 */
#include "SecondActionButton.h"

#include "SecondActionAccessible.h"

#include <QKeyEvent>
#include <QMetaObject>

bool SecondActionButton::isSecondActionKey(const QKeyEvent& event)
{
    // A held key would otherwise run the action again with each repeat.
    if (event.isAutoRepeat())
        return false;
    // The keypad flag comes with Enter; Shift is the only modifier that counts.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Shift with keypad Enter passes, Ctrl+Shift+Space does not.
    if (modifiers != Qt::ShiftModifier)
        return false;
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool SecondActionButton::takeSecondActionKey(QKeyEvent& event)
{
    if (!isSecondActionKey(event))
        return false;
    event.accept();
    runSecondAction();
    return true;
}

void SecondActionButton::offerToAssistiveTechnology(const QMetaObject& widgetClass)
{
    SecondActionAccessible::giveEveryWidgetOfClass(widgetClass.className());
}
