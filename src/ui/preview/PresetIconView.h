#pragma once
// The swatch of a stored look: the first frame's colour, split diagonally with the second frame's
// colour when the look has two frames, in the look's corner shape (rounded, beveled or plain). It
// fills whatever area it is given; widths, shadow and the rest of the look are not drawn.

#include "ColorScheme.h"
#include "PresetData.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

class QPainter;

class PresetIconView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double roundedRadius = 13;
    static constexpr double plainRadius = 4;
    static constexpr double bevelCut = 10;

    explicit PresetIconView(QWidget* parent = nullptr);

    const PresetData& preset() const { return m_preset; }
    void setPreset(const PresetData& preset);

    // Draws the swatch of `preset` into `area`; the slot tiles draw it this way inside their plate.
    static void paint(QPainter& painter, const QRectF& area, const PresetData& preset, ColorScheme scheme);
    // A stored triple as the colour it stands for, each component held to 0...255.
    static QColor frameColor(qint64 red, qint64 green, qint64 blue);
    // A rounded rectangle whose radius is held to half the area's shorter side, as a capsule is.
    static QPainterPath roundedRectPath(const QRectF& area, double radius);
    // The thin outline every variant carries, so a white swatch still shows on a light plate.
    static QColor outlineColor(ColorScheme scheme);
    static void strokeOutline(QPainter& painter, const QPainterPath& outline, ColorScheme scheme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PresetData m_preset;
    ColorScheme m_colorScheme = ColorScheme::light;
};
