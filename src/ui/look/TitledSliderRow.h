#pragma once
// A slider under a line that names it and shows its value: the title at the leading edge, the value
// text at the trailing one. The slider is continuous over its range and never writes a value
// outside it.

#include <QWidget>

class CornerPercentSlider;
class QLabel;

class TitledSliderRow : public QWidget
{
    Q_OBJECT
public:
    TitledSliderRow(double minValue, double maxValue, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setValueText(const QString& text);
    // The slider's tooltip.
    void setHelp(const QString& help);
    // Shows a value set from elsewhere without writing it back.
    void setValue(double value);
    void setColors(const QColor& title, const QColor& value);

    CornerPercentSlider* slider() const { return m_slider; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* valueLabel() const { return m_value; }

Q_SIGNALS:
    // On every movement by the user.
    void valueEdited(double value);

private:
    QLabel* m_title;
    QLabel* m_value;
    CornerPercentSlider* m_slider;
};
