/*
 * Looks texts up by key in per-language tables read from JSON files. A lookup turns the key into
 * its name, works out the current language, takes that language's table from a shared cache or
 * loads it, and falls back step by step when the name is missing. One mutex guards the cache, the
 * folder, the language override and the load counter, while the manual choice lives in the user
 * defaults. The mutex is not recursive, so code holding it must not call back into functions that
 * take it.
 */
#include "L10n.h"

#include "UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <atomic>

std::optional<L10nKey> l10nKeyFromName(QStringView name)
{
    for (std::size_t index = 0; index < l10nKeyCount; ++index) {
        if (name == QLatin1StringView(l10nKeyNames[index]))
            return static_cast<L10nKey>(index);
    }
    return std::nullopt;
}

namespace {
const QString manualCodeKey = QStringLiteral("preferredLanguageCode");
const QString englishCode = QStringLiteral("en");

struct TableCache
{
    QMutex lock;
    QHash<QString, L10n::Table> tables;
    QString folder = QStringLiteral(":/l10n");
    std::optional<QStringList> preferredLanguages;
    int loads = 0;
};

TableCache& cache()
{
    static TableCache instance;
    return instance;
}

// Unreadable, not an object, or any value that is not a text: an empty table.
L10n::Table loadTable(const QString& folder, const QString& code)
{
    QFile file(folder + QLatin1Char('/') + code + QStringLiteral(".json"));
    // A failed open gives an empty table, so lookups in this language go on to English.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return {};
    const QJsonObject object = document.object();
    L10n::Table table;
    table.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return {};
        table.insert(it.key(), it.value().toString());
    }
    return table;
}

QStringList systemPreferredLanguages()
{
    {
        TableCache& c = cache();
        QMutexLocker lock(&c.lock);
        // An override holding an empty list still counts as set and leads to English; only nullopt
        // asks the system.
        if (c.preferredLanguages)
            return *c.preferredLanguages;
    }
    QStringList languages = QLocale::system().uiLanguages();
    // This fallback has the form "de_DE", with an underscore, which currentLanguageCode() turns
    // into a hyphen before splitting.
    if (languages.isEmpty())
        languages.append(QLocale::system().name());
    return languages;
}
} // namespace

const QStringList& L10n::supportedLanguageCodes()
{
    static const QStringList codes {"de", "en", "fr", "es", "it", "pt", "nl", "pl", "ja", "zh", "sv", "tr"};
    return codes;
}

std::optional<QString> L10n::manualLanguageCode()
{
    const std::optional<QString> stored = UserDefaults::standard().textValue(manualCodeKey);
    if (!stored)
        return std::nullopt;
    const QString code = stored->toLower();
    // A stored value outside the list counts as no choice, so the system language decides.
    if (!supportedLanguageCodes().contains(code))
        return std::nullopt;
    return code;
}

void L10n::setManualLanguageCode(const std::optional<QString>& code)
{
    const QString lowered = code.value_or(QString()).toLower();
    if (code && supportedLanguageCodes().contains(lowered))
        UserDefaults::standard().setText(manualCodeKey, lowered);
    else
        UserDefaults::standard().remove(manualCodeKey);
    {
        // The inner scope releases the lock before the signal: a directly connected slot that
        // calls t() would otherwise deadlock on it.
        TableCache& c = cache();
        QMutexLocker lock(&c.lock);
        c.tables.clear();
    }
    Q_EMIT notifier().languageChanged();
}

QString L10n::currentLanguageCode()
{
    if (const std::optional<QString> manual = manualLanguageCode())
        return *manual;
    const QStringList languages = systemPreferredLanguages();
    // Only the first preference counts: "pt_BR" becomes "pt-BR", then "pt", but "ko-KR" followed
    // by "de-DE" gives "en", not "de".
    QString first = languages.isEmpty() ? QString() : languages.first();
    first.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QStringList pieces = first.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return englishCode;
    const QString code = pieces.first().toLower();
    return supportedLanguageCodes().contains(code) ? code : englishCode;
}

L10n::Table L10n::table(const QString& code)
{
    TableCache& c = cache();
    QMutexLocker lock(&c.lock);
    if (auto it = c.tables.constFind(code); it != c.tables.constEnd())
        return it.value();
    // Loading under the lock: two threads asking for the same new language read it once.
    Table loaded = loadTable(c.folder, code);
    ++c.loads;
    // Empty tables from failed loads are cached and counted too, so a missing file is not tried
    // again until the cache is cleared.
    c.tables.insert(code, loaded);
    return loaded;
}

QString L10n::t(L10nKey key)
{
    const QString name = l10nKeyName(key);
    const QString code = currentLanguageCode();
    const Table current = table(code);
    if (auto it = current.constFind(name); it != current.constEnd())
        return it.value();
    // When the current language is English, its table has just been searched.
    if (code != englishCode) {
        const Table english = table(englishCode);
        if (auto it = english.constFind(name); it != english.constEnd())
            return it.value();
    }
    return name;
}

QString L10n::fill(const QString& format, const QStringList& arguments)
{
    QString result;
    result.reserve(format.size() + 16 * arguments.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size() || !format.at(i + 1).isDigit()) {
            result.append(c);
            continue;
        }
        qsizetype end = i + 1;
        int number = 0;
        // Takes at most two digits: with twelve arguments "%123" becomes argument 12 followed by
        // "3", while with one argument "%10" stays whole instead of using argument 1.
        while (end < format.size() && end < i + 3 && format.at(end).isDigit()) {
            number = number * 10 + format.at(end).digitValue();
            ++end;
        }
        if (number >= 1 && number <= arguments.size()) {
            result.append(arguments.at(number - 1));
            // The loop's own increment then steps past the last digit. Inserted text is never
            // scanned, so an argument containing "%2" stays literal.
            i = end - 1;
        } else {
            // Only the percent sign is copied here; the following rounds copy the digits.
            result.append(c);
        }
    }
    return result;
}

QString L10n::languageDisplayName(const QString& code)
{
    static const QHash<QString, QString> names {
        {"de", QStringLiteral("Deutsch")},
        {"en", QStringLiteral("English")},
        {"fr", QStringLiteral("Français")},
        {"es", QStringLiteral("Español")},
        {"it", QStringLiteral("Italiano")},
        {"pt", QStringLiteral("Português")},
        {"nl", QStringLiteral("Nederlands")},
        {"pl", QStringLiteral("Polski")},
        {"ja", QStringLiteral("日本語")},
        {"zh", QStringLiteral("简体中文")},
        {"sv", QStringLiteral("Svenska")},
        {"tr", QStringLiteral("Türkçe")},
    };
    const QString lowered = code.toLower();
    if (lowered == QLatin1String("system"))
        return t(L10nKey::languageSystem);
    // A code without an entry shows in capitals, "ko" as "KO".
    return names.value(lowered, lowered.toUpper());
}

L10nNotifier& L10n::notifier()
{
    static L10nNotifier instance;
    return instance;
}

void L10n::setTableFolder(const QString& folder)
{
    TableCache& c = cache();
    QMutexLocker lock(&c.lock);
    c.folder = folder;
    // Tables are keyed by language alone, so those from the old folder would otherwise still be
    // served.
    c.tables.clear();
}

void L10n::setSystemPreferredLanguages(const std::optional<QStringList>& languages)
{
    TableCache& c = cache();
    QMutexLocker lock(&c.lock);
    c.preferredLanguages = languages;
}

int L10n::tableLoadCount()
{
    TableCache& c = cache();
    QMutexLocker lock(&c.lock);
    // Clearing the cache does not reset this count, so compare the values before and after.
    return c.loads;
}
