#pragma once
// What assistive technology is told of a widget that only draws or only catches clicks for others:
// no role and not visible, so a screen reader passes over it.

#include <QAccessibleWidget>

class HiddenAccessible : public QAccessibleWidget
{
public:
    explicit HiddenAccessible(QWidget* widget);
    QAccessible::State state() const override;
};
