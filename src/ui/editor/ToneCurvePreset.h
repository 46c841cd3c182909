#pragma once
// The tone curve's three ready-made shapes, named alike in every language.

#include "ToneCurvePoint.h"

#include <QList>
#include <QString>

struct ToneCurvePreset
{
    QString label;
    QList<ToneCurvePoint> points;

    // "S" (more contrast), "Soft" and "Matte" (lifted blacks, lowered whites), in that order.
    static const QList<ToneCurvePreset>& all();
};
