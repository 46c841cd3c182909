#pragma once
// The small on/off switch of the header and footer bars and of the sheets. It shows no label of its
// own: the short caption beside it names it for the eye, its accessible name for a screen reader.

#include "ColorScheme.h"

#include <QAbstractButton>

class BarSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BarSwitch(QWidget* parent = nullptr);

    // Shows a setting's value without reporting it as the user's click.
    void showValue(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorScheme m_colorScheme = ColorScheme::light;
};
