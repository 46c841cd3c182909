#pragma once
// The editor's texts that live in its code instead of the localized tables: the caller gives the
// German and the English wording and any of the other ten, and gets the one for the current
// interface language; a language without a text of its own reads the English one.

#include <QString>

#include <optional>

namespace ImageEditText {

// The languages beside German and English, each optional; give them by name:
// value(u"Kurve"_s, u"Curve"_s, {.fr = u"Courbe"_s}).
struct OtherLanguages
{
    std::optional<QString> fr {}, es {}, it {}, pt {}, nl {}, pl {}, ja {}, zh {}, sv {}, tr {};
};

// The text for the current interface language, read afresh on every call; callable on any thread.
QString value(const QString& de, const QString& en, const OtherLanguages& others = {});
// The same choice for a given language code; a code outside the twelve reads the English text.
QString valueForCode(
    const QString& code, const QString& de, const QString& en, const OtherLanguages& others = {});

} // namespace ImageEditText
