#pragma once
// The measures of a framed photo that the corner and shadow stages share: ring widths, the photo's
// place, the corner radius and bevel cut, and the outer edge of the inner ring.

#include "ResolvedLayer.h"

#include <QList>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace BorderStages {

// How much a 45-degree cut grows across a band of this width when the diagonal edges stay parallel.
inline double bevelGrowth(int bandWidth)
{
    return (2.0 - std::sqrt(2.0)) * bandWidth;
}

// A bordered image of `width` x `height` around its photo, in its own pixels (top-left origin).
struct RingFrame
{
    int width = 0;
    int height = 0;
    int layerCount = 0;
    int ring0 = 0; // width of the innermost ring
    int ring1 = 0; // width of the second ring, 0 with one ring
    int total = 0; // all rings together
    int photoWidth = 0;
    int photoHeight = 0;

    static RingFrame of(int width, int height, const QList<ResolvedLayer>& layers)
    {
        RingFrame frame;
        frame.width = width;
        frame.height = height;
        frame.layerCount = int(layers.size());
        for (const ResolvedLayer& layer : layers)
            frame.total += layer.widthInPixels;
        frame.ring0 = layers.isEmpty() ? 0 : layers[0].widthInPixels;
        frame.ring1 = layers.size() >= 2 ? layers[1].widthInPixels : 0;
        frame.photoWidth = width - 2 * frame.total;
        frame.photoHeight = height - 2 * frame.total;
        return frame;
    }

    QRectF photoRect() const { return QRectF(total, total, photoWidth, photoHeight); }
    // The rectangle inside the second ring.
    QRectF innerRect() const { return QRectF(ring1, ring1, width - 2 * ring1, height - 2 * ring1); }
    int innerShorterHalf() const
    {
        return std::max(1, int(std::trunc(std::min(width - 2 * ring1, height - 2 * ring1) / 2.0)));
    }
    // With two rings the inner ring becomes a band of constant width around the shaped photo.
    bool hasBandBetweenRings() const
    {
        return layerCount >= 2 && width - 2 * ring1 > 2 && height - 2 * ring1 > 2 && ring0 > 0;
    }

    // The photo's corner radius (or bevel cut) for a percent of its shorter side.
    int photoCorner(double percent) const
    {
        const int m = std::min(photoWidth, photoHeight);
        const double value = std::round(m * percent / 100.0);
        return int(std::clamp(value, 1.0, double(std::max(1, m / 2))));
    }
    int cornerRadius(double percent) const { return photoCorner(percent); }
    int bevelCut(double percent) const { return photoCorner(percent); }

    // The radius of the inner ring's outer edge, concentric with the photo's corner.
    int ring0OuterRadius(int photoRadius) const { return std::min(photoRadius + ring0, innerShorterHalf()); }
    // The inner ring's outer cut, so that the band keeps its width along the diagonal.
    int ring0OuterCut(int photoCut) const
    {
        const int j = int(std::trunc(photoCut + bevelGrowth(ring0)));
        return j <= 0 ? 1 : std::min(innerShorterHalf(), j);
    }
};

} // namespace BorderStages
