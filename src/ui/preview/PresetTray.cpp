/*
 * Builds one row of slot tiles and paints the rounded tray behind them. In the dark scheme the
 * tray also paints each visible tile's shadow, because a child widget cannot draw outside its own
 * rectangle while its parent's painting lies beneath it. Painting reads each tile's geometry,
 * press scale and corner radius afresh, so the shadow takes the tile's current shape.
 */
#include "PresetTray.h"

#include "PresetBarColors.h"
#include "PresetSlotButton.h"
#include "Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
// A blur of 8 with a drop of 2, built from rings that fade outward.
constexpr double shadowRadius = 8;
constexpr double shadowDrop = 2;
constexpr double shadowOpacity = 0.14;
constexpr int shadowRings = 8;
} // namespace

PresetTray::PresetTray(int slotCount, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("presetTray"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(spacing);
    for (int i = 0; i < slotCount; ++i) {
        auto* slot = new PresetSlotButton(i, this);
        // The equal stretch of 1 shares out the width.
        row->addWidget(slot, 1, Qt::AlignVCenter);
        m_slots.append(slot);
    }
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

void PresetTray::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tray;
    // Half a pixel inward keeps the 1-wide outline inside the widget.
    tray.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(tray, PresetBarColors::trayFill(m_colorScheme));
    painter.strokePath(tray, QPen(PresetBarColors::trayStroke(m_colorScheme), 1));

    if (m_colorScheme != ColorScheme::dark)
        return;
    // Each ring adds its share, so the shadow is darkest under the tile and gone at the blur's edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, static_cast<float>(shadowOpacity / shadowRings)));
    for (const PresetSlotButton* slot : std::as_const(m_slots)) {
        if (!slot->isVisible())
            continue;
        QRectF tile(slot->geometry());
        const QPointF centre = tile.center();
        // setSize keeps the top-left corner, so the centre taken before it is needed to shrink the
        // tile about its middle.
        tile.setSize(tile.size() * slot->pressScale());
        tile.moveCenter(centre + QPointF(0, shadowDrop));
        for (int ring = 0; ring < shadowRings; ++ring) {
            // Ring 0 gives -3.5 and ring 7 gives 3.5, so the rings straddle the tile's edge.
            const double grow = shadowRadius * (ring + 0.5) / shadowRings - shadowRadius / 2;
            const QRectF spread = tile.adjusted(-grow, -grow, grow, grow);
            const double radius = std::max(0.0, slot->slotRadius() + grow);
            painter.drawRoundedRect(spread, radius, radius);
        }
    }
}
