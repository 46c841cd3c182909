#include "SpaceKeyFocus.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>

namespace SpaceKeyFocus {

bool isOperatedBySpace(const QWidget* widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    // Buttons, check boxes and the self-drawn controls all tell assistive technology what a press
    // does; a slider offers steps, a text field or a scroll area nothing Space would do.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction())
        || names.contains(QAccessibleActionInterface::toggleAction());
}

bool isOnControlOperatedBySpace(const QWidget* window)
{
    return window && isOperatedBySpace(window->focusWidget());
}

} // namespace SpaceKeyFocus
