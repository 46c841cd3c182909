#include "PreviewSignature.h"

#include "AppSettings.h"

#include <QHashFunctions>

#include <cmath>
#include <tuple>
#include <type_traits>

namespace {

// The one list of fields besides the look, in declaration order; equality and hashing both walk it
// and the look's rendered rows, so a field cannot take part in one and be forgotten by the other.
auto fields(const PreviewSignature& s)
{
    return std::tie(s.sourcePath, s.randomizeBordersEnabled, s.randomizeBordersSeed, s.imageEditTemperature,
        s.imageEditTint, s.imageEditExposure, s.imageEditContrast, s.imageEditHighlights, s.imageEditShadows,
        s.imageEditSaturation, s.imageEditClarity, s.imageEditBlackAndWhiteEnabled,
        s.imageEditBlackAndWhitePreset, s.imageEditChannelMixRed, s.imageEditChannelMixYellow,
        s.imageEditChannelMixGreen, s.imageEditChannelMixBlue, s.imageEditVignette,
        s.imageEditToneCurvePoints, s.contentTransformZoom, s.contentTransformOffsetX,
        s.contentTransformOffsetY);
}
static_assert(std::tuple_size_v<decltype(fields(std::declval<const PreviewSignature&>()))> == 22);

// A NaN equals a NaN here, whatever its bits: a signature must always find itself as a key.
bool same(double left, double right)
{
    return left == right || (std::isnan(left) && std::isnan(right));
}

bool same(const QList<ToneCurvePoint>& left, const QList<ToneCurvePoint>& right)
{
    if (left.size() != right.size())
        return false;
    for (qsizetype index = 0; index < left.size(); ++index) {
        if (!same(left[index].x, right[index].x) || !same(left[index].y, right[index].y))
            return false;
    }
    return true;
}

template <typename T>
bool same(const T& left, const T& right)
{
    return left == right;
}

size_t combined(size_t seed, size_t hash)
{
    return seed ^ (hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// Equal values hash alike: -0 as 0, and every NaN as one value.
size_t hashOf(double value)
{
    if (std::isnan(value))
        return qHash(quint64(0x7ff8000000000000ULL));
    return qHash(value + 0.0);
}

size_t hashOf(const QList<ToneCurvePoint>& points)
{
    size_t hash = qHash(points.size());
    for (const ToneCurvePoint& point : points)
        hash = combined(combined(hash, hashOf(point.x)), hashOf(point.y));
    return hash;
}

template <typename T>
size_t hashOf(const T& value)
{
    if constexpr (std::is_enum_v<T>)
        return qHash(static_cast<std::underlying_type_t<T>>(value));
    else
        return qHash(value);
}

// NaN becomes `replacement`, -0 becomes 0; anything else enters as it is.
double entered(double value, double replacement)
{
    return std::isnan(value) ? replacement : value + 0.0;
}

QString filePath(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.path();
}

} // namespace

PreviewSignature PreviewSignature::build(const AppSettings& settings, const QUrl& sourceURL,
    const std::optional<ImageEditSettings>& imageEditSettingsOverride,
    const std::optional<ImageEditSettings>& previewImageEditRenderOverride,
    const ImageEditSettings& previewImageEditSettings, const std::optional<ImageContentTransform>& crop)
{
    // The stored adjustments are taken as they are, out-of-range values included; only a NaN, which
    // would make the key unequal to itself, is replaced, by the lower bound clamping would give it.
    const ImageEditSettings edits = imageEditSettingsOverride
        ? imageEditSettingsOverride->clamped()
        : previewImageEditRenderOverride.value_or(previewImageEditSettings);
    const ImageEditSettings bounded = edits.clamped();
    // Every real setting is clamped to a range starting at 0.
    const auto setting = [](double value) { return entered(value, 0); };

    PreviewSignature s;
    s.sourcePath = filePath(sourceURL);
    s.randomizeBordersEnabled = settings.randomizeBordersEnabled();
    s.randomizeBordersSeed = settings.randomizeBordersSeed();
    forEachLookField([&](const auto& field) {
        auto& value = s.look.*field.member;
        if (!field.is(rendered))
            value = field.defaultValue;
        else if constexpr (kindOf<decltype(field)> == LookFieldKind::real)
            value = setting(settings.look().*field.member);
        else
            value = settings.look().*field.member;
    });
    // The model always renders on the solid background, so the setting would only split the cache.
    s.look.outputBackgroundStyle = OutputBackgroundStyle::solid;

    s.imageEditTemperature = entered(edits.temperature, bounded.temperature);
    s.imageEditTint = entered(edits.tint, bounded.tint);
    s.imageEditExposure = entered(edits.exposure, bounded.exposure);
    s.imageEditContrast = entered(edits.contrast, bounded.contrast);
    s.imageEditHighlights = entered(edits.highlights, bounded.highlights);
    s.imageEditShadows = entered(edits.shadows, bounded.shadows);
    s.imageEditSaturation = entered(edits.saturation, bounded.saturation);
    s.imageEditClarity = entered(edits.clarity, bounded.clarity);
    s.imageEditBlackAndWhiteEnabled = edits.blackAndWhiteEnabled;
    s.imageEditBlackAndWhitePreset = edits.blackAndWhitePreset;
    s.imageEditChannelMixRed = entered(edits.channelMixRed, bounded.channelMixRed);
    s.imageEditChannelMixYellow = entered(edits.channelMixYellow, bounded.channelMixYellow);
    s.imageEditChannelMixGreen = entered(edits.channelMixGreen, bounded.channelMixGreen);
    s.imageEditChannelMixBlue = entered(edits.channelMixBlue, bounded.channelMixBlue);
    s.imageEditVignette = entered(edits.vignette, bounded.vignette);
    s.imageEditToneCurvePoints = edits.toneCurvePoints;
    for (qsizetype index = 0; index < s.imageEditToneCurvePoints.size(); ++index) {
        ToneCurvePoint& point = s.imageEditToneCurvePoints[index];
        point.x = entered(point.x, bounded.toneCurvePoints[index].x);
        point.y = entered(point.y, bounded.toneCurvePoints[index].y);
    }

    const ImageContentTransform transform = crop.value_or(ImageContentTransform::identity());
    s.contentTransformZoom = entered(transform.zoom, 1);
    s.contentTransformOffsetX = entered(transform.offsetX, 0);
    s.contentTransformOffsetY = entered(transform.offsetY, 0);
    return s;
}

bool operator==(const PreviewSignature& left, const PreviewSignature& right)
{
    bool equal = std::apply(
        [&](const auto&... l) {
            return std::apply([&](const auto&... r) { return (same(l, r) && ...); }, fields(right));
        },
        fields(left));
    forEachLookField([&](const auto& field) {
        if (field.is(rendered))
            equal = equal && same(left.look.*field.member, right.look.*field.member);
    });
    return equal;
}

size_t qHash(const PreviewSignature& signature, size_t seed) noexcept
{
    std::apply(
        [&](const auto&... field) { ((seed = combined(seed, hashOf(field))), ...); }, fields(signature));
    forEachLookField([&](const auto& field) {
        if (field.is(rendered))
            seed = combined(seed, hashOf(signature.look.*field.member));
    });
    return seed;
}
