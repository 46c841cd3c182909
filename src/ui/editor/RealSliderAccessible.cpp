/*
 * Tells Qt's accessibility layer how to read and move sliders over reals. Slider constructors name
 * their class through the static method; the factory then answers for objects of those classes,
 * and the interface it makes forwards reads and moves straight to its slider, holding no value of
 * its own.
 */
#include "RealSliderAccessible.h"

#include "RealValueSlider.h"

#include <QSet>
#include <QWidget>

namespace {

QSet<QString>& describedClasses()
{
    static QSet<QString> classes;
    return classes;
}

QAccessibleInterface* realSliderFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType() || !describedClasses().contains(className))
        return nullptr;
    // A cross-cast from QObject to an unrelated base, so it has to be dynamic; it gives null for a
    // named class that is not a RealValueSlider.
    auto* slider = dynamic_cast<RealValueSlider*>(object);
    return slider ? new RealSliderAccessible(static_cast<QWidget*>(object), *slider) : nullptr;
}

} // namespace

RealSliderAccessible::RealSliderAccessible(QWidget* widget, RealValueSlider& slider)
    : QAccessibleWidget(widget, QAccessible::Slider)
    , m_slider(slider)
{
}

QString RealSliderAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return m_slider.shownValueText();
    return QAccessibleWidget::text(t);
}

void* RealSliderAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The value interface is a second base at another address, so the pointer must be adjusted
    // before it becomes void*.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant RealSliderAccessible::currentValue() const
{
    return m_slider.realValue();
}

void RealSliderAccessible::setCurrentValue(const QVariant& value)
{
    bool number = false;
    const double requested = value.toDouble(&number);
    if (number && widget()->isEnabled())
        m_slider.moveToRealValue(requested);
}

QVariant RealSliderAccessible::maximumValue() const
{
    return m_slider.realMaximum();
}

QVariant RealSliderAccessible::minimumValue() const
{
    return m_slider.realMinimum();
}

QVariant RealSliderAccessible::minimumStepSize() const
{
    return m_slider.realStep();
}

void RealSliderAccessible::describeEveryWidgetOfClass(const char* className)
{
    // Slider constructors come through here again and again, but the static's initializer runs
    // once, so the factory is installed a single time.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&realSliderFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    describedClasses().insert(QLatin1String(className));
}
