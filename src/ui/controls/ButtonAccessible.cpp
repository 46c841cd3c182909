/*
 * Gives buttons an accessibility interface through a factory that giveEveryButton() installs with
 * Qt. Qt calls the factory with a class name and an object, and a match yields a ButtonAccessible
 * whose role is fixed at construction. Name, state and actions are read from the live button at
 * each query, so nothing has to be kept in step with it. Press and toggle both end in click().
 */
#include "ButtonAccessible.h"

#include "ModalWindowBlock.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

QAccessible::Role roleOf(const QAbstractButton* button)
{
    if (qobject_cast<const QCheckBox*>(button))
        return QAccessible::CheckBox;
    if (qobject_cast<const QRadioButton*>(button))
        return QAccessible::RadioButton;
    return QAccessible::Button;
}

// Returning null declines the class and lets the search go on. The cast to QPushButton relies on
// the class name being one from the object's own inheritance chain.
QAccessibleInterface* buttonFactory(const QString& className, QObject* object)
{
    // Asked from the widget's own class upwards: a class with an interface of its own has had it
    // by the time the question reaches the button classes. A push button with a menu and a tool
    // button keep Qt's, which open their menus.
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button)
        return nullptr;
    const bool plainPushButton
        = className == QLatin1String("QPushButton") && !static_cast<QPushButton*>(button)->menu();
    if (className == QLatin1String("QAbstractButton") || className == QLatin1String("QCheckBox")
        || className == QLatin1String("QRadioButton") || plainPushButton)
        return new ButtonAccessible(button);
    return nullptr;
}

// "&Save && Close" becomes "Save & Close": after each removal the search skips one character,
// which keeps the second ampersand of a pair.
QString withoutMnemonic(QString text)
{
    // "&&" is a literal ampersand, a single "&" marks the mnemonic.
    for (qsizetype at = text.indexOf(QLatin1Char('&')); at >= 0 && at < text.size();
         at = text.indexOf(QLatin1Char('&'), at + 1))
        text.remove(at, 1);
    return text;
}

} // namespace

ButtonAccessible::ButtonAccessible(QAbstractButton* button)
    : QAccessibleWidget(button, roleOf(button))
{
}

QAbstractButton* ButtonAccessible::button() const
{
    // The cast holds because the constructor accepts nothing but a QAbstractButton.
    return static_cast<QAbstractButton*>(widget());
}

QString ButtonAccessible::text(QAccessible::Text textKind) const
{
    QString text = QAccessibleWidget::text(textKind);
    // An accessible name set on the widget wins; the caption is used when the inherited name is
    // empty.
    if (textKind == QAccessible::Name && text.isEmpty())
        text = withoutMnemonic(button()->text());
    return text;
}

QAccessible::State ButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton* shown = button();
    state.pressed = shown->isDown();
    if (shown->isCheckable()) {
        state.checkable = true;
        state.checked = shown->isChecked();
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(shown); box && box->isTristate())
        state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
    if (const auto* push = qobject_cast<const QPushButton*>(shown); push && push->isDefault())
        state.defaultButton = true;
    return state;
}

QStringList ButtonAccessible::actionNames() const
{
    QStringList names;
    // A disabled button offers neither press nor toggle, in line with doAction(), which refuses
    // them.
    if (button()->isEnabled()) {
        names << pressAction();
        if (button()->isCheckable())
            names << toggleAction();
    }
    return names << QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString& actionName)
{
    QAbstractButton* target = button();
    // This check precedes both branches, so inherited actions such as taking the focus are refused
    // too.
    if (!target->isEnabled() || ModalWindowBlock::isOutOfReach(target))
        return;
    if (actionName == pressAction() || actionName == toggleAction())
        target->click();
    else
        QAccessibleWidget::doAction(actionName);
}

void ButtonAccessible::giveEveryButton()
{
    // The initialiser of a static local runs once, on the first call, so the factory is registered
    // a single time.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&buttonFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
}
