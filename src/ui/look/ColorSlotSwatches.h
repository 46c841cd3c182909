#pragma once
// The five colour slots of one frame, side by side in its row. A tap applies a slot's colour to the
// frame, a long press stores the frame's colour into the slot, and every change of the frame colour
// is reported to the store, which decides when an active slot has become modified.

#include "ColorScheme.h"

#include <QColor>
#include <QWidget>

#include <array>

class ColorSlotButton;
class ColorSlotStore;

class ColorSlotSwatches : public QWidget
{
    Q_OBJECT
public:
    static constexpr int slotCount = 5;

    ColorSlotSwatches(
        ColorSlotStore& store, int frameIndex, const QColor& currentColor, QWidget* parent = nullptr);

    int frameIndex() const { return m_frameIndex; }
    QColor currentColor() const { return m_currentColor; }
    // The frame's colour as it now is. A change that alters its 8-bit hex text is reported to the
    // store; a finer one is not.
    void setCurrentColor(const QColor& color);
    // The frame's name as its row shows it; a screen reader hears it in each slot's name, so the
    // two frames' slots are told apart.
    void setFrameName(const QString& name);

    ColorSlotButton* button(int index) const { return m_buttons.at(std::size_t(index)); }

    // The slot's number for a person (1 to 5), how the slots are used, and the slot's colour, on
    // three lines.
    static QString tooltip(int index, const QColor& color);

Q_SIGNALS:
    // A tapped slot's colour, for the frame to take.
    void picked(const QColor& color);

private:
    void showSlots();
    void tap(int index);
    void storeInto(int index);

    ColorSlotStore& m_store;
    const int m_frameIndex;
    QColor m_currentColor;
    QString m_reportedHex;
    QString m_frameName;
    std::array<ColorSlotButton*, slotCount> m_buttons {};
};
