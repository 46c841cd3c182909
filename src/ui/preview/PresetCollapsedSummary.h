#pragma once
// The preset bar's header line while the bar is collapsed: a mini plate with the swatch of the slot
// in view (the active slot, else the modified one, else the first) and its number, then one small
// capsule per slot, wide for the active slot and red for the modified one.

#include "ColorScheme.h"
#include "PresetData.h"
#include "SelfDrawnText.h"

#include <QList>
#include <QWidget>

#include <optional>

class PresetIconView;

class PresetCollapsedSummary : public QWidget, public SelfDrawnText
{
    Q_OBJECT
public:
    static constexpr int lineHeight = 18;
    // The gap to the bar's title before it.
    static constexpr int leadingInset = 10;
    static constexpr QSizeF platePadSize {24, 16};
    static constexpr QSizeF miniIconSize {18, 12};
    static constexpr double indicatorHeight = 4;
    static constexpr double activeIndicatorWidth = 10;
    static constexpr double indicatorWidth = 4;

    explicit PresetCollapsedSummary(QWidget* parent = nullptr);

    void setState(
        const QList<PresetData>& presets, std::optional<int> activeIndex, std::optional<int> modifiedIndex);

    // The slot the line shows: the active one, else the modified one, else the first.
    static int visiblePresetIndex(std::optional<int> activeIndex, std::optional<int> modifiedIndex);
    int shownIndex() const { return m_shownIndex; }
    // Where each slot's capsule lies, in the widget's coordinates.
    QRectF indicatorRect(int index) const;
    QRectF plateRect() const;
    QColor indicatorColor(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QString drawnText() const override;
    QFont drawnFont() const override;
    QRectF drawnTextArea() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double numberWidth() const;

    PresetIconView* m_icon;
    int m_slotCount = 8;
    int m_shownIndex = 0;
    bool m_roundedPlate = false;
    std::optional<int> m_activeIndex;
    std::optional<int> m_modifiedIndex;
    ColorScheme m_colorScheme = ColorScheme::light;
};
