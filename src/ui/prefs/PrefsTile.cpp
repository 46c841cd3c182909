/*
 * Paints a rounded, outlined box whose look depends only on its kind and the colour scheme. The
 * look lives in static functions, so other widgets can paint the same box without being a tile; a
 * tile itself only remembers its kind and the scheme of the last theme, and repaints when the
 * theme changes.
 */
#include "PrefsTile.h"

#include "PanelColors.h"
#include "Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

PrefsTile::PrefsTile(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

double PrefsTile::cornerRadius(Kind kind)
{
    switch (kind) {
    case Kind::card:
        return 14;
    case Kind::section:
        return 12;
    case Kind::inset:
        return 10;
    }
    // Reached only by a value outside the enum, since the switch names each kind.
    return 10;
}

QColor PrefsTile::fill(Kind kind, ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    switch (kind) {
    case Kind::card:
        return dark ? QColor::fromRgbF(0.15f, 0.16f, 0.18f, 0.98f)
                    : QColor::fromRgbF(0.98f, 0.985f, 0.992f, 0.99f);
    case Kind::section:
        return PanelColors::cardFill(scheme);
    case Kind::inset:
        // In the dark a faint white veil lightens what lies beneath; in the light a nearly opaque
        // grey covers it.
        return dark ? QColor::fromRgbF(1, 1, 1, 0.06f) : QColor::fromRgbF(0.92f, 0.93f, 0.948f, 0.9f);
    }
    return {};
}

QColor PrefsTile::outline(ColorScheme scheme)
{
    return PanelColors::hairline.in(scheme);
}

void PrefsTile::paintTile(QPainter& painter, const QRectF& area, Kind kind, ColorScheme scheme)
{
    // Half a pixel in, a one-pixel pen fills whole pixels: for an area from 0 to 100 the line's
    // centre runs at 0.5 and 99.5, so it covers 0 to 1 and 99 to 100.
    const QRectF shape = area.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = cornerRadius(kind);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline(scheme), 1));
    painter.setBrush(fill(kind, scheme));
    painter.drawRoundedRect(shape, radius, radius);
    painter.restore();
}

void PrefsTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTile(painter, QRectF(rect()), m_kind, m_colorScheme);
}

void PrefsTile::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
