#pragma once
// The choice between a frame width in pixels and one in percent: two segments side by side, the
// chosen one raised. Each segment is a button of its own, so a screen reader can name and press it.

#include "ColorScheme.h"
#include "SettingEnums.h"

#include <QWidget>

class QAbstractButton;

class WidthUnitSwitch : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 110;
    static constexpr int height = 20;

    explicit WidthUnitSwitch(QWidget* parent = nullptr);

    WidthUnit unit() const { return m_unit; }
    // The owner's value; shown, not reported.
    void setUnit(WidthUnit unit);
    QAbstractButton* segment(WidthUnit unit) const;

Q_SIGNALS:
    // The user chose the other unit.
    void unitChosen(WidthUnit unit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose(WidthUnit unit);

    WidthUnit m_unit = WidthUnit::pixel;
    ColorScheme m_colorScheme = ColorScheme::light;
    QAbstractButton* m_pixel;
    QAbstractButton* m_percent;
};
