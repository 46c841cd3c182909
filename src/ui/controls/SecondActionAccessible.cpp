/*
 * Gives the widgets of registered classes an accessibility interface that lists a second action
 * beside the press. A class name enters a shared set through giveEveryWidgetOfClass; when Qt needs
 * an interface it asks the factory installed there, which answers for widgets that are in the set
 * and are SecondActionButtons. What the interface reports is asked of the widget at each call, so
 * it follows the widget's present state.
 */
#include "SecondActionAccessible.h"

#include "L10n.h"
#include "ModalWindowBlock.h"
#include "SecondActionButton.h"

#include <QAbstractButton>
#include <QSet>

namespace {

QSet<QString>& classNames()
{
    static QSet<QString> names;
    return names;
}

QAccessibleInterface* secondActionClassFactory(const QString& className, QObject* object)
{
    // Null leaves the object to Qt's other factories. The isWidgetType test is what makes the
    // static_cast below valid.
    if (!object || !object->isWidgetType() || !classNames().contains(className))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // QWidget and SecondActionButton are unrelated bases, so only a dynamic_cast can cross from
    // one to the other.
    if (!dynamic_cast<SecondActionButton*>(widget))
        return nullptr;
    return new SecondActionAccessible(widget);
}

} // namespace

const QString& SecondActionAccessible::secondAction()
{
    static const QString name = QStringLiteral("secondAction");
    return name;
}

SecondActionAccessible::SecondActionAccessible(QWidget* widget)
    : QAccessibleWidget(widget, QAccessible::Button)
{
}

SecondActionButton* SecondActionAccessible::button() const
{
    // Null when the widget is gone, which is why the callers test the result.
    return dynamic_cast<SecondActionButton*>(widget());
}

QStringList SecondActionAccessible::actionNames() const
{
    const SecondActionButton* target = button();
    if (target && target->hasSecondAction())
        return {pressAction(), secondAction()};
    return {pressAction()};
}

void SecondActionAccessible::doAction(const QString& actionName)
{
    // Where neither the click nor the long press reaches (hidden, or behind a modal dialog), both
    // actions do nothing either.
    if (ModalWindowBlock::isOutOfReach(widget()))
        return;
    if (actionName == pressAction()) {
        // click() does nothing on a disabled button.
        if (auto* pressable = qobject_cast<QAbstractButton*>(widget()))
            pressable->click();
        return;
    }
    SecondActionButton* target = button();
    if (actionName == secondAction() && target && target->hasSecondAction())
        target->runSecondAction();
}

QString SecondActionAccessible::localizedActionName(const QString& actionName) const
{
    const SecondActionButton* target = button();
    if (actionName == secondAction() && target)
        return L10n::t(target->secondActionNameKey());
    return QAccessibleWidget::localizedActionName(actionName);
}

QString SecondActionAccessible::localizedActionDescription(const QString& actionName) const
{
    if (actionName == secondAction())
        return localizedActionName(actionName);
    return QAccessibleWidget::localizedActionDescription(actionName);
}

QStringList SecondActionAccessible::keyBindingsForAction(const QString& actionName) const
{
    // One binding is reported, though Shift with Return or Enter runs the action too.
    if (actionName == secondAction())
        return {QKeySequence(Qt::ShiftModifier | Qt::Key_Space).toString(QKeySequence::NativeText)};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

void SecondActionAccessible::giveEveryWidgetOfClass(const char* className)
{
    // The static's initializer installs the factory on the first call; later calls only add a
    // name, and the set absorbs a repeated one.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&secondActionClassFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    classNames().insert(QLatin1String(className));
}
