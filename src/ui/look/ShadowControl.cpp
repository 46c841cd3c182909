/*
 * Lays out a title over a slider and a field, and joins both editors to one pair of callbacks. An
 * edit in either goes straight to write and does not touch the other editor here; that one catches
 * up when the owner calls showValue.
 */
#include "ShadowControl.h"

#include "ArrowStepNumberField.h"
#include "ContinuousSlider.h"
#include "LogSmallPercentSlider.h"
#include "PanelFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Both callbacks must be set: read is called twice before the constructor ends, for the field's
// first value and in showValue, and an empty std::function throws when called.
ShadowControl::ShadowControl(const QString& title, const QString& tooltip, Value value,
    NumberFormatter formatter, double step, bool useLogSlider, Range sliderRange, int fieldWidth,
    QWidget* parent)
    : QWidget(parent)
    , m_value(std::move(value))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(panelFont(TypeRole::caption));
    column->addWidget(m_title);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    if (useLogSlider)
        m_slider = new LogSmallPercentSlider(sliderRange.lower, sliderRange.upper, this);
    else
        m_slider = new ContinuousSlider(sliderRange.lower, sliderRange.upper, this);
    // The slider takes what the field leaves; it may shrink well below its natural width.
    m_slider->setMinimumWidth(24);
    m_field = new ArrowStepNumberField(
        m_value.read(), std::move(formatter), step, false, QStringLiteral("%"), this);
    m_field->setFixedWidth(fieldWidth);
    m_field->setFont(panelFont(TypeRole::body));
    // With stretch 1 against 0 the slider absorbs all spare width, while the field stays at its
    // fixed width.
    line->addWidget(m_slider, 1);
    line->addWidget(m_field, 0);
    column->addLayout(line);

    connect(m_slider, &MappedSlider::valueEdited, this, [this](double v) { m_value.write(v); });
    connect(m_field, &ArrowStepNumberField::valueEdited, this, [this](double v) { m_value.write(v); });

    setTexts(title, tooltip);
    showValue();
}

// Reads once and hands the same number to both editors, so they cannot show two different states
// of the setting.
void ShadowControl::showValue()
{
    const double value = m_value.read();
    m_slider->setValue(value);
    m_field->setValue(value);
}

void ShadowControl::setTexts(const QString& title, const QString& tooltip)
{
    m_title->setText(title);
    m_slider->setToolTip(tooltip);
    m_slider->setAccessibleLabel(title);
    m_field->setToolTip(tooltip);
    m_field->setAccessibleName(title);
}
