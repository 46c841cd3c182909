#pragma once
// One row of the adjustment sliders: which adjustment it edits, its range and step, the value it
// returns to, and how it shows and rounds its value. The thirteen rows are fixed; their titles are
// worded in the current interface language each time a row is made.

#include "ImageEditSettings.h"

#include <QList>
#include <QString>

#include <optional>

struct SliderDefinition
{
    using Field = double ImageEditSettings::*;

    QString id; // identity among the rows; equal to the title
    QString title;
    Field field = nullptr;
    double lowerBound = 0;
    double upperBound = 0;
    double step = 1;
    double defaultValue = 0;

    double value(const ImageEditSettings& settings) const { return settings.*field; }

    // "0" within 0.005 of zero; else with a sign, two decimals for the exposure's small range (an
    // upper bound of 5 or less) and whole numbers for every other row.
    QString valueText(double value) const;
    // What an arrow key moves: the step, but never less than the last digit the value text shows.
    double keyStep() const;
    // Within 0.005 of the default value.
    bool isAtDefault(double value) const;
    // What slider input writes: `proposed` clamped into the range and rounded to the step (to whole
    // numbers for steps of 1 or more, halves away from zero); none when that is within 1e-6 of
    // `current`, so a rounded value fed back by the slider writes nothing.
    std::optional<double> sliderInput(double proposed, double current) const;

    // The row of an adjustment, titled in the current language; every row has the default 0.
    static SliderDefinition forField(Field field);
    // All thirteen in the order of the table: exposure, shadows, highlights, contrast, temperature,
    // tint, clarity, saturation, vignette, then the channel mix red, yellow, green, blue.
    static QList<SliderDefinition> all();
};
