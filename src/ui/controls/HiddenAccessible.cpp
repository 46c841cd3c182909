#include "HiddenAccessible.h"

HiddenAccessible::HiddenAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::NoRole)
{
}

QAccessible::State HiddenAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    state.focusable = false;
    return state;
}
