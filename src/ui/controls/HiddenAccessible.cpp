/*
 * Two accessibility factories replace a widget's usual interface with one that has no role and
 * reports itself invisible and not focusable. One matches class names held in a shared set, the
 * other a dynamic property on the widget itself. Each static hide call installs its factory on
 * first use and then records the class or widget it was given.
 */
#include "HiddenAccessible.h"

#include <QSet>
#include <QWidget>

namespace {

constexpr char hiddenProperty[] = "tessalineHiddenFromAccessibility";

QSet<QString>& hiddenClasses()
{
    static QSet<QString> classes;
    return classes;
}

QAccessibleInterface* hiddenClassFactory(const QString& className, QObject* object)
{
    // Qt asks with the object's own class name and then with its base classes' names, so
    // subclasses of a listed class can match too.
    if (object && object->isWidgetType() && hiddenClasses().contains(className))
        return new HiddenAccessible(static_cast<QWidget*>(object));
    // Null makes Qt go on to the other factories and its built-in interfaces.
    return nullptr;
}

QAccessibleInterface* hiddenWidgetFactory(const QString&, QObject* object)
{
    if (object && object->isWidgetType() && object->property(hiddenProperty).toBool())
        return new HiddenAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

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

void HiddenAccessible::hideEveryWidgetOfClass(const char* className)
{
    // A static local is initialised once, so repeated calls add names without installing the
    // factory again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&hiddenClassFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    hiddenClasses().insert(QLatin1String(className));
}

void HiddenAccessible::hideWidget(QWidget* widget)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&hiddenWidgetFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    widget->setProperty(hiddenProperty, true);
}
