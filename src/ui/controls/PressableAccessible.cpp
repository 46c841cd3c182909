/*
 * Presents chosen widget classes to assistive technology as buttons. Registration stores a method
 * name under the class name in one shared table and installs a single factory; when Qt asks for an
 * interface, the factory looks the class up and hands the stored method to a new
 * PressableAccessible. A press then invokes that method by name through the meta-object system.
 */
#include "PressableAccessible.h"

#include "ModalWindowBlock.h"

#include <QAbstractButton>
#include <QHash>
#include <QWidget>

namespace {

QHash<QString, QByteArray>& pressMethodsByClass()
{
    static QHash<QString, QByteArray> methods;
    return methods;
}

QAccessibleInterface* pressableClassFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Qt asks with the object's own class name first and then with those of its bases, so
    // subclasses of a registered class are matched too. Null passes the question on.
    const auto method = pressMethodsByClass().constFind(className);
    if (method == pressMethodsByClass().cend())
        return nullptr;
    return new PressableAccessible(static_cast<QWidget*>(object), *method);
}

} // namespace

PressableAccessible::PressableAccessible(QWidget* widget, QByteArray pressMethod)
    : QAccessibleWidget(widget, QAccessible::Button)
    , m_pressMethod(std::move(pressMethod))
{
}

QAccessible::State PressableAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget());
        button && button->isCheckable()) {
        state.checkable = true;
        state.checked = button->isChecked();
    }
    return state;
}

QStringList PressableAccessible::actionNames() const
{
    return {pressAction()};
}

void PressableAccessible::doAction(const QString& actionName)
{
    // Where no click reaches (hidden, or behind a modal dialog), the press does nothing either.
    if (actionName == pressAction() && !ModalWindowBlock::isOutOfReach(widget()))
        QMetaObject::invokeMethod(widget(), m_pressMethod.constData());
}

void PressableAccessible::pressEveryWidgetOfClass(const QMetaObject& widgetClass, const char* pressMethod)
{
    // The initialiser of a local static runs once, so the factory is installed once however many
    // classes are registered.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&pressableClassFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    const QString className = QLatin1String(widgetClass.className());
    if (!pressMethodsByClass().contains(className))
        pressMethodsByClass().insert(className, QByteArray(pressMethod));
}
