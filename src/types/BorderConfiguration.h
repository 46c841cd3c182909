#pragma once
// Everything one render needs. A plain value built for each file: random looks and smart colours
// vary it per file. The engine knows it as BorderProcessor::Configuration. The look's values that the
// render takes as they are come from `EngineLook` (corners, shadow, black and white, aspect mode,
// nimbus), so they are listed once, in the look's field table.

#include "BorderLayer.h"
#include "BorderLook.h"
#include "ImageContentTransform.h"
#include "ImageEditSettings.h"
#include "SettingEnums.h"

#include <QList>
#include <QUrl>

#include <optional>

struct BorderConfiguration : EngineLook
{
    QList<BorderLayer> layers; // innermost first; empty means no ring
    ImageEditSettings imageEditSettings;
    std::optional<ImageContentTransform> contentTransform;
    bool overwriteOriginal = false;
    bool trashOriginalAfterExport = false;
    bool appendBorderInfoToFilename = true;
    std::optional<double> outputAspectRatio; // width / height; absent keeps the bordered proportions
    OutputBackgroundStyle outputBackgroundStyle = OutputBackgroundStyle::solid;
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
