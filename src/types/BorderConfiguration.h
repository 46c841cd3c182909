#pragma once
// Everything one render needs. A plain value built for each file: random looks and smart colours
// vary it per file. The engine knows it as BorderProcessor::Configuration.

#include "BorderLayer.h"
#include "ImageContentTransform.h"
#include "ImageEditSettings.h"
#include "SettingEnums.h"

#include <QList>
#include <QUrl>

#include <optional>

struct BorderConfiguration
{
    QList<BorderLayer> layers; // innermost first; empty means no ring
    ImageEditSettings imageEditSettings;
    std::optional<ImageContentTransform> contentTransform;
    bool overwriteOriginal = false;
    bool trashOriginalAfterExport = false;
    bool appendBorderInfoToFilename = true;
    bool roundedCornersEnabled = false;
    double cornerRadiusPercent = 15; // of the photo's shorter side
    bool roundedCornersOuterBorderStraight = false;
    bool beveledCornersEnabled = false;
    double bevelDepthPercent = 15;
    bool shadowEnabled = false;
    double shadowOffsetPercent = 1.8; // of the bordered image's shorter side
    double shadowBlurPercent = 2.2;
    double shadowOpacityPercent = 28;
    double shadowAngleDegrees = 45; // 0 points right, 90 down
    bool blackAndWhiteEnabled = false;
    BlackAndWhiteLook blackAndWhiteLook = BlackAndWhiteLook::neutral;
    double blackAndWhiteIntensity = 100;
    BlackAndWhiteColorFilter blackAndWhiteColorFilter = BlackAndWhiteColorFilter::none;
    std::optional<double> outputAspectRatio; // width / height; absent keeps the bordered proportions
    OutputAspectMode outputAspectMode = OutputAspectMode::fit;
    OutputBackgroundStyle outputBackgroundStyle = OutputBackgroundStyle::solid;
    NimbusTone nimbusTone = NimbusTone::cinematic;
    double nimbusIntensityPercent = 42;
    double nimbusSpreadPercent = 10;
    double nimbusFocusPercent = 50;
    std::optional<QUrl> outputDirectory; // absent: beside the source
    OutputFormatMode outputFormatMode = OutputFormatMode::original;
    double jpegQuality = 0.95;
    double heicQuality = 0.95;
    int pngCompression = 6;
    TiffCompressionMode tiffCompressionMode = TiffCompressionMode::original;
    int outputMaxLongEdge = 0; // below 1: no limit
    bool sharpenAfterDownscale = false;
    bool preserveSharpnessOnCrop = true;

    friend bool operator==(const BorderConfiguration&, const BorderConfiguration&) = default;
};
