/*
 * Checks how L10n picks a language, looks up texts, fills placeholders and announces a change,
 * using small JSON tables in a temporary folder. Before a test, init() writes English, German and
 * Portuguese tables, points L10n at that folder and fixes the system language to en-US, so a test
 * that sets nothing else gets English. L10n is used through static functions, so what one test
 * sets would reach the next; cleanup() therefore puts back the system languages and the table
 * folder. Table loads are compared as differences of tableLoadCount(), so loads by earlier tests
 * do not matter.
 */
#include "L10n.h"
#include "TestDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

// Lookups against small hand-written tables, so the tests do not depend on the real wording.
class TestL10n : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void systemLanguageIsCutToItsLanguagePart_data();
    void systemLanguageIsCutToItsLanguagePart();
    void manualCodeWinsWhenSupported();
    void clearingTheManualCodeRemovesIt_data();
    void clearingTheManualCodeRemovesIt();
    void lookupFallsBackToEnglishThenToTheKeyName();
    void unreadableTableCountsAsEmpty();
    void formatsAreFilledByPosition();
    void displayNames_data();
    void displayNames();
    void concurrentFirstLookupsLoadEachTableOnce();
    void languageChangeIsAnnounced();

private:
    void writeTable(const QString& code, const QJsonObject& table);
    // Holds the settings in which L10n keeps the manual code, under "preferredLanguageCode". Tests
    // go through defaults() to check what was stored, or to plant a value without calling
    // setManualLanguageCode().
    std::unique_ptr<TestDefaults> m_defaults;
    // Deletes its folder when reset, so L10n must be pointed elsewhere first.
    std::unique_ptr<QTemporaryDir> m_tables;
};

// A failed QVERIFY here leaves this helper, not the calling test. The file is flushed and closed
// when it goes out of scope, so the table is complete before a lookup can read it.
void TestL10n::writeTable(const QString& code, const QJsonObject& table)
{
    QFile file(m_tables->filePath(code + QStringLiteral(".json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(table).toJson());
}

void TestL10n::init()
{
    m_defaults = std::make_unique<TestDefaults>();
    m_tables = std::make_unique<QTemporaryDir>();
    // The gaps in the tables matter: "close" is in the English one alone, so German has to fall
    // back for it, and "quitApp" and "statusFinishedFmt" are in none, so they end at their key
    // names.
    writeTable("en",
        {{"statusReady", "Ready"}, {"close", "Close"}, {"statusProcessingFmt", "Processing %1 image(s)…"},
            {"languageSystem", "System language"}});
    writeTable("de",
        {{"statusReady", "Bereit"}, {"statusProcessingFmt", "%1 Bild(er) werden verarbeitet …"},
            {"languageSystem", "Systemsprache"}});
    writeTable("pt", {{"statusReady", "Pronto"}});
    L10n::setTableFolder(m_tables->path());
    // Without a fixed list the results would depend on the language of the machine that runs the
    // tests.
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-US")});
}

void TestL10n::cleanup()
{
    // std::nullopt takes the test's list away again; an empty list would be a value of its own,
    // the "no preference" case below.
    L10n::setSystemPreferredLanguages(std::nullopt);
    L10n::setTableFolder(QStringLiteral(":/l10n"));
    m_tables.reset();
    m_defaults.reset();
}

void TestL10n::systemLanguageIsCutToItsLanguagePart_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("code");
    QTest::newRow("pt-BR") << QStringList {"pt-BR", "en"} << "pt";
    QTest::newRow("zh-Hans-CN") << QStringList {"zh-Hans-CN"} << "zh";
    QTest::newRow("en_US with underscore") << QStringList {"en_US"} << "en";
    QTest::newRow("upper case DE") << QStringList {"DE-at"} << "de";
    // Just the first preference counts: "nb" is unsupported and the answer is English, although
    // the supported "de" comes second.
    QTest::newRow("unsupported nb-NO") << QStringList {"nb-NO", "de"} << "en";
    // Cutting at the separators leaves no language part at all, which also ends at English.
    QTest::newRow("only separators") << QStringList {"--"} << "en";
    QTest::newRow("no preference") << QStringList {} << "en";
}

void TestL10n::systemLanguageIsCutToItsLanguagePart()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, code);
    L10n::setSystemPreferredLanguages(preferred);
    QCOMPARE(L10n::currentLanguageCode(), code);
}

// No French table exists in the test folder, yet "fr" is chosen: whether a code is supported does
// not depend on the tables present. The stored "FR" also shows that case is evened out on reading.
void TestL10n::manualCodeWinsWhenSupported()
{
    m_defaults->defaults().setText(QStringLiteral("preferredLanguageCode"), QStringLiteral("FR"));
    QCOMPARE(L10n::manualLanguageCode(), QStringLiteral("fr"));
    QCOMPARE(L10n::currentLanguageCode(), QStringLiteral("fr"));
    // Written straight into the settings, as a stale or hand-edited value would be. It counts as
    // no manual code, so the system language decides: "de-DE" gives "de".
    m_defaults->defaults().setText(QStringLiteral("preferredLanguageCode"), QStringLiteral("xx"));
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("de-DE")});
    QVERIFY(!L10n::manualLanguageCode());
    QCOMPARE(L10n::currentLanguageCode(), QStringLiteral("de"));
}

// Three inputs that must end alike, with the stored entry removed rather than set to an empty or
// odd value.
void TestL10n::clearingTheManualCodeRemovesIt_data()
{
    QTest::addColumn<std::optional<QString>>("code");
    QTest::newRow("no code") << std::optional<QString>();
    QTest::newRow("system") << std::optional<QString>(QStringLiteral("system"));
    QTest::newRow("unsupported") << std::optional<QString>(QStringLiteral("ko"));
}

void TestL10n::clearingTheManualCodeRemovesIt()
{
    QFETCH(std::optional<QString>, code);
    // A supported code must be stored first, or the later check that the entry is gone would prove
    // nothing. It is stored in lower case.
    L10n::setManualLanguageCode(QStringLiteral("DE"));
    QCOMPARE(m_defaults->defaults().textValue(QStringLiteral("preferredLanguageCode")), QStringLiteral("de"));
    QCOMPARE(L10n::t(L10nKey::statusReady), QStringLiteral("Bereit"));
    const int loads = L10n::tableLoadCount();
    L10n::setManualLanguageCode(code);
    QVERIFY(!m_defaults->defaults().contains(QStringLiteral("preferredLanguageCode")));
    QCOMPARE(L10n::t(L10nKey::statusReady), QStringLiteral("Ready"));
    QVERIFY(L10n::tableLoadCount() > loads); // the cache was emptied
}

// Walks the fallback chain in German: "statusReady" is found there, "close" comes from English,
// and "quitApp" is in neither table and shows as its own name. tf() does the same, and the 3
// vanishes because a bare key name has no placeholder to take it.
void TestL10n::lookupFallsBackToEnglishThenToTheKeyName()
{
    L10n::setManualLanguageCode(QStringLiteral("de"));
    QCOMPARE(L10n::t(L10nKey::statusReady), QStringLiteral("Bereit"));
    QCOMPARE(L10n::t(L10nKey::close), QStringLiteral("Close"));
    QCOMPARE(L10n::t(L10nKey::quitApp), QStringLiteral("quitApp"));
    QCOMPARE(L10n::tf(L10nKey::statusFinishedFmt, 3), QStringLiteral("statusFinishedFmt"));
    // A language without a table of its own shows English.
    L10n::setManualLanguageCode(QStringLiteral("sv"));
    QCOMPARE(L10n::t(L10nKey::statusReady), QStringLiteral("Ready"));
}

void TestL10n::unreadableTableCountsAsEmpty()
{
    // One value that is not a string spoils the whole table: because "close" is the number 3, the
    // good "Prêt" is refused too, and "statusReady" shows the English text.
    writeTable("fr", {{"statusReady", "Prêt"}, {"close", 3}});
    L10n::setTableFolder(m_tables->path());
    L10n::setManualLanguageCode(QStringLiteral("fr"));
    QVERIFY(L10n::table(QStringLiteral("fr")).isEmpty());
    QCOMPARE(L10n::t(L10nKey::statusReady), QStringLiteral("Ready"));
    // With no tables anywhere every text is its key.
    QTemporaryDir empty;
    // This folder is deleted when the test returns, while L10n still points at it; cleanup() then
    // sets the built-in folder again.
    L10n::setTableFolder(empty.path());
    QCOMPARE(L10n::t(L10nKey::statusReady), QStringLiteral("statusReady"));
}

void TestL10n::formatsAreFilledByPosition()
{
    L10n::setManualLanguageCode(QStringLiteral("de"));
    QCOMPARE(L10n::tf(L10nKey::statusProcessingFmt, 12), QStringLiteral("12 Bild(er) werden verarbeitet …"));
    // The number in a placeholder picks the argument, not its place in the text, so translations
    // may reorder: with 3 and 10, "%2 of %1" becomes "10 of 3". The next case needs a single pass
    // over the text; chained QString::arg() calls would give "x and x" there.
    QCOMPARE(L10n::fill(QStringLiteral("%2 of %1"), {QStringLiteral("3"), QStringLiteral("10")}),
        QStringLiteral("10 of 3"));
    // An argument holding a placeholder is not filled again.
    QCOMPARE(L10n::fill(QStringLiteral("%1 and %2"), {QStringLiteral("%2"), QStringLiteral("x")}),
        QStringLiteral("%2 and x"));
    // A faulty translation shows its placeholder instead of failing.
    QCOMPARE(L10n::fill(QStringLiteral("%1 / %3"), {QStringLiteral("a")}), QStringLiteral("a / %3"));
    // A percent sign with no digit after it is plain text, also right behind a placeholder: "%1%"
    // with 3 gives "3%".
    QCOMPARE(L10n::fill(QStringLiteral("50%"), {QStringLiteral("a")}), QStringLiteral("50%"));
    QCOMPARE(L10n::fill(QStringLiteral("%1%"), {QStringLiteral("3")}), QStringLiteral("3%"));
}

void TestL10n::displayNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // This name is a translated text, found as "languageSystem" in the English test table. The
    // language names below are in no test table, so they must come from elsewhere.
    QTest::newRow("SYSTEM in capitals") << "SYSTEM"
                                        << "System language";
    // Each language by its own name, as its speakers write it.
    const std::pair<const char*, const char*> ownNames[] = {{"de", "Deutsch"}, {"en", "English"},
        {"fr", "Français"}, {"es", "Español"}, {"it", "Italiano"}, {"pt", "Português"}, {"nl", "Nederlands"},
        {"pl", "Polski"}, {"ja", "日本語"}, {"zh", "简体中文"}, {"sv", "Svenska"}, {"tr", "Türkçe"}};
    // The codes are plain ASCII, but the names hold UTF-8 bytes and would be garbled by
    // fromLatin1().
    for (const auto& [code, own] : ownNames)
        QTest::addRow("%s", code) << QString::fromLatin1(code) << QString::fromUtf8(own);
    QTest::newRow("FR in capitals") << "FR" << QString::fromUtf8("Français");
    // A code without a known name is shown in upper case instead of as an empty text.
    QTest::newRow("unknown ko") << "ko"
                                << "KO";
}

void TestL10n::displayNames()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(L10n::languageDisplayName(code), name);
}

// Odd lookups need German alone; even ones ask for "close", which German lacks, so they need
// English as well. However the 32 calls overlap, the two tables may be loaded just once each.
void TestL10n::concurrentFirstLookupsLoadEachTableOnce()
{
    L10n::setManualLanguageCode(QStringLiteral("de")); // empties the cache
    const int before = L10n::tableLoadCount();
    QList<QFuture<QString>> lookups;
    for (int i = 0; i < 32; ++i)
        lookups.append(
            QtConcurrent::run([i] { return L10n::t(i % 2 ? L10nKey::statusReady : L10nKey::close); }));
    // The counter is read after all lookups have ended; a lookup still running could raise it
    // later.
    for (QFuture<QString>& lookup : lookups)
        lookup.waitForFinished();
    QCOMPARE(L10n::tableLoadCount() - before, 2); // German, and English for the fallback
    QCOMPARE(lookups.first().result(), QStringLiteral("Close"));
    QCOMPARE(lookups.at(1).result(), QStringLiteral("Bereit"));
}

void TestL10n::languageChangeIsAnnounced()
{
    int changes = 0;
    QObject context;
    // Tying the connection to the local context object ends it with the test, so the lambda cannot
    // be called once the counter it refers to is gone.
    connect(&L10n::notifier(), &L10nNotifier::languageChanged, &context, [&] { ++changes; });
    L10n::setManualLanguageCode(QStringLiteral("it"));
    // No event loop runs in between, so the signal has to arrive within the call itself, and once.
    QCOMPARE(changes, 1);
}

QTEST_GUILESS_MAIN(TestL10n)
#include "TestL10n.moc"
