#pragma once
// A self-drawn button whose long press does a second thing (save into a slot, send to the second
// frame). The keyboard and a screen reader have no long press, so the button offers the same
// second action to them: Shift with the button's own press key (Shift+Space or Shift+Return) on
// the focused button, and a named action beside the press for assistive technology.

#include "L10nKey.h"

class QKeyEvent;
struct QMetaObject;

class SecondActionButton
{
public:
    virtual ~SecondActionButton() = default;

    // Does what the long press does, its feedback included.
    virtual void runSecondAction() = 0;
    // False while the long press means nothing more than a click (a smart colour with one frame).
    virtual bool hasSecondAction() const { return true; }
    // The action's name as a screen reader offers it.
    virtual L10nKey secondActionNameKey() const = 0;

    // Shift+Space, Shift+Return or Shift+Enter, not repeated: the key that runs the second action.
    static bool isSecondActionKey(const QKeyEvent& event);
    // Runs the second action for its key, which it accepts; any other key is left to the button.
    bool takeSecondActionKey(QKeyEvent& event);

protected:
    // Gives every widget of the class the interface that offers the second action to a screen
    // reader; the class's constructor calls it.
    static void offerToAssistiveTechnology(const QMetaObject& widgetClass);
};
