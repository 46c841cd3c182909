#pragma once
// One frame ring as a caller describes it. Rings are listed innermost first.

#include "WidthSpec.h"

#include <QColor>
#include <QString>

struct BorderLayer
{
    WidthSpec width = WidthSpec::pixel(1);
    QColor color = Qt::white; // sRGB
    QString label; // carried along (callers put the hex form of the colour here); never drawn

    friend bool operator==(const BorderLayer&, const BorderLayer&) = default;
};
