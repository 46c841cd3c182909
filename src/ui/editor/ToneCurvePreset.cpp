/*
 * Builds the table of ready-made curves once, on the first call, and returns a reference to that
 * same list afterwards.
 */
#include "ToneCurvePreset.h"

const QList<ToneCurvePreset>& ToneCurvePreset::all()
{
    static const QList<ToneCurvePreset> presets {
        {QStringLiteral("S"), {{0, 0}, {0.25, 0.17}, {0.5, 0.5}, {0.75, 0.83}, {1, 1}}},
        {QStringLiteral("Soft"), {{0, 0.04}, {0.25, 0.28}, {0.5, 0.52}, {0.75, 0.76}, {1, 0.97}}},
        {QStringLiteral("Matte"), {{0, 0.07}, {0.25, 0.29}, {0.5, 0.52}, {0.75, 0.76}, {1, 0.94}}},
    };
    return presets;
}
