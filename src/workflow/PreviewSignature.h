#pragma once
// Every input of one live-preview render: the file, the look, the image adjustments and the crop. Two
// renders with equal signatures give the same picture, so the signature keys the preview cache, marks
// what the preview on screen shows, recognises late renders as stale and decides whether the Quick Look
// copy can be reused. A plain value that lives only in memory; hash values are never stored.
//
// Equality is field by field, except that a NaN equals a NaN: a key must always find itself, or the
// cache would miss and the on-screen check would render the same picture again and again. 0 and -0 are
// equal and hash alike.

#include "BorderLook.h"
#include "ImageContentTransform.h"
#include "ImageEditEnums.h"
#include "ImageEditSettings.h"
#include "ToneCurvePoint.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <optional>

class AppSettings;

struct PreviewSignature
{
    QString sourcePath;
    bool randomizeBordersEnabled = false;
    quint64 randomizeBordersSeed = 0;
    // The look's settings that change the picture; the smart-colour mode and pair stay at their
    // defaults, as the frames' colours already carry what they chose.
    BorderLook look;
    double imageEditTemperature = 0;
    double imageEditTint = 0;
    double imageEditExposure = 0;
    double imageEditContrast = 0;
    double imageEditHighlights = 0;
    double imageEditShadows = 0;
    double imageEditSaturation = 0;
    double imageEditClarity = 0;
    bool imageEditBlackAndWhiteEnabled = false;
    ImageEditBlackAndWhitePreset imageEditBlackAndWhitePreset = ImageEditBlackAndWhitePreset::neutral;
    double imageEditChannelMixRed = 0;
    double imageEditChannelMixYellow = 0;
    double imageEditChannelMixGreen = 0;
    double imageEditChannelMixBlue = 0;
    double imageEditVignette = 0;
    QList<ToneCurvePoint> imageEditToneCurvePoints = ToneCurvePoint::neutralPoints();
    double contentTransformZoom = 1; // 1, 0 and 0 when the preview has no crop
    double contentTransformOffsetX = 0;
    double contentTransformOffsetY = 0;

    // The signature of a render of `sourceURL` with the look of `settings`. The adjustments are, in
    // order of preference: `imageEditSettingsOverride` after clamping, the preview's render override
    // as stored, the preview's own adjustments as stored. `crop` is the preview's crop; none gives the
    // identity crop, so no crop and an identity crop are equal. The background is always solid, as in
    // every configuration the model renders with. A NaN is replaced where it enters: by the lower
    // bound of an adjustment's range (as clamping would), by 0 for a setting, by 1 for the zoom and 0
    // for the offsets of the crop (the values of no crop).
    static PreviewSignature build(const AppSettings& settings, const QUrl& sourceURL,
        const std::optional<ImageEditSettings>& imageEditSettingsOverride,
        const std::optional<ImageEditSettings>& previewImageEditRenderOverride,
        const ImageEditSettings& previewImageEditSettings, const std::optional<ImageContentTransform>& crop);

    friend bool operator==(const PreviewSignature& left, const PreviewSignature& right);
};

size_t qHash(const PreviewSignature& signature, size_t seed = 0) noexcept;
