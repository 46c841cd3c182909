/*
 * Lays out one line from left to right, each rectangle starting from the right edge of the one
 * before it: plate, number, then capsules. setState() stores the marks and hands the shown look to
 * a child widget, which it centres on the plate; paintEvent() draws the plate beneath that child
 * and everything after it. Painting, sizeHint() and the public rectangles share the same geometry
 * functions, so a changed gap or width reaches them together.
 */
#include "PresetCollapsedSummary.h"

#include "CompactDropdownColors.h"
#include "PanelFonts.h"
#include "PresetBarColors.h"
#include "PresetIconView.h"
#include "Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
constexpr double plateToNumber = 5;
constexpr double numberToIndicators = 8;
constexpr double indicatorSpacing = 4;
constexpr double numberPixels = 10;
} // namespace

PresetCollapsedSummary::PresetCollapsedSummary(QWidget* parent)
    : QWidget(parent)
    , m_icon(new PresetIconView(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_icon->resize(miniIconSize.toSize());
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

int PresetCollapsedSummary::visiblePresetIndex(
    std::optional<int> activeIndex, std::optional<int> modifiedIndex)
{
    // The test is for a value, not for non-zero: active 0 with modified 3 gives 0, and no active
    // slot with modified 3 gives 3.
    return activeIndex.value_or(modifiedIndex.value_or(0));
}

void PresetCollapsedSummary::setState(
    const QList<PresetData>& presets, std::optional<int> activeIndex, std::optional<int> modifiedIndex)
{
    m_slotCount = int(presets.size());
    m_activeIndex = activeIndex;
    m_modifiedIndex = modifiedIndex;
    m_shownIndex = visiblePresetIndex(activeIndex, modifiedIndex);
    // An index outside the list, as with an empty list, shows a default look instead of reading
    // past the end.
    const PresetData shown
        = m_shownIndex >= 0 && m_shownIndex < presets.size() ? presets.at(m_shownIndex) : PresetData {};
    m_roundedPlate = shown.roundedCornersEnabled;
    m_icon->setPreset(shown);
    // The plate spans x 10 to 34 and y 1 to 17, so its centre is (22, 9) and the 18 by 12 swatch
    // lands at (13, 3).
    QRectF icon(QPointF(), miniIconSize);
    icon.moveCenter(plateRect().center());
    m_icon->move(icon.topLeft().toPoint());
    // The active slot's capsule is wider, so the line's width follows the markers.
    updateGeometry();
    update();
}

QFont PresetCollapsedSummary::drawnFont() const
{
    return panelFont(numberPixels, QFont::DemiBold);
}

QString PresetCollapsedSummary::drawnText() const
{
    return QString::number(m_shownIndex + 1);
}

double PresetCollapsedSummary::numberWidth() const
{
    // Rounded up so the number is not clipped and the capsules after it start on a whole pixel.
    return std::ceil(QFontMetricsF(drawnFont()).horizontalAdvance(drawnText()));
}

QRectF PresetCollapsedSummary::plateRect() const
{
    return {double(leadingInset), (lineHeight - platePadSize.height()) / 2, platePadSize.width(),
        platePadSize.height()};
}

QRectF PresetCollapsedSummary::drawnTextArea() const
{
    return {plateRect().right() + plateToNumber, 0, numberWidth(), double(lineHeight)};
}

QRectF PresetCollapsedSummary::indicatorRect(int index) const
{
    // The capsules before this one are added up because one of them may be the wide one: with slot
    // 0 active, slot 2 starts 10 + 4 + 4 + 4 = 22 pixels after slot 0.
    double x = drawnTextArea().right() + numberToIndicators;
    for (int i = 0; i < index; ++i)
        x += (m_activeIndex == i ? activeIndicatorWidth : indicatorWidth) + indicatorSpacing;
    const double width = m_activeIndex == index ? activeIndicatorWidth : indicatorWidth;
    return {x, (lineHeight - indicatorHeight) / 2, width, indicatorHeight};
}

QColor PresetCollapsedSummary::indicatorColor(int index) const
{
    return PresetBarColors::slotIndicatorFill(index, m_activeIndex, m_modifiedIndex, m_colorScheme);
}

QSize PresetCollapsedSummary::sizeHint() const
{
    // Without slots the line ends at the number, leaving no room for a capsule that is not
    // painted.
    const double right = m_slotCount > 0 ? indicatorRect(m_slotCount - 1).right() : drawnTextArea().right();
    return {int(std::ceil(right)), lineHeight};
}

void PresetCollapsedSummary::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double plateRadius = m_roundedPlate ? 8 : 5;
    QPainterPath plate;
    // Half the one-pixel pen is taken off each side, so the stroke stays inside the plate's
    // rectangle.
    plate.addRoundedRect(plateRect().adjusted(0.5, 0.5, -0.5, -0.5), plateRadius, plateRadius);
    painter.fillPath(plate, PresetBarColors::trayFill(m_colorScheme));
    painter.strokePath(plate, QPen(PresetBarColors::trayStroke(m_colorScheme), 1));

    painter.setFont(drawnFont());
    painter.setPen(CompactDropdownColors::dimmedText(m_colorScheme));
    painter.drawText(drawnTextArea(), Qt::AlignCenter, drawnText());

    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_slotCount; ++i) {
        painter.setBrush(indicatorColor(i));
        const QRectF capsule = indicatorRect(i);
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    }
}
