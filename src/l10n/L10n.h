#pragma once
// Localized texts: which of the twelve languages is current, its table loaded once from the
// resources, and lookup with the fallback current language -> English -> the key's own name.
// Callable from any thread.

#include "L10nKey.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QStringList>

#include <concepts>
#include <optional>

// Emits languageChanged after the manual language changed, so visible texts can be looked up again.
class L10nNotifier : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void languageChanged();
};

class L10n
{
public:
    using Table = QHash<QString, QString>;

    // "de", "en", "fr", "es", "it", "pt", "nl", "pl", "ja", "zh", "sv", "tr"; English is the fallback.
    static const QStringList& supportedLanguageCodes();

    // The stored "preferredLanguageCode", lower-cased, when it is supported; else none.
    static std::optional<QString> manualLanguageCode();
    // Stores a supported code (lower-cased), removes the key for none, "system" or any other code;
    // either way empties the table cache so the next lookup loads afresh.
    static void setManualLanguageCode(const std::optional<QString>& code);

    // Worked out afresh on every call: the manual code, else the first preferred system language
    // cut to its language part, when supported; else "en".
    static QString currentLanguageCode();

    static Table table(const QString& code);
    static QString t(L10nKey key);

    template <typename... Args> static QString tf(L10nKey key, const Args&... arguments)
    {
        return fill(t(key), QStringList {argumentText(arguments)...});
    }

    // Replaces %1 ... %99 in one pass. A placeholder without an argument stays as it is and an
    // argument without a placeholder is dropped, so a faulty translation shows oddly but never fails.
    static QString fill(const QString& format, const QStringList& arguments);

    // The name of a language in its own language, for the language picker.
    static QString languageDisplayName(const QString& code);

    static L10nNotifier& notifier();

    // For tests: where the tables are read from (default the resources), the system's preferred
    // languages (default the system locale's), and how many tables were read from disk.
    static void setTableFolder(const QString& folder);
    static void setSystemPreferredLanguages(const std::optional<QStringList>& languages);
    static int tableLoadCount();

private:
    static QString argumentText(const QString& text) { return text; }
    static QString argumentText(const char* text) { return QString::fromUtf8(text); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) static QString argumentText(T number) { return QString::number(number); }
    static QString argumentText(double number)
    {
        return QLocale::system().toString(number, 'g', QLocale::FloatingPointShortest);
    }
};
