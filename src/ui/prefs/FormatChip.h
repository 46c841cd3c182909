#pragma once
// One chip of the output format row: its title on one line, shrunk to no less than 85 % when the
// chip is narrow; the chosen chip is tinted with the accent, the others are inset tiles.

#include "ColorScheme.h"
#include "PaddedTextButton.h"

class FormatChip : public PaddedTextButton
{
    Q_OBJECT
public:
    explicit FormatChip(QWidget* parent = nullptr);

    // The owner's value; shown, not reported.
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }

    QFont drawnFont() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Chosen only by its owner, after the setting changed.
    void nextCheckState() override { }

private:
    ColorScheme m_colorScheme = ColorScheme::light;
};
