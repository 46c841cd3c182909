/*
 * Draws a chevron from one flag and keeps the button's tooltip and accessible name in step with
 * it. The theme and language callbacks set up in the constructor refresh the colours and the
 * texts, while setCollapsed() refreshes both the picture and the texts. A click changes nothing in
 * here: the flag moves only through setCollapsed(), so whoever handles the click has to call it.
 */
#include "PresetCollapseButton.h"

#include "CompactDropdownColors.h"
#include "L10n.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// The chevron of a 10-pixel semibold glyph: 8 wide, 4.5 high, drawn with round ends.
constexpr double chevronWidth = 8;
constexpr double chevronHeight = 4.5;
constexpr double chevronLine = 1.6;
} // namespace

PresetCollapseButton::PresetCollapseButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("presetCollapseButton"));
    setFixedSize(width, height);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
    retranslateWith(this, [this] { retranslate(); });
}

void PresetCollapseButton::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    retranslate();
    update();
}

void PresetCollapseButton::retranslate()
{
    // The text names what a click will do, not the present state, so a collapsed bar gets the
    // expand text.
    const QString name = L10n::t(m_collapsed ? L10nKey::presetsExpandA11y : L10nKey::presetsCollapseA11y);
    setAccessibleName(name);
    setToolTip(name);
}

void PresetCollapseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor color = CompactDropdownColors::dimmedText(m_colorScheme);
    if (isDown())
        color.setAlphaF(color.alphaF() * 0.6f);
    const QPointF centre = QRectF(rect()).center();
    // Down: the point below the two ends; up: above them.
    const double tip = m_collapsed ? chevronHeight / 2 : -chevronHeight / 2;
    QPainterPath chevron;
    // While open, tip is -2.25: the ends lie 2.25 below the centre and the point 2.25 above it,
    // since y grows downwards.
    chevron.moveTo(centre.x() - chevronWidth / 2, centre.y() - tip);
    chevron.lineTo(centre.x(), centre.y() + tip);
    chevron.lineTo(centre.x() + chevronWidth / 2, centre.y() - tip);
    QPen pen(color, chevronLine, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(chevron, pen);
}
