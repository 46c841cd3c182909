#include "AppSettings.h"

#include "Clock.h"
#include "ImageEditSettings.h"
#include "L10n.h"
#include "SystemAppearance.h"
#include "UserDefaults.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr qint64 intMin = std::numeric_limits<int>::min();
constexpr qint64 intMax = std::numeric_limits<int>::max();

// A flag is a JSON boolean; the numbers 0 and 1 are taken too, as a person editing the file may write them.
bool readBool(const UserDefaults& defaults, const QString& key, bool fallback)
{
    if (const std::optional<bool> value = defaults.boolValue(key))
        return *value;
    if (const std::optional<qint64> number = defaults.integerValue(key); number == 0 || number == 1)
        return *number == 1;
    return fallback;
}

// A fraction, a text or a missing key gives the default; the range applies to the result.
qint64 readInteger(
    const UserDefaults& defaults, const QString& key, qint64 fallback, qint64 lower, qint64 upper)
{
    return std::clamp(defaults.integerValue(key).value_or(fallback), lower, upper);
}

double readReal(const UserDefaults& defaults, const QString& key, double fallback, double lower, double upper)
{
    return clampedReal(defaults.realValue(key).value_or(fallback), lower, upper);
}

template <typename E>
E readEnum(const UserDefaults& defaults, const QString& key, E fallback)
{
    if (const std::optional<QString> text = defaults.textValue(key))
        return enumFromRawValue<E>(*text).value_or(fallback);
    return fallback;
}

// Unsigned decimal digits with an optional leading plus sign, at most 2^64 - 1.
std::optional<quint64> parseSeedText(const QString& text)
{
    QStringView digits(text);
    if (digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const quint64 digit = static_cast<quint64>(c.unicode() - '0');
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<quint64> readSeed(const UserDefaults& defaults, const QString& key)
{
    if (const std::optional<QString> text = defaults.textValue(key)) {
        if (const std::optional<quint64> parsed = parseSeedText(*text))
            return parsed;
    }
    const QJsonValue stored = defaults.object(key);
    if (!stored.isDouble())
        return std::nullopt;
    if (const std::optional<qint64> integer = defaults.integerValue(key))
        return static_cast<quint64>(*integer); // a negative number wraps, as its unsigned value
    const double real = stored.toDouble();
    if (!std::isfinite(real))
        return std::nullopt;
    if (real >= 18446744073709551615.0)
        return std::numeric_limits<quint64>::max();
    if (real >= 0)
        return static_cast<quint64>(real);
    // Below the signed range a number saturates at its end, as one beyond the unsigned range does.
    constexpr double signedLowest = -9223372036854775808.0;
    return static_cast<quint64>(static_cast<qint64>(std::max(real, signedLowest)));
}

// Uniform over 1 ... 2^64 - 1: zero is the one value a drawn seed never takes.
quint64 drawSeed()
{
    quint64 seed = 0;
    while (seed == 0)
        seed = QRandomGenerator::system()->generate64();
    return seed;
}
} // namespace

AppSettings::AppSettings(QObject* parent)
    : QObject(parent)
    , m_defaults(UserDefaults::standard())
{
    load();
}

AppSettings::~AppSettings() = default;

void AppSettings::load()
{
    const UserDefaults& d = m_defaults;
    m_primaryWidthUnit = readEnum(d, QStringLiteral("primaryWidthUnit"), WidthUnit::percent);
    m_primaryWidthPixel = int(readInteger(d, QStringLiteral("primaryWidthPixel"), 40, 1, 1500));
    m_primaryWidthPercent = readReal(d, QStringLiteral("primaryWidthPercent"), 3, 0, 1000);
    m_primaryRed = int(readInteger(d, QStringLiteral("primaryRed"), 255, 0, 255));
    m_primaryGreen = int(readInteger(d, QStringLiteral("primaryGreen"), 255, 0, 255));
    m_primaryBlue = int(readInteger(d, QStringLiteral("primaryBlue"), 255, 0, 255));
    m_doubleBorderEnabled = readBool(d, QStringLiteral("doubleBorderEnabled"), false);
    m_secondaryWidthUnit = readEnum(d, QStringLiteral("secondaryWidthUnit"), WidthUnit::percent);
    m_secondaryWidthPixel = int(readInteger(d, QStringLiteral("secondaryWidthPixel"), 20, 1, 1500));
    m_secondaryWidthPercent = readReal(d, QStringLiteral("secondaryWidthPercent"), 2, 0, 1000);
    m_secondaryRed = int(readInteger(d, QStringLiteral("secondaryRed"), 0, 0, 255));
    m_secondaryGreen = int(readInteger(d, QStringLiteral("secondaryGreen"), 0, 0, 255));
    m_secondaryBlue = int(readInteger(d, QStringLiteral("secondaryBlue"), 0, 0, 255));
    m_overwriteOriginal = readBool(d, QStringLiteral("overwriteOriginal"), false);
    const bool storedExport = readBool(d, QStringLiteral("exportModeEnabled"), false);
    m_exportModeEnabled = storedExport && !m_overwriteOriginal;
    if (storedExport && m_overwriteOriginal)
        write(QStringLiteral("exportModeEnabled"), false);
    m_appendBorderInfoToFilename = readBool(d, QStringLiteral("appendBorderInfoToFilename"), true);
    m_roundedCornersEnabled = readBool(d, QStringLiteral("roundedCornersEnabled"), false);
    m_cornerRadiusPercent = readReal(d, QStringLiteral("cornerRadiusPercent"), 15, 0, 100);
    m_roundedCornersOuterBorderStraight
        = readBool(d, QStringLiteral("roundedCornersOuterBorderStraight"), false);
    m_beveledCornersEnabled = readBool(d, QStringLiteral("beveledCornersEnabled"), false);
    m_bevelDepthPercent = readReal(d, QStringLiteral("bevelDepthPercent"), 15, 0, 100);
    m_shadowEnabled = readBool(d, QStringLiteral("shadowEnabled"), false);
    m_shadowOffsetPercent = readReal(d, QStringLiteral("shadowOffsetPercent"), 1.8, 0, 20);
    m_shadowBlurPercent = readReal(d, QStringLiteral("shadowBlurPercent"), 2.2, 0, 20);
    m_shadowOpacityPercent = readReal(d, QStringLiteral("shadowOpacityPercent"), 28, 0, 100);
    m_shadowAngleDegrees = readReal(d, QStringLiteral("shadowAngleDegrees"), 45, 0, 360);
    m_blackAndWhiteEnabled = readBool(d, QStringLiteral("blackAndWhiteEnabled"), false);
    m_blackAndWhiteLook = readEnum(d, QStringLiteral("blackAndWhiteLook"), BlackAndWhiteLook::neutral);
    m_blackAndWhiteIntensity = readReal(d, QStringLiteral("blackAndWhiteIntensity"), 100, 0, 100);
    m_blackAndWhiteColorFilter
        = readEnum(d, QStringLiteral("blackAndWhiteColorFilter"), BlackAndWhiteColorFilter::none);
    m_outputAspectRatioPreset
        = readEnum(d, QStringLiteral("outputAspectRatioPreset"), OutputAspectRatioPreset::original);
    m_outputAspectMode = readEnum(d, QStringLiteral("outputAspectMode"), OutputAspectMode::fit);
    m_outputBackgroundStyle
        = readEnum(d, QStringLiteral("outputBackgroundStyle"), OutputBackgroundStyle::solid);
    m_nimbusTone = readEnum(d, QStringLiteral("nimbusTone"), NimbusTone::cinematic);
    m_nimbusIntensityPercent = readReal(d, QStringLiteral("nimbusIntensityPercent"), 42, 0, 100);
    m_nimbusSpreadPercent = readReal(d, QStringLiteral("nimbusSpreadPercent"), 10, 0, 30);
    m_nimbusFocusPercent = readReal(d, QStringLiteral("nimbusFocusPercent"), 50, 0, 100);
    m_outputDestinationMode
        = readEnum(d, QStringLiteral("outputDestinationMode"), OutputDestinationMode::originalFolder);
    m_outputDestinationBookmark = d.bytesValue(QStringLiteral("outputDestinationBookmark"));
    m_outputDestinationPath = d.textValue(QStringLiteral("outputDestinationPath"));
    // Formats the application no longer writes map to their nearest kin; the stored text stays
    // until the format is next set.
    const QString storedFormat = d.textValue(QStringLiteral("outputFormatMode")).value_or(QString());
    if (storedFormat == QLatin1String("webp"))
        m_outputFormatMode = OutputFormatMode::jpeg;
    else if (storedFormat == QLatin1String("heif"))
        m_outputFormatMode = OutputFormatMode::heic;
    else
        m_outputFormatMode
            = enumFromRawValue<OutputFormatMode>(storedFormat).value_or(OutputFormatMode::original);
    m_jpegQuality = readReal(d, QStringLiteral("jpegQuality"), 0.95, 0.05, 1);
    m_heicQuality = readReal(d, QStringLiteral("heicQuality"), 0.95, 0.05, 1);
    m_pngCompression = int(readInteger(d, QStringLiteral("pngCompression"), 6, 0, 9));
    m_tiffCompressionMode = readEnum(d, QStringLiteral("tiffCompressionMode"), TiffCompressionMode::original);
    m_outputMaxLongEdge = int(readInteger(d, QStringLiteral("outputMaxLongEdge"), 0, 0, 20000));
    m_sharpenAfterDownscale = readBool(d, QStringLiteral("sharpenAfterDownscale"), false);
    m_preserveSharpnessOnCrop = readBool(d, QStringLiteral("preserveSharpnessOnCrop"), true);
    m_launchAtLogin = readBool(d, QStringLiteral("launchAtLogin"), false);
    m_autoCloseEnabled = readBool(d, QStringLiteral("autoCloseEnabled"), true);
    m_detachedWindowMode = readBool(d, QStringLiteral("detachedWindowMode"), false);
    m_detachedWindowStayOnTop = readBool(d, QStringLiteral("detachedWindowStayOnTop"), false);
    m_randomizeBordersEnabled = readBool(d, QStringLiteral("randomizeBordersEnabled"), false);
    if (const std::optional<quint64> seed = readSeed(d, QStringLiteral("randomizeBordersSeed"))) {
        m_randomizeBordersSeed = *seed; // zero included: a stored seed is the user's
    } else {
        m_randomizeBordersSeed = drawSeed();
        writeText(QStringLiteral("randomizeBordersSeed"), QString::number(m_randomizeBordersSeed));
    }
    m_smartColorMode
        = smartColorModeFromRawValue(d.integerValue(QStringLiteral("smartColorMode")).value_or(0))
              .value_or(SmartColorMode::none);
    const qint64 target = d.integerValue(QStringLiteral("smartColorTarget")).value_or(0);
    m_smartColorTarget = target == 1 ? SmartColorTarget::secondary
        : target == 2                ? SmartColorTarget::both
                                     : SmartColorTarget::primary;
    m_smartColorPairIndex = int(readInteger(d, QStringLiteral("smartColorPairIndex"), 0, intMin, intMax));
    m_smartColorFeatureEnabled = readBool(d, QStringLiteral("smartColorFeatureEnabled"), true);
    m_totalProcessedCount
        = readInteger(d, QStringLiteral("totalProcessedCount"), 0, 0, std::numeric_limits<qint64>::max());
    m_reviewPromptNextThreshold
        = int(readInteger(d, QStringLiteral("reviewPromptNextThreshold"), 100, 100, intMax));
    if (const std::optional<qint64> pending = d.integerValue(QStringLiteral("reviewPromptPendingThreshold"));
        pending && *pending > 0 && *pending <= intMax)
        m_reviewPromptPendingThreshold = int(*pending);
    m_reviewPromptDisabled = readBool(d, QStringLiteral("reviewPromptDisabled"), false);
    m_reviewPromptForceOnNextLaunch = readBool(d, QStringLiteral("reviewPromptForceOnNextLaunch"), false);
    m_preferredLanguageCode = d.textValue(QStringLiteral("preferredLanguageCode"));
    m_interfaceAppearanceMode
        = readEnum(d, QStringLiteral("interfaceAppearanceMode"), InterfaceAppearanceMode::system);
    m_popoverHeight = readReal(d, QStringLiteral("popoverHeight"), 760, 560, 1800);

    m_defaults.remove(QStringLiteral("AppleLanguages"));
    L10n::setManualLanguageCode(m_preferredLanguageCode);

    m_observedSystemColorScheme = SystemAppearance::shared().currentScheme();
    m_themeObserver = connect(&SystemAppearance::shared(), &SystemAppearance::themeChanged, this,
        &AppSettings::scheduleSystemSchemeRead);
}

void AppSettings::scheduleSystemSchemeRead()
{
    // A short delay lets the desktop finish switching before the scheme is read.
    Clock::shared().schedule(seconds(0.05), this, [this] {
        const ColorScheme scheme = SystemAppearance::shared().currentScheme();
        // Announced only when it changed: listeners re-colour whole panels, and a read that finds
        // the same scheme must not set them working.
        if (scheme == m_observedSystemColorScheme)
            return;
        m_observedSystemColorScheme = scheme;
        Q_EMIT observedSystemColorSchemeChanged(m_observedSystemColorScheme);
    });
}

void AppSettings::refreshObservedSystemColorScheme()
{
    scheduleSystemSchemeRead();
}

void AppSettings::write(const QString& key, bool value)
{
    m_defaults.setBool(key, value);
}

void AppSettings::write(const QString& key, int value)
{
    m_defaults.setInteger(key, value);
}

void AppSettings::write(const QString& key, qint64 value)
{
    m_defaults.setInteger(key, value);
}

void AppSettings::write(const QString& key, double value)
{
    m_defaults.setReal(key, value);
}

void AppSettings::writeText(const QString& key, const QString& value)
{
    m_defaults.setText(key, value);
}

QColor AppSettings::primaryNSColor() const
{
    return BorderColorCoding::colorFromTriple({m_primaryRed, m_primaryGreen, m_primaryBlue});
}

QColor AppSettings::secondaryNSColor() const
{
    return BorderColorCoding::colorFromTriple({m_secondaryRed, m_secondaryGreen, m_secondaryBlue});
}

QString AppSettings::primaryHex() const
{
    return BorderColorCoding::hex(m_primaryRed, m_primaryGreen, m_primaryBlue);
}

QString AppSettings::secondaryHex() const
{
    return BorderColorCoding::hex(m_secondaryRed, m_secondaryGreen, m_secondaryBlue);
}

std::optional<ColorScheme> AppSettings::resolvedNSAppearance() const
{
    switch (m_interfaceAppearanceMode) {
    case InterfaceAppearanceMode::light:
        return ColorScheme::light;
    case InterfaceAppearanceMode::dark:
        return ColorScheme::dark;
    case InterfaceAppearanceMode::system:
        break;
    }
    return std::nullopt;
}

ColorScheme AppSettings::resolvedColorScheme() const
{
    return resolvedNSAppearance().value_or(m_observedSystemColorScheme);
}

bool AppSettings::effectiveAppendBorderInfoToFilename() const
{
    if (m_overwriteOriginal)
        return false;
    if (m_exportModeEnabled)
        return m_appendBorderInfoToFilename;
    if (m_outputDestinationMode == OutputDestinationMode::originalFolder)
        return true;
    return m_appendBorderInfoToFilename;
}

void AppSettings::setPrimaryWidthUnit(WidthUnit value)
{
    const LookChangeScope scope(*this);
    publish(
        m_primaryWidthUnit, value, QStringLiteral("primaryWidthUnit"), &AppSettings::primaryWidthUnitChanged);
}

void AppSettings::setPrimaryWidthPixel(int value)
{
    const LookChangeScope scope(*this);
    publish(m_primaryWidthPixel, std::clamp(value, 1, 1500), QStringLiteral("primaryWidthPixel"),
        &AppSettings::primaryWidthPixelChanged);
}

void AppSettings::setPrimaryWidthPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_primaryWidthPercent, clampedReal(value, 0, 1000), QStringLiteral("primaryWidthPercent"),
        &AppSettings::primaryWidthPercentChanged);
}

void AppSettings::setDoubleBorderEnabled(bool value)
{
    const LookChangeScope scope(*this);
    publish(m_doubleBorderEnabled, value, QStringLiteral("doubleBorderEnabled"),
        &AppSettings::doubleBorderEnabledChanged);
}

void AppSettings::setSecondaryWidthUnit(WidthUnit value)
{
    const LookChangeScope scope(*this);
    publish(m_secondaryWidthUnit, value, QStringLiteral("secondaryWidthUnit"),
        &AppSettings::secondaryWidthUnitChanged);
}

void AppSettings::setSecondaryWidthPixel(int value)
{
    const LookChangeScope scope(*this);
    publish(m_secondaryWidthPixel, std::clamp(value, 1, 1500), QStringLiteral("secondaryWidthPixel"),
        &AppSettings::secondaryWidthPixelChanged);
}

void AppSettings::setSecondaryWidthPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_secondaryWidthPercent, clampedReal(value, 0, 1000), QStringLiteral("secondaryWidthPercent"),
        &AppSettings::secondaryWidthPercentChanged);
}

void AppSettings::setAppendBorderInfoToFilename(bool value)
{
    publish(m_appendBorderInfoToFilename, value, QStringLiteral("appendBorderInfoToFilename"),
        &AppSettings::appendBorderInfoToFilenameChanged);
}

void AppSettings::setCornerRadiusPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_cornerRadiusPercent, clampedReal(value, 0, 100), QStringLiteral("cornerRadiusPercent"),
        &AppSettings::cornerRadiusPercentChanged);
}

void AppSettings::setRoundedCornersOuterBorderStraight(bool value)
{
    const LookChangeScope scope(*this);
    publish(m_roundedCornersOuterBorderStraight, value, QStringLiteral("roundedCornersOuterBorderStraight"),
        &AppSettings::roundedCornersOuterBorderStraightChanged);
}

void AppSettings::setBevelDepthPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_bevelDepthPercent, clampedReal(value, 0, 100), QStringLiteral("bevelDepthPercent"),
        &AppSettings::bevelDepthPercentChanged);
}

void AppSettings::setShadowEnabled(bool value)
{
    const LookChangeScope scope(*this);
    publish(m_shadowEnabled, value, QStringLiteral("shadowEnabled"), &AppSettings::shadowEnabledChanged);
}

void AppSettings::setShadowOffsetPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_shadowOffsetPercent, clampedReal(value, 0, 20), QStringLiteral("shadowOffsetPercent"),
        &AppSettings::shadowOffsetPercentChanged);
}

void AppSettings::setShadowBlurPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_shadowBlurPercent, clampedReal(value, 0, 20), QStringLiteral("shadowBlurPercent"),
        &AppSettings::shadowBlurPercentChanged);
}

void AppSettings::setShadowOpacityPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_shadowOpacityPercent, clampedReal(value, 0, 100), QStringLiteral("shadowOpacityPercent"),
        &AppSettings::shadowOpacityPercentChanged);
}

void AppSettings::setShadowAngleDegrees(double value)
{
    const LookChangeScope scope(*this);
    publish(m_shadowAngleDegrees, clampedReal(value, 0, 360), QStringLiteral("shadowAngleDegrees"),
        &AppSettings::shadowAngleDegreesChanged);
}

void AppSettings::setBlackAndWhiteEnabled(bool value)
{
    const LookChangeScope scope(*this);
    publish(m_blackAndWhiteEnabled, value, QStringLiteral("blackAndWhiteEnabled"),
        &AppSettings::blackAndWhiteEnabledChanged);
}

void AppSettings::setBlackAndWhiteLook(BlackAndWhiteLook value)
{
    const LookChangeScope scope(*this);
    publish(m_blackAndWhiteLook, value, QStringLiteral("blackAndWhiteLook"),
        &AppSettings::blackAndWhiteLookChanged);
}

void AppSettings::setBlackAndWhiteIntensity(double value)
{
    const LookChangeScope scope(*this);
    publish(m_blackAndWhiteIntensity, clampedReal(value, 0, 100), QStringLiteral("blackAndWhiteIntensity"),
        &AppSettings::blackAndWhiteIntensityChanged);
}

void AppSettings::setBlackAndWhiteColorFilter(BlackAndWhiteColorFilter value)
{
    const LookChangeScope scope(*this);
    publish(m_blackAndWhiteColorFilter, value, QStringLiteral("blackAndWhiteColorFilter"),
        &AppSettings::blackAndWhiteColorFilterChanged);
}

void AppSettings::setOutputAspectRatioPreset(OutputAspectRatioPreset value)
{
    const LookChangeScope scope(*this);
    publish(m_outputAspectRatioPreset, value, QStringLiteral("outputAspectRatioPreset"),
        &AppSettings::outputAspectRatioPresetChanged);
}

void AppSettings::setOutputAspectMode(OutputAspectMode value)
{
    const LookChangeScope scope(*this);
    publish(
        m_outputAspectMode, value, QStringLiteral("outputAspectMode"), &AppSettings::outputAspectModeChanged);
}

void AppSettings::setOutputBackgroundStyle(OutputBackgroundStyle value)
{
    const LookChangeScope scope(*this);
    publish(m_outputBackgroundStyle, value, QStringLiteral("outputBackgroundStyle"),
        &AppSettings::outputBackgroundStyleChanged);
}

void AppSettings::setNimbusTone(NimbusTone value)
{
    const LookChangeScope scope(*this);
    publish(m_nimbusTone, value, QStringLiteral("nimbusTone"), &AppSettings::nimbusToneChanged);
}

void AppSettings::setNimbusIntensityPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_nimbusIntensityPercent, clampedReal(value, 0, 100), QStringLiteral("nimbusIntensityPercent"),
        &AppSettings::nimbusIntensityPercentChanged);
}

void AppSettings::setNimbusSpreadPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_nimbusSpreadPercent, clampedReal(value, 0, 30), QStringLiteral("nimbusSpreadPercent"),
        &AppSettings::nimbusSpreadPercentChanged);
}

void AppSettings::setNimbusFocusPercent(double value)
{
    const LookChangeScope scope(*this);
    publish(m_nimbusFocusPercent, clampedReal(value, 0, 100), QStringLiteral("nimbusFocusPercent"),
        &AppSettings::nimbusFocusPercentChanged);
}

void AppSettings::setOutputDestinationMode(OutputDestinationMode value)
{
    publish(m_outputDestinationMode, value, QStringLiteral("outputDestinationMode"),
        &AppSettings::outputDestinationModeChanged);
}

void AppSettings::setJPEGQuality(double value)
{
    publish(m_jpegQuality, clampedReal(value, 0.05, 1), QStringLiteral("jpegQuality"),
        &AppSettings::jpegQualityChanged);
}

void AppSettings::setHEICQuality(double value)
{
    publish(m_heicQuality, clampedReal(value, 0.05, 1), QStringLiteral("heicQuality"),
        &AppSettings::heicQualityChanged);
}

void AppSettings::setPNGCompression(int value)
{
    publish(m_pngCompression, std::clamp(value, 0, 9), QStringLiteral("pngCompression"),
        &AppSettings::pngCompressionChanged);
}

void AppSettings::setTiffCompressionMode(TiffCompressionMode value)
{
    publish(m_tiffCompressionMode, value, QStringLiteral("tiffCompressionMode"),
        &AppSettings::tiffCompressionModeChanged);
}

void AppSettings::setOutputMaxLongEdge(int value)
{
    publish(m_outputMaxLongEdge, std::clamp(value, 0, 20000), QStringLiteral("outputMaxLongEdge"),
        &AppSettings::outputMaxLongEdgeChanged);
}

void AppSettings::setSharpenAfterDownscale(bool value)
{
    publish(m_sharpenAfterDownscale, value, QStringLiteral("sharpenAfterDownscale"),
        &AppSettings::sharpenAfterDownscaleChanged);
}

void AppSettings::setPreserveSharpnessOnCrop(bool value)
{
    publish(m_preserveSharpnessOnCrop, value, QStringLiteral("preserveSharpnessOnCrop"),
        &AppSettings::preserveSharpnessOnCropChanged);
}

void AppSettings::setLaunchAtLogin(bool value)
{
    publish(m_launchAtLogin, value, QStringLiteral("launchAtLogin"), &AppSettings::launchAtLoginChanged);
}

void AppSettings::setAutoCloseEnabled(bool value)
{
    publish(
        m_autoCloseEnabled, value, QStringLiteral("autoCloseEnabled"), &AppSettings::autoCloseEnabledChanged);
}

void AppSettings::setDetachedWindowMode(bool value)
{
    publish(m_detachedWindowMode, value, QStringLiteral("detachedWindowMode"),
        &AppSettings::detachedWindowModeChanged);
}

void AppSettings::setDetachedWindowStayOnTop(bool value)
{
    publish(m_detachedWindowStayOnTop, value, QStringLiteral("detachedWindowStayOnTop"),
        &AppSettings::detachedWindowStayOnTopChanged);
}

void AppSettings::setRandomizeBordersEnabled(bool value)
{
    publish(m_randomizeBordersEnabled, value, QStringLiteral("randomizeBordersEnabled"),
        &AppSettings::randomizeBordersEnabledChanged);
}

void AppSettings::setReviewPromptDisabled(bool value)
{
    publish(m_reviewPromptDisabled, value, QStringLiteral("reviewPromptDisabled"),
        &AppSettings::reviewPromptDisabledChanged);
}

void AppSettings::setReviewPromptForceOnNextLaunch(bool value)
{
    publish(m_reviewPromptForceOnNextLaunch, value, QStringLiteral("reviewPromptForceOnNextLaunch"),
        &AppSettings::reviewPromptForceOnNextLaunchChanged);
}

void AppSettings::setInterfaceAppearanceMode(InterfaceAppearanceMode value)
{
    publish(m_interfaceAppearanceMode, value, QStringLiteral("interfaceAppearanceMode"),
        &AppSettings::interfaceAppearanceModeChanged);
}

void AppSettings::setOverwriteOriginal(bool value)
{
    publish(m_overwriteOriginal, value, QStringLiteral("overwriteOriginal"),
        &AppSettings::overwriteOriginalChanged);
    if (!value)
        return;
    publish(m_exportModeEnabled, false, QStringLiteral("exportModeEnabled"),
        &AppSettings::exportModeEnabledChanged);
    publish(m_outputDestinationMode, OutputDestinationMode::originalFolder,
        QStringLiteral("outputDestinationMode"), &AppSettings::outputDestinationModeChanged);
    publish(m_outputFormatMode, OutputFormatMode::original, QStringLiteral("outputFormatMode"),
        &AppSettings::outputFormatModeChanged);
}

void AppSettings::setExportModeEnabled(bool value)
{
    publish(m_exportModeEnabled, value, QStringLiteral("exportModeEnabled"),
        &AppSettings::exportModeEnabledChanged);
    if (value)
        publish(m_overwriteOriginal, false, QStringLiteral("overwriteOriginal"),
            &AppSettings::overwriteOriginalChanged);
}

void AppSettings::setOutputFormatMode(OutputFormatMode value)
{
    // An original is replaced in its own format, whatever was asked.
    publish(m_outputFormatMode, m_overwriteOriginal ? OutputFormatMode::original : value,
        QStringLiteral("outputFormatMode"), &AppSettings::outputFormatModeChanged);
}

void AppSettings::setRoundedCornersEnabled(bool value)
{
    const LookChangeScope scope(*this);
    publish(m_roundedCornersEnabled, value, QStringLiteral("roundedCornersEnabled"),
        &AppSettings::roundedCornersEnabledChanged);
    if (value)
        publish(m_beveledCornersEnabled, false, QStringLiteral("beveledCornersEnabled"),
            &AppSettings::beveledCornersEnabledChanged);
}

void AppSettings::setBeveledCornersEnabled(bool value)
{
    const LookChangeScope scope(*this);
    publish(m_beveledCornersEnabled, value, QStringLiteral("beveledCornersEnabled"),
        &AppSettings::beveledCornersEnabledChanged);
    if (value)
        publish(m_roundedCornersEnabled, false, QStringLiteral("roundedCornersEnabled"),
            &AppSettings::roundedCornersEnabledChanged);
}

void AppSettings::setOutputDestinationBookmark(
    const std::optional<QByteArray>& bookmark, const std::optional<QString>& pathDisplay)
{
    m_outputDestinationBookmark = bookmark;
    Q_EMIT outputDestinationBookmarkChanged(m_outputDestinationBookmark);
    if (bookmark)
        m_defaults.setBytes(QStringLiteral("outputDestinationBookmark"), *bookmark);
    else
        m_defaults.remove(QStringLiteral("outputDestinationBookmark"));

    m_outputDestinationPath = pathDisplay;
    Q_EMIT outputDestinationPathChanged(m_outputDestinationPath);
    if (pathDisplay)
        m_defaults.setText(QStringLiteral("outputDestinationPath"), *pathDisplay);
    else
        m_defaults.remove(QStringLiteral("outputDestinationPath"));
}

void AppSettings::clearCustomOutputFolder()
{
    setOutputDestinationBookmark(std::nullopt, std::nullopt);
    publish(m_outputDestinationMode, OutputDestinationMode::originalFolder,
        QStringLiteral("outputDestinationMode"), &AppSettings::outputDestinationModeChanged);
}

void AppSettings::setPrimaryColor(const QColor& color)
{
    const RGBTriple triple = BorderColorCoding::rgbComponents(color);
    setPrimaryRGB(triple.red, triple.green, triple.blue);
}

void AppSettings::setSecondaryColor(const QColor& color)
{
    const RGBTriple triple = BorderColorCoding::rgbComponents(color);
    setSecondaryRGB(triple.red, triple.green, triple.blue);
}

void AppSettings::setPrimaryRGB(std::optional<int> red, std::optional<int> green, std::optional<int> blue)
{
    const LookChangeScope scope(*this);
    if (red)
        publish(m_primaryRed, std::clamp(*red, 0, 255), QStringLiteral("primaryRed"),
            &AppSettings::primaryRedChanged);
    if (green)
        publish(m_primaryGreen, std::clamp(*green, 0, 255), QStringLiteral("primaryGreen"),
            &AppSettings::primaryGreenChanged);
    if (blue)
        publish(m_primaryBlue, std::clamp(*blue, 0, 255), QStringLiteral("primaryBlue"),
            &AppSettings::primaryBlueChanged);
}

void AppSettings::setSecondaryRGB(std::optional<int> red, std::optional<int> green, std::optional<int> blue)
{
    const LookChangeScope scope(*this);
    if (red)
        publish(m_secondaryRed, std::clamp(*red, 0, 255), QStringLiteral("secondaryRed"),
            &AppSettings::secondaryRedChanged);
    if (green)
        publish(m_secondaryGreen, std::clamp(*green, 0, 255), QStringLiteral("secondaryGreen"),
            &AppSettings::secondaryGreenChanged);
    if (blue)
        publish(m_secondaryBlue, std::clamp(*blue, 0, 255), QStringLiteral("secondaryBlue"),
            &AppSettings::secondaryBlueChanged);
}

void AppSettings::swapBorderSettings()
{
    const LookChangeScope scope(*this);
    const WidthUnit unit = m_primaryWidthUnit;
    const int pixel = m_primaryWidthPixel;
    const double percent = m_primaryWidthPercent;
    const RGBTriple color {m_primaryRed, m_primaryGreen, m_primaryBlue};

    setPrimaryWidthUnit(m_secondaryWidthUnit);
    setPrimaryWidthPixel(m_secondaryWidthPixel);
    setPrimaryWidthPercent(m_secondaryWidthPercent);
    setPrimaryRGB(m_secondaryRed, m_secondaryGreen, m_secondaryBlue);

    setSecondaryWidthUnit(unit);
    setSecondaryWidthPixel(pixel);
    setSecondaryWidthPercent(percent);
    setSecondaryRGB(color.red, color.green, color.blue);
}

void AppSettings::rollRandomizeBordersSeed()
{
    m_randomizeBordersSeed = drawSeed();
    Q_EMIT randomizeBordersSeedChanged(m_randomizeBordersSeed);
    writeText(QStringLiteral("randomizeBordersSeed"), QString::number(m_randomizeBordersSeed));
}

void AppSettings::setSmartColorMode(SmartColorMode value)
{
    const LookChangeScope scope(*this);
    m_smartColorMode = value;
    Q_EMIT smartColorModeChanged(m_smartColorMode);
    write(QStringLiteral("smartColorMode"), static_cast<int>(m_smartColorMode));
}

void AppSettings::setSmartColorPairIndex(int value)
{
    const LookChangeScope scope(*this);
    publish(m_smartColorPairIndex, value, QStringLiteral("smartColorPairIndex"),
        &AppSettings::smartColorPairIndexChanged);
}

void AppSettings::incrementTotalProcessed(qint64 count)
{
    if (count < 1)
        return;
    publish(m_totalProcessedCount, m_totalProcessedCount + count, QStringLiteral("totalProcessedCount"),
        &AppSettings::totalProcessedCountChanged);
}

void AppSettings::setReviewPromptNextThreshold(int value)
{
    publish(m_reviewPromptNextThreshold, std::max(value, 100), QStringLiteral("reviewPromptNextThreshold"),
        &AppSettings::reviewPromptNextThresholdChanged);
}

void AppSettings::setReviewPromptPendingThreshold(std::optional<int> value)
{
    m_reviewPromptPendingThreshold = value;
    Q_EMIT reviewPromptPendingThresholdChanged(m_reviewPromptPendingThreshold);
    if (value && *value >= 1)
        write(QStringLiteral("reviewPromptPendingThreshold"), *value);
    else
        m_defaults.remove(QStringLiteral("reviewPromptPendingThreshold"));
}

void AppSettings::setPreferredLanguageCode(const std::optional<QString>& code)
{
    const QString lowered = code.value_or(QString()).toLower();
    // Stored before the language switches: the switch makes every visible text retranslate, and a
    // text that reads the setting must find the new code.
    if (code && L10n::supportedLanguageCodes().contains(lowered)) {
        writeText(QStringLiteral("preferredLanguageCode"), lowered);
        m_preferredLanguageCode = lowered;
        L10n::setManualLanguageCode(lowered);
    } else {
        m_defaults.remove(QStringLiteral("preferredLanguageCode"));
        m_preferredLanguageCode = std::nullopt;
        L10n::setManualLanguageCode(std::nullopt);
    }
    Q_EMIT preferredLanguageCodeChanged(m_preferredLanguageCode);
}

void AppSettings::setPopoverHeight(double value)
{
    const double height = clampedReal(value, 560, 1800);
    if (std::abs(height - m_popoverHeight) < 1)
        return;
    publish(m_popoverHeight, height, QStringLiteral("popoverHeight"), &AppSettings::popoverHeightChanged);
}

void AppSettings::resetOutputPreferencesToDefaults()
{
    publish(m_overwriteOriginal, false, QStringLiteral("overwriteOriginal"),
        &AppSettings::overwriteOriginalChanged);
    publish(m_exportModeEnabled, false, QStringLiteral("exportModeEnabled"),
        &AppSettings::exportModeEnabledChanged);
    clearCustomOutputFolder();
    setOutputFormatMode(OutputFormatMode::original);
    setJPEGQuality(0.95);
    setHEICQuality(0.95);
    setPNGCompression(6);
    setTiffCompressionMode(TiffCompressionMode::original);
    setOutputMaxLongEdge(0);
    setSharpenAfterDownscale(false);
    setPreserveSharpnessOnCrop(true);
    setAppendBorderInfoToFilename(true);
}

std::optional<RGBTriple> AppSettings::parseHex(const QString& text)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('#'));
    if (digits.size() == 3)
        digits = QString(2, digits[0]) + QString(2, digits[1]) + QString(2, digits[2]);
    if (digits.size() != 6)
        return std::nullopt;
    // One leading sign is accepted, as an integer reading would: the value is then taken in two's
    // complement, so "-00001" is all ones.
    QStringView magnitude(digits);
    bool negative = false;
    if (magnitude.startsWith(QLatin1Char('+')) || magnitude.startsWith(QLatin1Char('-'))) {
        negative = magnitude.front() == QLatin1Char('-');
        magnitude = magnitude.mid(1);
    }
    if (magnitude.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : magnitude) {
        const char16_t u = c.unicode();
        // Case is read here, not by upper-casing the text first: some characters upper-case into
        // several letters ("\uFB00" into "FF") and would pass for digits.
        const int digit = (u >= '0' && u <= '9') ? u - '0'
            : (u >= 'A' && u <= 'F')             ? u - 'A' + 10
            : (u >= 'a' && u <= 'f')             ? u - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    const quint64 bits = static_cast<quint64>(negative ? -value : value);
    return RGBTriple {int((bits >> 16) & 0xFF), int((bits >> 8) & 0xFF), int(bits & 0xFF)};
}
