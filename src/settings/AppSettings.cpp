/*
 * Holds the user's settings in memory on top of the UserDefaults store: load() fills the members
 * at construction and pulls stored numbers into range, and the setters then change, announce and
 * store them. Values of the border look sit together in m_look and pass through setLookValue or
 * publishLook, while most others have a member of their own and pass through publish. A
 * LookChangeScope around several look changes folds them into one lookChanged. Some settings
 * exclude each other, and their setters switch the opposite one off. The desktop's color scheme is
 * followed with a short delay and counts only while neither light nor dark is forced.
 */
#include "AppSettings.h"

#include "Clock.h"
#include "ImageEditSettings.h"
#include "L10n.h"
#include "SystemAppearance.h"
#include "UserDefaults.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr qint64 intMin = std::numeric_limits<int>::min();
// Upper bound for stored numbers that end up in an int, applied while they are still 64 bits wide
// so that the narrowing cannot change them.
constexpr qint64 intMax = std::numeric_limits<int>::max();

// A flag is a JSON boolean; the numbers 0 and 1 are taken too, as a person editing the file may write them.
bool readBool(const UserDefaults& defaults, const QString& key, bool fallback)
{
    if (const std::optional<bool> value = defaults.boolValue(key))
        return *value;
    // An empty optional equals neither 0 nor 1, so a missing key, a text or a number such as 2
    // drops through to the fallback.
    if (const std::optional<qint64> number = defaults.integerValue(key); number == 0 || number == 1)
        return *number == 1;
    return fallback;
}

// A fraction, a text or a missing key gives the default; the range applies to the result.
qint64 readInteger(
    const UserDefaults& defaults, const QString& key, qint64 fallback, qint64 lower, qint64 upper)
{
    // The clamp comes after the fallback is chosen: with bounds 0 and 20000 a stored 25000 gives
    // 20000, while 12.5 is no integer and gives the fallback.
    return std::clamp(defaults.integerValue(key).value_or(fallback), lower, upper);
}

double readReal(const UserDefaults& defaults, const QString& key, double fallback, double lower, double upper)
{
    // A whole number in the file is accepted as well, since realValue takes any JSON number.
    return clampedReal(defaults.realValue(key).value_or(fallback), lower, upper);
}

// Choices are stored as their raw text. A text that enumFromRawValue does not know gives the
// fallback, just as a missing key does; the stored text is left as it is.
template <typename E>
E readEnum(const UserDefaults& defaults, const QString& key, E fallback)
{
    if (const std::optional<QString> text = defaults.textValue(key))
        return enumFromRawValue<E>(*text).value_or(fallback);
    return fallback;
}

// A setting of the look as its row reads and clamps it.
template <typename T>
T readLook(const UserDefaults& defaults, const LookField<T>& field)
{
    const QString key = QString::fromLatin1(field.key);
    // The kind of the row is settled at compile time, so only the matching branch is instantiated
    // for T; the others would not have to convert to it. A numbered choice is the one enum stored
    // as an integer, and a number that names no mode gives the row's default.
    if constexpr (kindOf<decltype(field)> == LookFieldKind::flag)
        return readBool(defaults, key, field.defaultValue);
    else if constexpr (kindOf<decltype(field)> == LookFieldKind::integer)
        return int(readInteger(defaults, key, field.defaultValue, qint64(field.lower), qint64(field.upper)));
    else if constexpr (kindOf<decltype(field)> == LookFieldKind::real)
        return readReal(defaults, key, field.defaultValue, field.lower, field.upper);
    else if constexpr (kindOf<decltype(field)> == LookFieldKind::numberedChoice)
        return smartColorModeFromRawValue(defaults.integerValue(key).value_or(int(field.defaultValue)))
            .value_or(field.defaultValue);
    else
        return readEnum(defaults, key, field.defaultValue);
}

// Unsigned decimal digits with an optional leading plus sign, at most 2^64 - 1.
std::optional<quint64> parseSeedText(const QString& text)
{
    QStringView digits(text);
    if (digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    // Tested after the sign is gone, so a lone "+" is refused too.
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : digits) {
        // Compared with the ASCII digits rather than by Unicode class, which would let digits of
        // other scripts through and break the subtraction below.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const quint64 digit = static_cast<quint64>(c.unicode() - '0');
        // Checked before multiplying, since unsigned overflow would wrap silently. The largest
        // seed is 18446744073709551615: with 1844674407370955161 read so far, a last digit 5 still
        // passes, while 6 lowers the limit to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Reads a seed in the text form this class writes, or as a plain JSON number. None means that
// nothing usable is stored, and load() then draws a new seed; a text that does not parse ends
// there as well, because it is not a number either.
std::optional<quint64> readSeed(const UserDefaults& defaults, const QString& key)
{
    if (const std::optional<QString> text = defaults.textValue(key)) {
        if (const std::optional<quint64> parsed = parseSeedText(*text))
            return parsed;
    }
    const QJsonValue stored = defaults.object(key);
    if (!stored.isDouble())
        return std::nullopt;
    // -1, for example, becomes 18446744073709551615.
    if (const std::optional<qint64> integer = defaults.integerValue(key))
        return static_cast<quint64>(*integer); // a negative number wraps, as its unsigned value
    // Reached by fractions and by numbers that integerValue cannot return as a qint64.
    const double real = stored.toDouble();
    if (!std::isfinite(real))
        return std::nullopt;
    // As a double this literal rounds up to 2^64, the first value that no longer fits. Converting
    // it or anything larger to quint64 would be undefined, so such numbers stop at the maximum.
    if (real >= 18446744073709551615.0)
        return std::numeric_limits<quint64>::max();
    // The fraction is cut off: 12.5 gives seed 12.
    if (real >= 0)
        return static_cast<quint64>(real);
    // Below the signed range a number saturates at its end, as one beyond the unsigned range does.
    constexpr double signedLowest = -9223372036854775808.0;
    // The detour over qint64 is needed because converting a negative real straight to an unsigned
    // type is undefined. -1.5 is cut to -1 and wraps to 2^64 - 1; -1e30 is first raised to -2^63
    // and ends as 2^63.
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

// The store is bound here for the life of the object. A store installed later through
// UserDefaults::setStandard does not reach it, and one installed before must outlive it.
AppSettings::AppSettings(QObject* parent)
    : QObject(parent)
    , m_defaults(UserDefaults::standard())
{
    load();
}

AppSettings::~AppSettings() = default;

// Sets the members directly and emits none of their change signals. The ranges and fallbacks
// repeat those of the setters and of resetOutputPreferencesToDefaults(), so they have to be
// changed together.
void AppSettings::load()
{
    const UserDefaults& d = m_defaults;
    // One pass over the table of look rows fills m_look; each row brings its own key, default and
    // limits.
    forEachLookField([this, &d](const auto& field) { m_look.*field.member = readLook(d, field); });
    m_overwriteOriginal = readBool(d, QStringLiteral("overwriteOriginal"), false);
    const bool storedExport = readBool(d, QStringLiteral("exportModeEnabled"), false);
    // Overwriting wins when the file has both flags on. The correction is also written back, so
    // export mode does not come back by itself once overwriting is switched off.
    m_exportModeEnabled = storedExport && !m_overwriteOriginal;
    if (storedExport && m_overwriteOriginal)
        write(QStringLiteral("exportModeEnabled"), false);
    m_appendBorderInfoToFilename = readBool(d, QStringLiteral("appendBorderInfoToFilename"), true);
    m_outputDestinationMode
        = readEnum(d, QStringLiteral("outputDestinationMode"), OutputDestinationMode::originalFolder);
    // These two stay empty when their key is missing, which is how setOutputDestinationBookmark
    // stores "no folder".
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
    // The file may have been edited by hand: a quality of 0 is raised to 0.05 and one of 95
    // lowered to 1.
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
        // Stored at once, so the next start reads this seed instead of drawing another.
        m_randomizeBordersSeed = drawSeed();
        writeText(QStringLiteral("randomizeBordersSeed"), QString::number(m_randomizeBordersSeed));
    }
    // A missing key or any number other than 1 and 2 means primary.
    const qint64 target = d.integerValue(QStringLiteral("smartColorTarget")).value_or(0);
    m_smartColorTarget = target == 1 ? SmartColorTarget::secondary
        : target == 2                ? SmartColorTarget::both
                                     : SmartColorTarget::primary;
    m_smartColorFeatureEnabled = readBool(d, QStringLiteral("smartColorFeatureEnabled"), true);
    m_totalProcessedCount
        = readInteger(d, QStringLiteral("totalProcessedCount"), 0, 0, std::numeric_limits<qint64>::max());
    m_reviewPromptNextThreshold
        = int(readInteger(d, QStringLiteral("reviewPromptNextThreshold"), 100, 100, intMax));
    // A number out of range is ignored here, not clamped: clamping would turn a meaningless entry
    // into a pending threshold.
    if (const std::optional<qint64> pending = d.integerValue(QStringLiteral("reviewPromptPendingThreshold"));
        pending && *pending > 0 && *pending <= intMax)
        m_reviewPromptPendingThreshold = int(*pending);
    m_reviewPromptDisabled = readBool(d, QStringLiteral("reviewPromptDisabled"), false);
    m_reviewPromptForceOnNextLaunch = readBool(d, QStringLiteral("reviewPromptForceOnNextLaunch"), false);
    m_preferredLanguageCode = d.textValue(QStringLiteral("preferredLanguageCode"));
    m_interfaceAppearanceMode
        = readEnum(d, QStringLiteral("interfaceAppearanceMode"), InterfaceAppearanceMode::system);
    m_popoverHeight = readReal(d, QStringLiteral("popoverHeight"), 760, 560, 1800);

    // Costs no write when the key is absent, since remove() then returns before marking the store
    // as changed.
    m_defaults.remove(QStringLiteral("AppleLanguages"));
    L10n::setManualLanguageCode(m_preferredLanguageCode);

    // Read directly this once, so resolvedColorScheme() has a scheme to give before the first
    // theme change arrives.
    m_observedSystemColorScheme = SystemAppearance::shared().currentScheme();
    m_themeObserver = connect(&SystemAppearance::shared(), &SystemAppearance::themeChanged, this,
        &AppSettings::scheduleSystemSchemeRead);
}

void AppSettings::scheduleSystemSchemeRead()
{
    // A short delay lets the desktop finish switching before the scheme is read.
    Clock::shared().schedule(seconds(0.05), this, [this] {
        // Read when the delay ends, not when it starts. Two theme signals in quick succession
        // schedule two reads; the first one records the scheme, and the second finds it unchanged
        // and stays silent.
        const ColorScheme scheme = SystemAppearance::shared().currentScheme();
        // Announced only when it changed: listeners re-colour whole panels, and a read that finds
        // the same scheme must not set them working.
        if (scheme == m_observedSystemColorScheme)
            return;
        // Stored before the signal, so a listener that asks resolvedColorScheme() gets the new
        // answer.
        m_observedSystemColorScheme = scheme;
        Q_EMIT observedSystemColorSchemeChanged(m_observedSystemColorScheme);
    });
}

// Only schedules the read: on return the observed scheme is still the old one, and a change
// arrives later through the signal.
void AppSettings::refreshObservedSystemColorScheme()
{
    scheduleSystemSchemeRead();
}

// Emits the change signal of a look field known only by its row. The row's key is looked up as a
// property name, so the two have to match exactly; value must point to an object of the given
// type.
void AppSettings::announceLook(const char* key, const void* value, QMetaType type)
{
    const int index = metaObject()->indexOfProperty(key);
    // A key without a property of that name is passed over silently, so a renamed property would
    // stop announcing without any error.
    if (index < 0)
        return;
    const QMetaMethod signal = metaObject()->property(index).notifySignal();
    // The direct call runs the signal before returning, so the raw pointer in value is used only
    // while the caller's field still exists.
    signal.invoke(this, Qt::DirectConnection, QGenericArgument(type.name(), value));
}

// A flag goes to the store as a JSON boolean, not as 0 or 1; the integer overloads below share one
// 64-bit form.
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

// Built from the three channels on each call, so there is no second copy of the color to keep in
// step with m_look.
QColor AppSettings::primaryColor() const
{
    return BorderColorCoding::colorFromTriple({m_look.primaryRed, m_look.primaryGreen, m_look.primaryBlue});
}

QColor AppSettings::secondaryColor() const
{
    return BorderColorCoding::colorFromTriple(
        {m_look.secondaryRed, m_look.secondaryGreen, m_look.secondaryBlue});
}

QString AppSettings::primaryHex() const
{
    return BorderColorCoding::hex(m_look.primaryRed, m_look.primaryGreen, m_look.primaryBlue);
}

QString AppSettings::secondaryHex() const
{
    return BorderColorCoding::hex(m_look.secondaryRed, m_look.secondaryGreen, m_look.secondaryBlue);
}

// None means that the user forces nothing and the desktop decides.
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

// A forced mode wins. Otherwise this is the last scheme observed, which trails a desktop switch by
// the delay in scheduleSystemSchemeRead().
ColorScheme AppSettings::resolvedColorScheme() const
{
    return resolvedNSAppearance().value_or(m_observedSystemColorScheme);
}

// Says whether the border info really goes into the filename, which can differ from the stored
// choice. The order of the tests matters: overwriting rules it out first, and export mode then
// follows the choice even when the destination is the original folder. Without either mode, that
// destination always adds the info, so a stored false still gives true there.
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

// The member pointer alone names the field here, while settings outside the look hand their key
// and signal to publish themselves.
void AppSettings::setPrimaryWidthUnit(WidthUnit value)
{
    setLookValue(&BorderLook::primaryWidthUnit, value);
}

void AppSettings::setPrimaryWidthPixel(int value)
{
    setLookValue(&BorderLook::primaryWidthPixel, value);
}

void AppSettings::setPrimaryWidthPercent(double value)
{
    setLookValue(&BorderLook::primaryWidthPercent, value);
}

void AppSettings::setDoubleBorderEnabled(bool value)
{
    setLookValue(&BorderLook::doubleBorderEnabled, value);
}

void AppSettings::setSecondaryWidthUnit(WidthUnit value)
{
    setLookValue(&BorderLook::secondaryWidthUnit, value);
}

void AppSettings::setSecondaryWidthPixel(int value)
{
    setLookValue(&BorderLook::secondaryWidthPixel, value);
}

void AppSettings::setSecondaryWidthPercent(double value)
{
    setLookValue(&BorderLook::secondaryWidthPercent, value);
}

// Lives outside m_look, so taking or applying a preset leaves it alone.
void AppSettings::setAppendBorderInfoToFilename(bool value)
{
    publish(m_appendBorderInfoToFilename, value, QStringLiteral("appendBorderInfoToFilename"),
        &AppSettings::appendBorderInfoToFilenameChanged);
}

void AppSettings::setCornerRadiusPercent(double value)
{
    setLookValue(&BorderLook::cornerRadiusPercent, value);
}

void AppSettings::setRoundedCornersOuterBorderStraight(bool value)
{
    setLookValue(&BorderLook::roundedCornersOuterBorderStraight, value);
}

void AppSettings::setBevelDepthPercent(double value)
{
    setLookValue(&BorderLook::bevelDepthPercent, value);
}

void AppSettings::setShadowEnabled(bool value)
{
    setLookValue(&BorderLook::shadowEnabled, value);
}

void AppSettings::setShadowOffsetPercent(double value)
{
    setLookValue(&BorderLook::shadowOffsetPercent, value);
}

void AppSettings::setShadowBlurPercent(double value)
{
    setLookValue(&BorderLook::shadowBlurPercent, value);
}

void AppSettings::setShadowOpacityPercent(double value)
{
    setLookValue(&BorderLook::shadowOpacityPercent, value);
}

void AppSettings::setShadowAngleDegrees(double value)
{
    setLookValue(&BorderLook::shadowAngleDegrees, value);
}

void AppSettings::setBlackAndWhiteEnabled(bool value)
{
    setLookValue(&BorderLook::blackAndWhiteEnabled, value);
}

void AppSettings::setBlackAndWhiteLook(BlackAndWhiteLook value)
{
    setLookValue(&BorderLook::blackAndWhiteLook, value);
}

void AppSettings::setBlackAndWhiteIntensity(double value)
{
    setLookValue(&BorderLook::blackAndWhiteIntensity, value);
}

void AppSettings::setBlackAndWhiteColorFilter(BlackAndWhiteColorFilter value)
{
    setLookValue(&BorderLook::blackAndWhiteColorFilter, value);
}

void AppSettings::setOutputAspectRatioPreset(OutputAspectRatioPreset value)
{
    setLookValue(&BorderLook::outputAspectRatioPreset, value);
}

void AppSettings::setOutputAspectMode(OutputAspectMode value)
{
    setLookValue(&BorderLook::outputAspectMode, value);
}

void AppSettings::setOutputBackgroundStyle(OutputBackgroundStyle value)
{
    setLookValue(&BorderLook::outputBackgroundStyle, value);
}

void AppSettings::setNimbusTone(NimbusTone value)
{
    setLookValue(&BorderLook::nimbusTone, value);
}

void AppSettings::setNimbusIntensityPercent(double value)
{
    setLookValue(&BorderLook::nimbusIntensityPercent, value);
}

void AppSettings::setNimbusSpreadPercent(double value)
{
    setLookValue(&BorderLook::nimbusSpreadPercent, value);
}

void AppSettings::setNimbusFocusPercent(double value)
{
    setLookValue(&BorderLook::nimbusFocusPercent, value);
}

// Changes the mode only; the chosen folder's bookmark and path are kept. clearCustomOutputFolder()
// drops them as well.
void AppSettings::setOutputDestinationMode(OutputDestinationMode value)
{
    publish(m_outputDestinationMode, value, QStringLiteral("outputDestinationMode"),
        &AppSettings::outputDestinationModeChanged);
}

// Clamped before it is published, so that what is passed on is already in range: 1.2 becomes 1.
// The other numeric output setters do the same with their own limits.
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

// Switching this on forces three other settings: no export mode, the original folder and the
// original format. Their former values are not remembered, so switching it off again restores none
// of them.
void AppSettings::setOverwriteOriginal(bool value)
{
    publish(m_overwriteOriginal, value, QStringLiteral("overwriteOriginal"),
        &AppSettings::overwriteOriginalChanged);
    // Off has no side effects; both this and export mode may be off together.
    if (!value)
        return;
    // These settings are published one after another with no scope to gather them, so a listener
    // to an earlier signal may still find the later ones unchanged.
    publish(m_exportModeEnabled, false, QStringLiteral("exportModeEnabled"),
        &AppSettings::exportModeEnabledChanged);
    publish(m_outputDestinationMode, OutputDestinationMode::originalFolder,
        QStringLiteral("outputDestinationMode"), &AppSettings::outputDestinationModeChanged);
    publish(m_outputFormatMode, OutputFormatMode::original, QStringLiteral("outputFormatMode"),
        &AppSettings::outputFormatModeChanged);
}

// The counterpart of setOverwriteOriginal: switching export mode on clears overwriting, which
// keeps the two from being on together. The destination and format that overwriting had forced
// stay as they are.
void AppSettings::setExportModeEnabled(bool value)
{
    publish(m_exportModeEnabled, value, QStringLiteral("exportModeEnabled"),
        &AppSettings::exportModeEnabledChanged);
    if (value)
        publish(m_overwriteOriginal, false, QStringLiteral("overwriteOriginal"),
            &AppSettings::overwriteOriginalChanged);
}

// While overwriting is on, the requested format is dropped rather than kept for later, so it has
// to be set again once overwriting ends.
void AppSettings::setOutputFormatMode(OutputFormatMode value)
{
    // An original is replaced in its own format, whatever was asked.
    publish(m_outputFormatMode, m_overwriteOriginal ? OutputFormatMode::original : value,
        QStringLiteral("outputFormatMode"), &AppSettings::outputFormatModeChanged);
}

void AppSettings::setRoundedCornersEnabled(bool value)
{
    // The scope spans both changes, so lookChanged comes once, after the two corner styles agree.
    const LookChangeScope scope(*this);
    publishLook(&BorderLook::roundedCornersEnabled, value);
    // Only switching on touches the other style; switching off leaves it alone, so plain corners
    // are possible.
    if (value)
        publishLook(&BorderLook::beveledCornersEnabled, false);
}

void AppSettings::setBeveledCornersEnabled(bool value)
{
    const LookChangeScope scope(*this);
    publishLook(&BorderLook::beveledCornersEnabled, value);
    if (value)
        publishLook(&BorderLook::roundedCornersEnabled, false);
}

// Replaces the bookmark and the display path together. Nothing is compared first: both signals go
// out on each call, even for the same folder, and the bookmark's comes before the path has
// changed.
void AppSettings::setOutputDestinationBookmark(
    const std::optional<QByteArray>& bookmark, const std::optional<QString>& pathDisplay)
{
    m_outputDestinationBookmark = bookmark;
    Q_EMIT outputDestinationBookmarkChanged(m_outputDestinationBookmark);
    // No bookmark is stored as a missing key, which load() reads back as none.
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

// The mode falls back together with the folder, so it does not go on pointing at a custom folder
// that is no longer known.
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

// A channel left out keeps its value: giving only green changes green alone. Several channels at
// once still make a single lookChanged, because the scope closes after the last.
void AppSettings::setPrimaryRGB(std::optional<int> red, std::optional<int> green, std::optional<int> blue)
{
    const LookChangeScope scope(*this);
    // Tests whether a value was given, not the value itself, so a red of 0 is applied.
    if (red)
        publishLook(&BorderLook::primaryRed, *red);
    if (green)
        publishLook(&BorderLook::primaryGreen, *green);
    if (blue)
        publishLook(&BorderLook::primaryBlue, *blue);
}

void AppSettings::setSecondaryRGB(std::optional<int> red, std::optional<int> green, std::optional<int> blue)
{
    const LookChangeScope scope(*this);
    if (red)
        publishLook(&BorderLook::secondaryRed, *red);
    if (green)
        publishLook(&BorderLook::secondaryGreen, *green);
    if (blue)
        publishLook(&BorderLook::secondaryBlue, *blue);
}

// Exchanges the width settings and colors of the two borders; whether the second border is enabled
// stays as it is.
void AppSettings::swapBorderSettings()
{
    // The setters called below may open scopes of their own. Those only raise and lower the depth
    // counter, and lookChanged waits for this outermost one, which compares the look with the one
    // before the swap; two equal borders therefore cause none.
    const LookChangeScope scope(*this);
    // The primary values are copied first because the next steps overwrite them; without the
    // copies both borders would end up with the secondary's settings.
    const WidthUnit unit = m_look.primaryWidthUnit;
    const int pixel = m_look.primaryWidthPixel;
    const double percent = m_look.primaryWidthPercent;
    const RGBTriple color {m_look.primaryRed, m_look.primaryGreen, m_look.primaryBlue};

    setPrimaryWidthUnit(m_look.secondaryWidthUnit);
    setPrimaryWidthPixel(m_look.secondaryWidthPixel);
    setPrimaryWidthPercent(m_look.secondaryWidthPercent);
    setPrimaryRGB(m_look.secondaryRed, m_look.secondaryGreen, m_look.secondaryBlue);

    setSecondaryWidthUnit(unit);
    setSecondaryWidthPixel(pixel);
    setSecondaryWidthPercent(percent);
    setSecondaryRGB(color.red, color.green, color.blue);
}

// The previous seed is replaced and not kept anywhere here. It is stored as decimal text because a
// seed may be above 2^63 - 1, which setInteger could not hold.
void AppSettings::rollRandomizeBordersSeed()
{
    m_randomizeBordersSeed = drawSeed();
    Q_EMIT randomizeBordersSeedChanged(m_randomizeBordersSeed);
    writeText(QStringLiteral("randomizeBordersSeed"), QString::number(m_randomizeBordersSeed));
}

void AppSettings::setSmartColorMode(SmartColorMode value)
{
    const LookChangeScope scope(*this);
    publishLook(&BorderLook::smartColorMode, value);
}

void AppSettings::setSmartColorPairIndex(int value)
{
    setLookValue(&BorderLook::smartColorPairIndex, value);
}

void AppSettings::incrementTotalProcessed(qint64 count)
{
    // Zero and negative counts are ignored, so a run that processed nothing causes neither a
    // signal nor a write.
    if (count < 1)
        return;
    publish(m_totalProcessedCount, m_totalProcessedCount + count, QStringLiteral("totalProcessedCount"),
        &AppSettings::totalProcessedCountChanged);
}

// The floor of 100 is the one load() applies: a request for 40 becomes 100.
void AppSettings::setReviewPromptNextThreshold(int value)
{
    publish(m_reviewPromptNextThreshold, std::max(value, 100), QStringLiteral("reviewPromptNextThreshold"),
        &AppSettings::reviewPromptNextThresholdChanged);
}

// Announced on each call, without comparing. Only values from 1 up are stored, the same ones
// load() accepts; anything else removes the key, so the next start finds no pending threshold.
void AppSettings::setReviewPromptPendingThreshold(std::optional<int> value)
{
    m_reviewPromptPendingThreshold = value;
    Q_EMIT reviewPromptPendingThresholdChanged(m_reviewPromptPendingThreshold);
    if (value && *value >= 1)
        write(QStringLiteral("reviewPromptPendingThreshold"), *value);
    else
        m_defaults.remove(QStringLiteral("reviewPromptPendingThreshold"));
}

// An unsupported code acts like none: it clears the earlier choice instead of keeping it, and the
// manual language is dropped. The code is lowered first, so capitals do not matter.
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
    // Sent last in both cases, when the store, the member and L10n already agree on the language.
    Q_EMIT preferredLanguageCodeChanged(m_preferredLanguageCode);
}

void AppSettings::setPopoverHeight(double value)
{
    // Clamped before the comparison, so dragging on beyond a limit gives the same height again and
    // ends at the test below.
    const double height = clampedReal(value, 560, 1800);
    // Changes under one unit are skipped, but they add up because the comparison is with the last
    // accepted height: from 760 a move to 760.6 is ignored, and the next one to 761.2 differs by
    // 1.2 and is taken.
    if (std::abs(height - m_popoverHeight) < 1)
        return;
    publish(m_popoverHeight, height, QStringLiteral("popoverHeight"), &AppSettings::popoverHeightChanged);
}

// Puts the output settings back to the fallbacks that load() uses for missing keys; a value
// changed in one place only would make a reset differ from a first start. The look and the window
// settings are not touched.
void AppSettings::resetOutputPreferencesToDefaults()
{
    publish(m_overwriteOriginal, false, QStringLiteral("overwriteOriginal"),
        &AppSettings::overwriteOriginalChanged);
    publish(m_exportModeEnabled, false, QStringLiteral("exportModeEnabled"),
        &AppSettings::exportModeEnabledChanged);
    // Removes the folder's bookmark and path too and sets the mode to the original folder.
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

// Reads a color from three or six hex digits in either case, with or without "#", and gives none
// for anything else. It changes no setting; the caller decides what to do with the result.
std::optional<RGBTriple> AppSettings::parseHex(const QString& text)
{
    QString digits = text.trimmed();
    // Removes each "#" wherever it stands, so "12#3456" reads like "123456".
    digits.remove(QLatin1Char('#'));
    // Each digit of the short form is doubled: "f80" becomes "ff8800".
    if (digits.size() == 3)
        digits = QString(2, digits[0]) + QString(2, digits[1]) + QString(2, digits[2]);
    // A sign counts as one of the six characters and leaves five digits. The short form cannot
    // carry one: "-12" is doubled to "--1122", and the second sign is then refused as a digit.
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
        // At most six digits get here, so the value stays within 24 bits and cannot overflow.
        value = value * 16 + digit;
    }
    const quint64 bits = static_cast<quint64>(negative ? -value : value);
    // Red is in the highest of the three bytes: "FF8800" gives 255, 136, 0. The masks also drop
    // the upper ones of a negative value, so "-00002" gives 255, 255, 254.
    return RGBTriple {int((bits >> 16) & 0xFF), int((bits >> 8) & 0xFF), int(bits & 0xFF)};
}
