/*
 * Picks one wording out of those the caller passes: value() asks L10n for the current language
 * code and valueForCode() compares it with the known codes, falling back to English.
 */
#include "ImageEditText.h"

#include "L10n.h"

#include <array>
#include <utility>

namespace ImageEditText {

QString valueForCode(const QString& code, const QString& de, const QString& en, const OtherLanguages& others)
{
    if (code == QLatin1String("de"))
        return de;
    const std::array<std::pair<const char*, const std::optional<QString>*>, 10> variants {{
        {"fr", &others.fr},
        {"es", &others.es},
        {"it", &others.it},
        {"pt", &others.pt},
        {"nl", &others.nl},
        {"pl", &others.pl},
        {"ja", &others.ja},
        {"zh", &others.zh},
        {"sv", &others.sv},
        {"tr", &others.tr},
    }};
    // The comparison is exact and case-sensitive, so a code such as "fr-CA" reads the English
    // text.
    for (const auto& [name, text] : variants) {
        if (code == QLatin1String(name))
            return text->value_or(en);
    }
    return en;
}

QString value(const QString& de, const QString& en, const OtherLanguages& others)
{
    return valueForCode(L10n::currentLanguageCode(), de, en, others);
}

} // namespace ImageEditText
