/*
 * Turns a smart-colour mode into a short label: modeKey() picks the translation key, and
 * pillLabel() cuts the translated text down in a fixed order, bracket first, then one suffix, then
 * one prefix.
 */
#include "SmartColorModeLabel.h"

#include "L10n.h"

#include <array>

namespace {

L10nKey modeKey(SmartColorMode mode)
{
    switch (mode) {
    // With no mode chosen the label is that of the dominant mode.
    case SmartColorMode::none:
    case SmartColorMode::dominant:
        return L10nKey::smartColorDominant;
    case SmartColorMode::vibrant:
        return L10nKey::smartColorVibrant;
    case SmartColorMode::light:
        return L10nKey::smartColorLight;
    case SmartColorMode::dark:
        return L10nKey::smartColorDark;
    case SmartColorMode::edge:
        return L10nKey::smartColorEdge;
    case SmartColorMode::average:
        return L10nKey::smartColorAverage;
    case SmartColorMode::intense:
        return L10nKey::smartColorIntense;
    }
    return L10nKey::smartColorDominant;
}

} // namespace

QString pillLabel(SmartColorMode mode)
{
    // The pills are narrow: the mode names of every language are cut to their distinctive word by
    // dropping the explanation in brackets and the word for "colour" at either end.
    static const std::array<QLatin1StringView, 5> suffixes {
        QLatin1StringView(" Farbe"),
        QLatin1StringView("sfarbe"),
        QLatin1StringView("farbe"),
        QLatin1StringView(" color"),
        QLatin1StringView(" Color"),
    };
    // The trailing space keeps "Color " from matching a text that starts with "Colore ", so the
    // order here does not matter.
    static const std::array<QString, 8> prefixes {
        QStringLiteral("Couleur "),
        QStringLiteral("Color "),
        QStringLiteral("Colore "),
        QStringLiteral("Cor "),
        QStringLiteral("Kleur "),
        QStringLiteral("Kolor "),
        QStringLiteral("Färg "),
        QStringLiteral("Renk "),
    };

    QString text = L10n::t(modeKey(mode));
    // The bracket goes first, because a suffix is found only at the very end of the text.
    if (const qsizetype bracket = text.indexOf(QLatin1StringView(" (")); bracket >= 0)
        text.truncate(bracket);
    // The first match ends the search, so "sfarbe" has to stand before "farbe":
    // "Durchschnittsfarbe" then becomes "Durchschnitt" and not "Durchschnitts".
    for (const QLatin1StringView& suffix : suffixes) {
        if (text.endsWith(suffix)) {
            text.chop(suffix.size());
            break;
        }
    }
    for (const QString& prefix : prefixes) {
        if (text.startsWith(prefix)) {
            text.remove(0, prefix.size());
            break;
        }
    }
    return text;
}
