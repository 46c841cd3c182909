/*
 * Checks the JSON tables built into the program's resources, one test row for each supported
 * language. The tests read the tables directly through table() instead of L10n::t(), because the
 * lookup's fallback to English would hide a missing text. They compare the keys with l10nKeyNames,
 * the placeholders and wording with the English table, and two tooltips with a list of keyboard
 * labels. Offending keys are mostly gathered first and reported together, so one run shows the
 * full list for a language.
 */
#include "L10n.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

// The shipped tables: every language has every key, and every format its English placeholders.
class TestLocalizationTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyLanguageHasEveryKey_data();
    void everyLanguageHasEveryKey();
    void formatsKeepTheirPlaceholders_data();
    void formatsKeepTheirPlaceholders();
    void translationsAreNotCopiesOfEnglish_data();
    void translationsAreNotCopiesOfEnglish();
    void theLongPressHintsNameTheKey_data();
    void theLongPressHintsNameTheKey();

private:
    // Gives an empty object when the file is missing, is not valid JSON or holds something other
    // than an object, so callers need to test for emptiness.
    static QJsonObject table(const QString& code);
    static QSet<QString> placeholders(const QString& text);
    void languages();
};

QJsonObject TestLocalizationTables::table(const QString& code)
{
    QFile file(QStringLiteral(":/l10n/%1.json").arg(code));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Returns a set, so neither order nor repetition counts: "%2 of %1" and "%1, %2, %1" both give %1
// and %2. A translation may therefore move its placeholders around.
QSet<QString> TestLocalizationTables::placeholders(const QString& text)
{
    // Static, so the pattern is compiled once and not for each text.
    static const QRegularExpression pattern(QStringLiteral("%[0-9]+"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
        found.insert(match.captured());
    return found;
}

// Shared by the data functions that want one row per supported language. It adds the column as
// well, so a caller must not add "code" again.
void TestLocalizationTables::languages()
{
    QTest::addColumn<QString>("code");
    for (const QString& code : L10n::supportedLanguageCodes())
        QTest::newRow(code.toLatin1().constData()) << code;
}

void TestLocalizationTables::everyLanguageHasEveryKey_data()
{
    languages();
}

void TestLocalizationTables::everyLanguageHasEveryKey()
{
    QFETCH(QString, code);
    const QJsonObject texts = table(code);
    QVERIFY2(!texts.isEmpty(), "the table is missing or not a JSON object");
    QStringList missing;
    // An absent key gives an undefined value, which is not a string, so one condition covers
    // absent, wrongly typed and blank texts. A text of nothing but spaces counts as missing.
    for (const char* name : l10nKeyNames) {
        const QJsonValue value = texts.value(QLatin1StringView(name));
        if (!value.isString() || value.toString().trimmed().isEmpty())
            missing.append(QString::fromLatin1(name));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing or empty: ") + missing.join(", ")));
    // The opposite direction: a key in the table that the program does not know, such as a
    // misspelt one or one left behind after its key was removed.
    QStringList unknown;
    for (const QString& key : texts.keys()) {
        if (!l10nKeyFromName(key))
            unknown.append(key);
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("not a key: ") + unknown.join(", ")));
}

void TestLocalizationTables::formatsKeepTheirPlaceholders_data()
{
    languages();
}

void TestLocalizationTables::formatsKeepTheirPlaceholders()
{
    QFETCH(QString, code);
    const QJsonObject english = table(QStringLiteral("en"));
    const QJsonObject texts = table(code);
    QStringList wrong;
    // Walks the English keys. A key absent from the translation reads as an empty text, so it is
    // reported here if the English has placeholders; otherwise everyLanguageHasEveryKey() is the
    // test that notices.
    for (auto it = english.begin(); it != english.end(); ++it) {
        if (placeholders(texts.value(it.key()).toString()) != placeholders(it.value().toString()))
            wrong.append(it.key());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("placeholders differ: ") + wrong.join(", ")));
    // Only formats carry placeholders, so a text looked up with t() never shows one.
    for (auto it = english.begin(); it != english.end(); ++it) {
        // Looks at the English texts alone, which is enough: the check above has just shown that
        // this language has the same placeholders key by key.
        if (!it.key().endsWith(QLatin1String("Fmt")))
            QVERIFY2(placeholders(it.value().toString()).isEmpty(), qPrintable(it.key()));
    }
}

void TestLocalizationTables::translationsAreNotCopiesOfEnglish_data()
{
    QTest::addColumn<QString>("code");
    for (const QString& code : L10n::supportedLanguageCodes()) {
        // English compared with itself would be equal throughout and fail the test.
        if (code != QLatin1String("en"))
            QTest::newRow(code.toLatin1().constData()) << code;
    }
}

void TestLocalizationTables::translationsAreNotCopiesOfEnglish()
{
    QFETCH(QString, code);
    const QJsonObject english = table(QStringLiteral("en"));
    const QJsonObject texts = table(code);
    // The limit is a fifth of the English keys by whole-number division: with 104 keys it is 20,
    // so 19 equal texts pass and 20 fail. A key absent from the translation is undefined and does
    // not count as equal.
    int same = 0;
    for (auto it = english.begin(); it != english.end(); ++it) {
        if (texts.value(it.key()) == it.value())
            ++same;
    }
    // Names, formats and key labels may stay as they are; most texts may not.
    QVERIFY2(same < english.size() / 5, qPrintable(QStringLiteral("%1 texts equal the English").arg(same)));
}

void TestLocalizationTables::theLongPressHintsNameTheKey_data()
{
    // Shift+Space as each language's keyboard labels it.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("key");
    const QList<std::pair<const char*, const char*>> keys {{"en", "Shift+Space"},
        {"de", "Umschalt+Leertaste"}, {"fr", "Maj+Espace"}, {"es", "Mayús+Espacio"}, {"it", "Maiusc+Spazio"},
        {"ja", "Shift+スペース"}, {"nl", "Shift+Spatie"}, {"pl", "Shift+Spacja"}, {"pt", "Shift+Espaço"},
        {"sv", "Shift+Mellanslag"}, {"tr", "Shift+Boşluk"}, {"zh", "Shift+空格"}};
    // A newly supported language without an entry in the list fails here, instead of silently
    // going without a row.
    QCOMPARE(keys.size(), L10n::supportedLanguageCodes().size());
    // The labels hold UTF-8 text such as "スペース", so they need fromUtf8(); the codes are ASCII.
    for (const auto& [code, key] : keys)
        QTest::newRow(code) << QString::fromLatin1(code) << QString::fromUtf8(key);
}

void TestLocalizationTables::theLongPressHintsNameTheKey()
{
    // Storing into a colour slot and saving into a preset slot are also done with Shift+Space on
    // the focused slot; the tooltips that tell of the long press tell of the key too.
    QFETCH(QString, code);
    QFETCH(QString, key);
    const QJsonObject texts = table(code);
    // The label must appear exactly as in the list, case and plus sign included. A missing tooltip
    // reads as an empty text and fails too, and the message names the tooltip and shows its text.
    for (const char* name : {"colorSlotTooltip", "presetSaveTooltip"}) {
        const QString text = texts.value(QLatin1String(name)).toString();
        QVERIFY2(text.contains(key), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), text)));
    }
}

QTEST_GUILESS_MAIN(TestLocalizationTables)
#include "TestLocalizationTables.moc"
