/*
 * Turns a stored look into a small filled shape. The drawing sits in static functions that take
 * the painter, area and scheme, so other widgets can use it without creating this one; the widget
 * itself just keeps a look and a scheme and passes them to paint(). Looks with two frames go to
 * DiagonalSplitIcon, the others are filled and outlined here.
 */
#include "PresetIconView.h"

#include "BeveledRectShape.h"
#include "DiagonalSplitIcon.h"
#include "Theme.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr double outlineWidth = 0.5;
}

PresetIconView::PresetIconView(QWidget* parent)
    : QWidget(parent)
{
    // The swatch lies over its parent, which would otherwise lose the clicks made on it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

void PresetIconView::setPreset(const PresetData& preset)
{
    if (preset == m_preset)
        return;
    m_preset = preset;
    update();
}

QColor PresetIconView::frameColor(qint64 red, qint64 green, qint64 blue)
{
    // Clamped while still 64 bits wide: narrowing first would turn 4294967296 into 0 instead of
    // 255.
    const auto component = [](qint64 value) { return int(std::clamp<qint64>(value, 0, 255)); };
    return QColor(component(red), component(green), component(blue));
}

QPainterPath PresetIconView::roundedRectPath(const QRectF& area, double radius)
{
    // In an 18 by 12 area the rounded radius of 13 becomes 6, which gives half-circle ends, while
    // the plain radius of 4 stays.
    const double r = std::clamp(radius, 0.0, 0.5 * std::min(area.width(), area.height()));
    QPainterPath path;
    path.addRoundedRect(area, r, r);
    return path;
}

QColor PresetIconView::outlineColor(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.08f), QColor::fromRgbF(1, 1, 1, 0.10f)}.in(scheme);
}

void PresetIconView::strokeOutline(QPainter& painter, const QPainterPath& outline, ColorScheme scheme)
{
    // Saved and restored so the caller's painter keeps its own antialiasing setting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(outline, QPen(outlineColor(scheme), outlineWidth));
    painter.restore();
}

void PresetIconView::paint(
    QPainter& painter, const QRectF& area, const PresetData& preset, ColorScheme scheme)
{
    const double radius = preset.roundedCornersEnabled ? roundedRadius : plainRadius;
    const QColor first = frameColor(preset.primaryRed, preset.primaryGreen, preset.primaryBlue);
    if (preset.doubleBorderEnabled) {
        const QColor second = frameColor(preset.secondaryRed, preset.secondaryGreen, preset.secondaryBlue);
        DiagonalSplitIcon {first, second, radius, preset.beveledCornersEnabled, bevelCut}.paint(
            painter, area, scheme);
        return;
    }
    // A stored look that carries both corner flags shows its bevel.
    const QPainterPath shape = preset.beveledCornersEnabled ? BeveledRectShape {bevelCut}.path(area)
                                                            : roundedRectPath(area, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, first);
    painter.restore();
    strokeOutline(painter, shape, scheme);
}

void PresetIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_preset, m_colorScheme);
}
