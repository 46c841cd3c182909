#pragma once
// The rounded card the options rows lie on: a faint fill with a hairline outline, in the panel's
// appearance. The corners row and the shadow card share it, and the divider inside the row takes its
// colour from it.

#include "ColorScheme.h"

#include <QColor>
#include <QWidget>

class OptionsCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr double cornerRadius = 12;

    explicit OptionsCard(QWidget* parent = nullptr);

    ColorScheme colorScheme() const { return m_colorScheme; }

    static QColor fill(ColorScheme scheme);
    static QColor outline(ColorScheme scheme);
    // The thin upright line between the corner controls and the compact row.
    static QColor divider(ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorScheme m_colorScheme = ColorScheme::light;
};
