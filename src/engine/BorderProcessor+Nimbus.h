#pragma once
// The nimbus background of the aspect canvas: a blurred, tone-graded enlargement of the photo, tinted
// with the photo's own colours, with a soft glow and shadow around the framed photo.

#include "EngineImage.h"
#include "SettingEnums.h"

#include <QColor>
#include <QPoint>
#include <QSize>

namespace BorderStages {

// The strength of the look, 0...0.4, from the intensity in percent.
double nimbusStrength(double intensityPercent);

// The glow around the framed photo: the fill colour lightened toward white, more so for the airy tone.
QColor nimbusEdgeGlowColor(const QColor& fillColor, NimbusTone tone);

struct NimbusLook
{
    NimbusTone tone = NimbusTone::cinematic;
    double intensityPercent = 42;
    double focusPercent = 50;
};

// The canvas of `canvasSize` with the nimbus drawn from `photo` and `bordered` placed at `at` over
// its glow and shadow. Both pictures must allow being read more than once. When the backdrop cannot
// be made the canvas is filled with `fillColor` instead; glow and shadow still follow.
EngineImage drawNimbusCanvas(const EngineImage& bordered, const EngineImage& photo, const QSize& canvasSize,
    const QPoint& at, const NimbusLook& look, const QColor& fillColor);

} // namespace BorderStages
