#pragma once
// What assistive technology is told of a widget that draws itself and acts on a click: a button
// whose press does what the click does. A checkable button is read as checked or not, and a press is
// still its only action: flipping the mark alone would change nothing but what is read.

#include <QAccessibleWidget>

class PressableAccessible : public QAccessibleWidget
{
public:
    PressableAccessible(QWidget* widget, QByteArray pressMethod);
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Every widget of `widgetClass` is given this interface from now on; a press invokes the
    // widget's signal or slot `pressMethod`, which takes no arguments. Call before the first such
    // widget is asked for its interface; calling again for the same class changes nothing.
    static void pressEveryWidgetOfClass(const QMetaObject& widgetClass, const char* pressMethod);

private:
    QByteArray m_pressMethod;
};
