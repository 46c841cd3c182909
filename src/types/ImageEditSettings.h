#pragma once
// The per-image adjustments the editor edits and the engine applies, in the editor's slider units.
// A value may hold anything until clamped; every consumer that relies on the ranges clamps first.

#include "ImageEditEnums.h"
#include "ToneCurvePoint.h"

#include <QList>

struct ImageEditSettings
{
    double temperature = 0; // -40...40
    double tint = 0; // -40...40
    double exposure = 0; // -2.5...2.5
    double contrast = 0; // -40...40
    double highlights = 0; // -80...80
    double shadows = 0; // -80...80
    double saturation = 0; // -100...100
    double clarity = 0; // -60...60
    double vignette = 0; // -100...100
    bool blackAndWhiteEnabled = false;
    ImageEditBlackAndWhitePreset blackAndWhitePreset = ImageEditBlackAndWhitePreset::neutral;
    double channelMixRed = 0; // -100...100
    double channelMixYellow = 0;
    double channelMixGreen = 0;
    double channelMixBlue = 0;
    QList<ToneCurvePoint> toneCurvePoints = ToneCurvePoint::neutralPoints(); // x and y 0...1

    // Equal to this (after clamping) means "no adjustments": the engine leaves the photo untouched.
    static const ImageEditSettings& neutral();

    // Every real limited to its range (NaN to the lower bound), every curve coordinate to 0...1;
    // the curve keeps its number and order of points.
    ImageEditSettings clamped() const;

    friend bool operator==(const ImageEditSettings&, const ImageEditSettings&) = default;
};

// Below the lower bound or not a number gives the lower bound; above the upper bound the upper bound.
double clampedReal(double value, double lower, double upper);
