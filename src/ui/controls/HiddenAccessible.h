#pragma once
// What assistive technology is told of a widget that only draws or only catches clicks for others:
// no role and not visible, so a screen reader passes over it.

#include <QAccessibleWidget>

class HiddenAccessible : public QAccessibleWidget
{
public:
    explicit HiddenAccessible(QWidget* widget);
    QAccessible::State state() const override;

    // Every widget of the class named `className` (as its meta-object names it) is given this
    // interface from now on. Call before the first such widget is asked for its interface.
    static void hideEveryWidgetOfClass(const char* className);
    // This widget alone is given this interface. Call before anything asks for its interface.
    static void hideWidget(QWidget* widget);
};
