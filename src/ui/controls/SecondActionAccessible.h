#pragma once
// What assistive technology is told of a SecondActionButton: a button whose press is its click and
// which has one more action, named in the user's language, that does what its long press does.

#include <QAccessibleWidget>

class SecondActionButton;

class SecondActionAccessible : public QAccessibleWidget
{
public:
    // The action's name as assistive technology lists it; never shown, never translated.
    static const QString& secondAction();

    explicit SecondActionAccessible(QWidget* widget);
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QString localizedActionName(const QString& actionName) const override;
    QString localizedActionDescription(const QString& actionName) const override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // Every widget of `className` is given this interface from now on.
    static void giveEveryWidgetOfClass(const char* className);

private:
    SecondActionButton* button() const;
};
