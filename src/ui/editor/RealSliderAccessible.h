#pragma once
// What a screen reader is told of a slider over reals: a slider whose value is the real value, read
// as the owner shows it, and which it moves as the user would.

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class RealValueSlider;

class RealSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    RealSliderAccessible(QWidget* widget, RealValueSlider& slider);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // Every widget of the class named `className` (as its meta-object names it), which must be a
    // RealValueSlider, is given this interface from now on. Call before the first such widget is
    // asked for its interface.
    static void describeEveryWidgetOfClass(const char* className);

private:
    RealValueSlider& m_slider;
};
