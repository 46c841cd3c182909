#pragma once
// How well an edge shows on screen, read from the rendered pixels: the strongest contrast that the
// pixels along a shape's outline reach against what lies around the shape. For the tests of the
// panels, which link their colours.

#include "PanelColors.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace EdgeContrast {

// The strongest contrast against `around` of the pixels of `image` on the outline of `shape` (its
// rectangle, or the circle inside it when `round`), a pixel either side of the outline included;
// `around` may also be read from `image` at a point.
inline double along(const QImage& image, const QRectF& shape, bool round, const QColor& around)
{
    double strongest = 1;
    const auto look = [&](double x, double y) {
        const QPoint at(int(std::floor(x)), int(std::floor(y)));
        if (image.rect().contains(at))
            strongest = std::max(strongest, PanelColors::contrastRatio(image.pixelColor(at), around));
    };
    for (const double offset : {-1.0, 0.0, 1.0}) {
        if (round) {
            const QPointF centre = shape.center();
            const double radius = shape.width() / 2 + offset;
            for (int step = 0; step < 720; ++step) {
                const double angle = step * std::numbers::pi / 360;
                look(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
            }
            continue;
        }
        const QRectF edge = shape.adjusted(-offset, -offset, offset, offset);
        for (double x = edge.left(); x <= edge.right(); x += 0.5) {
            look(x, edge.top());
            look(x, edge.bottom() - 0.5);
        }
        for (double y = edge.top(); y <= edge.bottom(); y += 0.5) {
            look(edge.left(), y);
            look(edge.right() - 0.5, y);
        }
    }
    return strongest;
}

inline double along(const QImage& image, const QRectF& shape, bool round, QPoint aroundAt)
{
    return along(image, shape, round, image.pixelColor(aroundAt));
}

} // namespace EdgeContrast
