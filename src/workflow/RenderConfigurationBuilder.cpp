#include "RenderConfigurationBuilder.h"

#include "AppSettings.h"

namespace {

BorderLayer layer(WidthUnit unit, int pixels, double percent, const QColor& color, const QString& hex)
{
    const WidthSpec width = unit == WidthUnit::pixel ? WidthSpec::pixel(pixels) : WidthSpec::percent(percent);
    return BorderLayer {width, color, hex};
}

} // namespace

namespace RenderConfigurationBuilder {

BorderConfiguration buildConfiguration(const AppSettings& settings,
    const std::optional<QUrl>& outputDirectory, std::optional<double> overrideJpegQuality,
    std::optional<OutputFormatMode> overrideOutputFormatMode)
{
    BorderConfiguration configuration;

    configuration.layers.append(layer(settings.primaryWidthUnit(), settings.primaryWidthPixel(),
        settings.primaryWidthPercent(), settings.primaryNSColor(), settings.primaryHex()));
    if (settings.doubleBorderEnabled()) {
        configuration.layers.append(layer(settings.secondaryWidthUnit(), settings.secondaryWidthPixel(),
            settings.secondaryWidthPercent(), settings.secondaryNSColor(), settings.secondaryHex()));
    }

    // The editor's adjustments and the crop tool only ever show in the live preview's signature; what
    // the model renders and writes is always the whole, unadjusted photo.
    configuration.imageEditSettings = ImageEditSettings::neutral();
    configuration.contentTransform = std::nullopt;

    configuration.overwriteOriginal = settings.overwriteOriginal();
    configuration.trashOriginalAfterExport = settings.exportModeEnabled();
    configuration.appendBorderInfoToFilename = settings.effectiveAppendBorderInfoToFilename();

    configuration.roundedCornersEnabled = settings.roundedCornersEnabled();
    configuration.cornerRadiusPercent = settings.cornerRadiusPercent();
    configuration.roundedCornersOuterBorderStraight = settings.roundedCornersOuterBorderStraight();
    configuration.beveledCornersEnabled = settings.beveledCornersEnabled();
    configuration.bevelDepthPercent = settings.bevelDepthPercent();
    configuration.shadowEnabled = settings.shadowEnabled();
    configuration.shadowOffsetPercent = settings.shadowOffsetPercent();
    configuration.shadowBlurPercent = settings.shadowBlurPercent();
    configuration.shadowOpacityPercent = settings.shadowOpacityPercent();
    configuration.shadowAngleDegrees = settings.shadowAngleDegrees();
    configuration.blackAndWhiteEnabled = settings.blackAndWhiteEnabled();
    configuration.blackAndWhiteLook = settings.blackAndWhiteLook();
    configuration.blackAndWhiteIntensity = settings.blackAndWhiteIntensity();
    configuration.blackAndWhiteColorFilter = settings.blackAndWhiteColorFilter();

    configuration.outputAspectRatio = aspectRatio(settings.outputAspectRatioPreset());
    configuration.outputAspectMode = settings.outputAspectMode();
    // The nimbus background is not part of what the model renders; its values travel along as set so
    // the configuration still describes the user's whole look.
    configuration.outputBackgroundStyle = OutputBackgroundStyle::solid;
    configuration.nimbusTone = settings.nimbusTone();
    configuration.nimbusIntensityPercent = settings.nimbusIntensityPercent();
    configuration.nimbusSpreadPercent = settings.nimbusSpreadPercent();
    configuration.nimbusFocusPercent = settings.nimbusFocusPercent();

    configuration.outputDirectory = outputDirectory;
    configuration.outputFormatMode = overrideOutputFormatMode.value_or(settings.outputFormatMode());
    configuration.jpegQuality = overrideJpegQuality.value_or(settings.jpegQuality());
    configuration.heicQuality = settings.heicQuality();
    configuration.pngCompression = settings.pngCompression();
    configuration.tiffCompressionMode = settings.tiffCompressionMode();
    configuration.outputMaxLongEdge = settings.outputMaxLongEdge();
    configuration.sharpenAfterDownscale = settings.sharpenAfterDownscale();
    configuration.preserveSharpnessOnCrop = settings.preserveSharpnessOnCrop();

    return configuration;
}

BorderConfiguration buildConfiguration(const AppSettings& settings,
    const std::optional<QUrl>& outputDirectory, std::optional<double> overrideJpegQuality,
    std::optional<OutputFormatMode> overrideOutputFormatMode,
    const std::optional<ImageContentTransform>& /*contentTransform*/,
    const std::optional<ImageEditSettings>& /*imageEditSettingsOverride*/)
{
    return buildConfiguration(settings, outputDirectory, overrideJpegQuality, overrideOutputFormatMode);
}

} // namespace RenderConfigurationBuilder
