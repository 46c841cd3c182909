#pragma once
// The rounded tray of the preset bar: the eight slot tiles in one row, sharing its width equally.
// In the dark appearance it draws the soft shadow under each tile.

#include "ColorScheme.h"

#include <QList>
#include <QWidget>

class PresetSlotButton;

class PresetTray : public QWidget
{
    Q_OBJECT
public:
    static constexpr int inset = 8;
    static constexpr int spacing = 6;
    static constexpr double cornerRadius = 14;

    PresetTray(int slotCount, QWidget* parent = nullptr);

    const QList<PresetSlotButton*>& slots() const { return m_slots; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<PresetSlotButton*> m_slots;
    ColorScheme m_colorScheme = ColorScheme::light;
};
