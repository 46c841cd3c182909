#pragma once
// What assistive technology is told of the application's buttons, switches and check boxes that
// have no interface of their own: a button read with its name and, when it can be checked, its
// mark. Its press, and the toggle of a checkable one, is the button's click, so whatever the click
// does happens (a switch or chip that acts on its click changes the setting, not only its mark);
// behind a modal dialog, where a click does nothing, neither does.

#include <QAccessibleWidget>

class QAbstractButton;

class ButtonAccessible : public QAccessibleWidget
{
public:
    explicit ButtonAccessible(QAbstractButton* button);

    QString text(QAccessible::Text textKind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // Every button from now on that no other interface claims; calling again changes nothing.
    static void giveEveryButton();

private:
    QAbstractButton* button() const;
};
