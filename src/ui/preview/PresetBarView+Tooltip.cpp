// The tooltip of a preset slot: its name and how to use it, then the look stored in it, one line
// per part of the look that is on. Numbers are written the same way in every language.

#include "BorderColorCoding.h"
#include "L10n.h"
#include "OutputAspectRatioPreset.h"
#include "PresetBarView.h"
#include "SettingEnums.h"
#include "SmartColorModeLabel.h"
#include "SmartColorPair.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Sets the details off beneath their heading, and also separates a width from its colour.
const QString indent = QStringLiteral("  ");

// The value rounded toward zero, as a whole number.
QString integerPart(double value)
{
    // Infinity and NaN have no whole part to print, so they read as 0.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double whole = std::trunc(value);
    // Truncating -0.4 gives negative zero, which could print as "-0"; comparing with 0 catches it
    // and puts a plain zero in its place.
    return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
}

QString oneDecimal(double value)
{
    // asprintf ignores the locale, so the decimal separator is a point in every language. Unlike
    // integerPart this rounds: 12.38 becomes 12.4.
    return QString::asprintf("%.1f", value);
}

QString widthText(const QString& unit, qint64 pixels, double percent)
{
    // Any unit other than "percent" is read as pixels, an unknown or empty one included.
    if (unit == QLatin1String("percent"))
        return oneDecimal(percent) + QLatin1Char('%');
    return QString::number(pixels) + QStringLiteral(" px");
}

QString colorText(qint64 red, qint64 green, qint64 blue)
{
    // Clamped while still 64 bits wide, because narrowing a huge stored number to int first could
    // change it into another value. A stored 300 becomes 255 and -5 becomes 0.
    const auto component = [](qint64 value) { return int(std::clamp<qint64>(value, 0, 255)); };
    return BorderColorCoding::hex(component(red), component(green), component(blue));
}

QString blackAndWhiteLookName(const QString& look)
{
    // A stored name that matches no look is shown as neutral.
    switch (enumFromRawValue<BlackAndWhiteLook>(look).value_or(BlackAndWhiteLook::neutral)) {
    case BlackAndWhiteLook::highContrast:
        return L10n::t(L10nKey::blackAndWhiteHighContrast);
    case BlackAndWhiteLook::matte:
        return L10n::t(L10nKey::blackAndWhiteMatte);
    case BlackAndWhiteLook::neutral:
        break;
    }
    return L10n::t(L10nKey::blackAndWhiteNeutral);
}

QString filterLetter(const QString& filter)
{
    // The letters stay the same in every language. An unknown filter is treated like none and gets
    // the dash.
    switch (enumFromRawValue<BlackAndWhiteColorFilter>(filter).value_or(BlackAndWhiteColorFilter::none)) {
    case BlackAndWhiteColorFilter::yellow:
        return QStringLiteral("Y");
    case BlackAndWhiteColorFilter::red:
        return QStringLiteral("R");
    case BlackAndWhiteColorFilter::green:
        return QStringLiteral("G");
    case BlackAndWhiteColorFilter::blue:
        return QStringLiteral("B");
    case BlackAndWhiteColorFilter::none:
        break;
    }
    return QStringLiteral("—");
}

// The smart colours the look carries: the harmony pair with two frames, else the single mode.
// A stored pair index outside the table names no pair; the look then counts as having none.
std::optional<QString> smartColorLine(const PresetData& preset)
{
    // Carries its own two leading spaces, the same as `indent`, so the caller adds the line as it
    // is.
    const QString prefix = QStringLiteral("  Farbharmonie: ");
    // Pair indices count from 1; 0 or less means that no pair is chosen. Without a second frame
    // the pair is passed over even if one is stored.
    if (preset.doubleBorderEnabled && preset.smartColorPairIndex >= 1) {
        if (const std::optional<SmartColorPair> pair = SmartColorPair::atIndex(preset.smartColorPairIndex))
            return prefix + QStringLiteral("① ") + pillLabel(pair->primaryMode) + QStringLiteral("  ② ")
                + pillLabel(pair->secondaryMode);
    }
    // Also reached when two frames are on but their index names no pair, so a single mode stored
    // beside it is still shown.
    const std::optional<SmartColorMode> mode = smartColorModeFromRawValue(preset.smartColorMode);
    if (!mode || *mode == SmartColorMode::none)
        return std::nullopt;
    return prefix + pillLabel(*mode);
}

} // namespace

// Describes the preset passed in, not the current settings. The words are looked up at the time of
// the call, so the text has to be built again after a change of language, which showTooltips does.
QString PresetBarView::presetTooltip(const PresetData& p, int index)
{
    QStringList lines;
    // Slots count from 0 inside and from 1 for the reader. The empty string leaves a blank line
    // between the instructions and the look.
    lines << L10n::tf(L10nKey::presetSlotA11yFmt, index + 1) << L10n::t(L10nKey::presetSaveTooltip)
          << QString();

    // Built before the branch because both use it: alone for a single frame, or as the inside line
    // of a double one.
    const QString first = widthText(p.primaryWidthUnit, p.primaryWidthPixel, p.primaryWidthPercent) + indent
        + colorText(p.primaryRed, p.primaryGreen, p.primaryBlue);
    if (p.doubleBorderEnabled) {
        const QString second = widthText(p.secondaryWidthUnit, p.secondaryWidthPixel, p.secondaryWidthPercent)
            + indent + colorText(p.secondaryRed, p.secondaryGreen, p.secondaryBlue);
        lines << L10n::t(L10nKey::doubleFrame)
              << indent + L10n::t(L10nKey::inside) + QStringLiteral(":  ") + first
              << indent + L10n::t(L10nKey::outside) + QStringLiteral(":  ") + second;
    } else {
        lines << L10n::t(L10nKey::singleFrame) << indent + first;
    }

    // Both corner lines stand on their own: a stored look may carry both flags.
    if (p.roundedCornersEnabled)
        lines << indent + L10n::t(L10nKey::roundedCorners) + QStringLiteral(": ")
                + integerPart(p.cornerRadiusPercent) + QLatin1Char('%');
    if (p.beveledCornersEnabled)
        lines << indent + L10n::t(L10nKey::beveledCorners) + QStringLiteral(": ")
                + integerPart(p.bevelDepthPercent) + QLatin1Char('%');
    // In order: offset, blur, opacity and angle, for example "2.0% / 5.5% / 40% / 315°". Offset
    // and blur keep a decimal, while the other two are cut to whole numbers.
    if (p.shadowEnabled)
        lines << indent + L10n::t(L10nKey::shadow) + QStringLiteral(": ") + oneDecimal(p.shadowOffsetPercent)
                + QStringLiteral("% / ") + oneDecimal(p.shadowBlurPercent) + QStringLiteral("% / ")
                + integerPart(p.shadowOpacityPercent) + QStringLiteral("% / ")
                + integerPart(p.shadowAngleDegrees) + QStringLiteral("°");
    // Look, intensity and filter letter. With no filter the line still ends in the dash, so it has
    // three parts in every case.
    if (p.blackAndWhiteEnabled)
        lines << indent + L10n::t(L10nKey::blackAndWhite) + QStringLiteral(": ")
                + blackAndWhiteLookName(p.blackAndWhiteLook) + QStringLiteral(" · ")
                + integerPart(p.blackAndWhiteIntensity) + QStringLiteral("% · ")
                + filterLetter(p.blackAndWhiteColorFilter);

    // An unknown stored format counts as the original one, and the original gets no line at all.
    const OutputAspectRatioPreset aspect
        = enumFromRawValue<OutputAspectRatioPreset>(p.outputAspectRatioPreset)
              .value_or(OutputAspectRatioPreset::original);
    if (aspect != OutputAspectRatioPreset::original) {
        // The one place where fit and fill are told apart; a polaroid fills.
        const OutputAspectMode mode
            = enumFromRawValue<OutputAspectMode>(p.outputAspectMode).value_or(OutputAspectMode::fit);
        // A stored mode that can't be read has already become fit by this point; every mode other
        // than fit is labelled as fill.
        lines << indent + L10n::t(L10nKey::format) + QStringLiteral(": ") + shortLabel(aspect)
                + QStringLiteral(" · ")
                + L10n::t(mode == OutputAspectMode::fit ? L10nKey::aspectModeFit : L10nKey::aspectModeFill);
    }

    if (const std::optional<QString> smart = smartColorLine(p))
        lines << *smart;
    // Joining puts breaks only between lines, so the tooltip has no empty last line.
    return lines.join(QLatin1Char('\n'));
}
