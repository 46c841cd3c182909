#pragma once
// A frame ring with its width fixed in pixels for one image.

#include <QColor>

struct ResolvedLayer
{
    int widthInPixels = 1; // at least 1
    QColor color = Qt::white;

    friend bool operator==(const ResolvedLayer&, const ResolvedLayer&) = default;
};
