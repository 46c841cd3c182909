/*
 * Builds the shortcut sheet's groups through shortcutCheatSheetGroups() and compares titles,
 * actions, keys, icons and ids with what they should be, without showing a widget. The language is
 * global state in L10n: a test sets it before it builds the groups, because the strings in the
 * returned list are fixed from then on, and it is reset after each test. Rows and loops that cover
 * all languages come from L10n::supportedLanguageCodes(), so a language added there is tested at
 * once.
 */
#include "L10n.h"
#include "ShortcutCheatSheetData.h"

#include <QSet>
#include <QTest>

// The shortcut sheet's content: the five groups with the keys of this desktop, and the words of the
// current language, English for any other.
class TestShortcutCheatSheetData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test and each data row, so a language set by one row cannot reach the next.
    // nullopt takes the manual choice away instead of choosing a language.
    void cleanup() { L10n::setManualLanguageCode(std::nullopt); }

    void aTextIsChosenByTheWholeCode_data();
    void aTextIsChosenByTheWholeCode();
    void theGroupsAreInTheCurrentLanguage_data();
    void theGroupsAreInTheCurrentLanguage();
    void theKeysAreTheDesktopsAndTheSameInEveryLanguage();
    void everyBuildHasNewIdsAndTheSameTexts();
    void everyLanguageHasEveryText();
    void theShareKeysSayWhatTheyDoHere_data();
    void theShareKeysSayWhatTheyDoHere();
};

namespace {

// Each text starts with its own code, so a row can form what it expects as the code plus " text".
// The order is that of the members, German first and English second; swapping two entries makes
// both their rows fail.
const ShortcutSheetTexts sample {"de text", "en text", "fr text", "es text", "it text", "pt text", "nl text",
    "pl text", "ja text", "zh text", "sv text", "tr text"};

// Keeps the order of the groups, so comparing two results also catches a moved or a missing group.
QStringList titles(const QList<ShortcutCheatSheetGroup>& groups)
{
    QStringList result;
    for (const ShortcutCheatSheetGroup& group : groups)
        result.append(group.title);
    return result;
}

} // namespace

void TestShortcutCheatSheetData::aTextIsChosenByTheWholeCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // A supported code without a text of its own would fall back to "en text" and fail its row,
    // since the row expects the text of its own code.
    for (const QString& code : L10n::supportedLanguageCodes())
        QTest::addRow("%s", qPrintable(code)) << code << code + QStringLiteral(" text");
    // The match is exact, in length and in case: "de-DE" begins with "de" and still gets "en
    // text". No region is cut off on the way.
    QTest::newRow("a region reads English") << QStringLiteral("de-DE") << QStringLiteral("en text");
    QTest::newRow("capitals read English") << QStringLiteral("DE") << QStringLiteral("en text");
    QTest::newRow("an unknown code reads English") << QStringLiteral("ko") << QStringLiteral("en text");
    // A null string takes the same way as an unknown code.
    QTest::newRow("no code reads English") << QString() << QStringLiteral("en text");
}

void TestShortcutCheatSheetData::aTextIsChosenByTheWholeCode()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // The code is handed in, so this test neither reads nor changes the current language.
    QCOMPARE(shortcutSheetCopy(sample, code), expected);
}

void TestShortcutCheatSheetData::theGroupsAreInTheCurrentLanguage_data()
{
    QTest::addColumn<std::optional<QString>>("manualLanguage");
    QTest::addColumn<QStringList>("titles");
    // The titles cover every group. The first action of the first group and the last of the last
    // group stand for the rows, which is enough to notice a wrong language or a shifted list.
    QTest::addColumn<QString>("firstAction");
    QTest::addColumn<QString>("lastAction");
    const QStringList english {QStringLiteral("Looks & Presets"), QStringLiteral("Live Controls"),
        QStringLiteral("Preview"), QStringLiteral("Output & Sharing"), QStringLiteral("App & Navigation")};
    // The code is wrapped by hand because the type of each streamed value must be the type of its
    // column; a bare QString would not fit an optional.
    QTest::newRow("German") << std::optional<QString>(QStringLiteral("de"))
                            << QStringList {QStringLiteral("Looks & Presets"),
                                   QStringLiteral("Live-Steuerung"), QStringLiteral("Vorschau"),
                                   QStringLiteral("Ausgabe & Teilen"), QStringLiteral("App & Navigation")}
                            << QStringLiteral("Presets direkt laden")
                            << QStringLiteral("Offene Menüs schließen oder aktuelle Ansicht verlassen");
    QTest::newRow("English") << std::optional<QString>(QStringLiteral("en")) << english
                             << QStringLiteral("Load presets instantly")
                             << QStringLiteral("Close open menus or leave the current view");
    QTest::newRow("French") << std::optional<QString>(QStringLiteral("fr"))
                            << QStringList {QStringLiteral("Styles et préréglages"),
                                   QStringLiteral("Réglages en direct"), QStringLiteral("Aperçu"),
                                   QStringLiteral("Sortie et partage"),
                                   QStringLiteral("Application et navigation")}
                            << QStringLiteral("Charger un préréglage instantanément")
                            << QStringLiteral("Fermer les menus ouverts ou quitter la vue actuelle");
}

void TestShortcutCheatSheetData::theGroupsAreInTheCurrentLanguage()
{
    QFETCH(std::optional<QString>, manualLanguage);
    QFETCH(QStringList, titles);
    QFETCH(QString, firstAction);
    QFETCH(QString, lastAction);
    // Must come before the groups are built, as they take their words from the language in force
    // at that moment.
    L10n::setManualLanguageCode(manualLanguage);
    const QList<ShortcutCheatSheetGroup> groups = shortcutCheatSheetGroups();
    // The :: is needed: the fetched list named titles hides the helper function of the same name.
    QCOMPARE(::titles(groups), titles);
    QCOMPARE(groups.first().items.first().action, firstAction);
    QCOMPARE(groups.last().items.last().action, lastAction);
}

void TestShortcutCheatSheetData::theKeysAreTheDesktopsAndTheSameInEveryLanguage()
{
    // Ctrl where the first design had the Command key; the wheel as the application takes it.
    const QList<QStringList> expected {
        {QStringLiteral("Ctrl+1–8"), QStringLiteral("R"), QStringLiteral("Ctrl+R"), QStringLiteral("H"),
            QStringLiteral("⇧H"), QStringLiteral("Ctrl+H"), QStringLiteral("B")},
        {QStringLiteral("S"), QStringLiteral("F"), QStringLiteral("X"), QStringLiteral("D"),
            QStringLiteral("Ctrl+Scroll ↑↓"), QStringLiteral("Ctrl+⇧+Scroll")},
        {QStringLiteral("Space")},
        {QStringLiteral("Ctrl+S"), QStringLiteral("Ctrl+P"), QStringLiteral("Ctrl+A"),
            QStringLiteral("Ctrl+E"), QStringLiteral("Ctrl+I"), QStringLiteral("Ctrl+C"),
            QStringLiteral("Ctrl+V")},
        {QStringLiteral("Ctrl+,"), QStringLiteral("Esc")},
    };
    // One expected list serves all languages, since only words may be translated and never keys.
    for (const QString& code : L10n::supportedLanguageCodes()) {
        L10n::setManualLanguageCode(code);
        QList<QStringList> keys;
        for (const ShortcutCheatSheetGroup& group : shortcutCheatSheetGroups()) {
            // One inner list for each group keeps the borders in the comparison: a key that moved
            // to the next group fails even if the overall order is the same.
            keys.append(QStringList());
            for (const ShortcutCheatSheetItem& item : group.items)
                keys.last().append(item.keys);
        }
        // QVERIFY2 instead of QCOMPARE, so that a failure names the language.
        QVERIFY2(keys == expected, qPrintable(code));
    }
}

void TestShortcutCheatSheetData::everyBuildHasNewIdsAndTheSameTexts()
{
    const QList<ShortcutCheatSheetGroup> first = shortcutCheatSheetGroups();
    const QList<ShortcutCheatSheetGroup> second = shortcutCheatSheetGroups();
    // Takes the ids of both builds, groups and rows alike, while count adds up how many were put
    // in. A build has 5 groups and 23 rows, so both builds together must give 56 different ids.
    QSet<QUuid> ids;
    int count = 0;
    for (const QList<ShortcutCheatSheetGroup>* build : {&first, &second}) {
        for (const ShortcutCheatSheetGroup& group : *build) {
            ids.insert(group.id);
            ++count;
            for (const ShortcutCheatSheetItem& item : group.items) {
                ids.insert(item.id);
                ++count;
            }
        }
    }
    // A set drops duplicates, so equal numbers mean that no id is repeated, neither within a build
    // nor between the two.
    QCOMPARE(ids.size(), count);
    // The null id needs its own check: occurring once, it would count as one more distinct id.
    QVERIFY(!ids.contains(QUuid()));
    QCOMPARE(titles(first), titles(second));
    // The titles were found equal above, so both builds have the same number of groups and
    // second.at(g) is in range.
    for (int g = 0; g < first.size(); ++g) {
        QCOMPARE(first.at(g).icon, second.at(g).icon);
        for (int i = 0; i < first.at(g).items.size(); ++i)
            QCOMPARE(first.at(g).items.at(i).action, second.at(g).items.at(i).action);
    }
}

void TestShortcutCheatSheetData::everyLanguageHasEveryText()
{
    // A missing translation would show as an empty row; the other ten are our own words, not
    // English left standing (a shared word like "Preview" or "App" may be).
    L10n::setManualLanguageCode(QStringLiteral("en"));
    // Stays English while the loop below changes the language, because the list holds its own
    // strings.
    const QList<ShortcutCheatSheetGroup> english = shortcutCheatSheetGroups();
    for (const QString& code : L10n::supportedLanguageCodes()) {
        // English would match itself in every text.
        if (code == QLatin1String("en"))
            continue;
        L10n::setManualLanguageCode(code);
        int sameAsEnglish = 0;
        int texts = 0;
        const QList<ShortcutCheatSheetGroup> groups = shortcutCheatSheetGroups();
        for (int g = 0; g < groups.size(); ++g) {
            QVERIFY(!groups.at(g).title.isEmpty());
            // The comparison adds 1 when the two titles are equal and 0 when they differ.
            sameAsEnglish += groups.at(g).title == english.at(g).title;
            ++texts;
            for (int i = 0; i < groups.at(g).items.size(); ++i) {
                QVERIFY(!groups.at(g).items.at(i).action.isEmpty());
                sameAsEnglish += groups.at(g).items.at(i).action == english.at(g).items.at(i).action;
                ++texts;
            }
        }
        // German reaches two with its titles alone, "Looks & Presets" and "App & Navigation"; a
        // third text equal to the English one fails.
        QVERIFY2(sameAsEnglish <= 2,
            qPrintable(
                QStringLiteral("%1: %2 of %3 texts in English").arg(code).arg(sameAsEnglish).arg(texts)));
    }
}

// The content is plain data, so an application object without a GUI is enough. The .moc include
// has to follow the class, which declares Q_OBJECT in a .cpp file.
QTEST_GUILESS_MAIN(TestShortcutCheatSheetData)
#include "TestShortcutCheatSheetData.moc"

void TestShortcutCheatSheetData::theShareKeysSayWhatTheyDoHere_data()
{
    QTest::addColumn<QString>("code");
    // One row for each language, so a failure in one does not keep the others from being tested.
    for (const QString& code : L10n::supportedLanguageCodes())
        QTest::addRow("%s", qPrintable(code)) << code;
}

// Ctrl+A and Ctrl+I both open the share menu on this desktop: neither names a service it has not.
void TestShortcutCheatSheetData::theShareKeysSayWhatTheyDoHere()
{
    QFETCH(QString, code);
    L10n::setManualLanguageCode(code);
    QStringList shareTexts;
    for (const ShortcutCheatSheetGroup& group : shortcutCheatSheetGroups()) {
        for (const ShortcutCheatSheetItem& item : group.items) {
            // Each action of the sheet is searched, not just the two share rows. The names are
            // decoded as UTF-8, since read as Latin-1 the Japanese, Chinese and Polish ones would
            // be garbled and could never be found.
            for (const char* service : {"AirDrop", "Messages", "Nachrichten", "Mensajes", "Messaggi",
                     "Mensagens", "Berichten", "Wiadomości", "メッセージ", "信息", "Meddelanden", "Mesajlar"})
                QVERIFY2(!item.action.contains(QString::fromUtf8(service)), qPrintable(item.action));
            // Picked by their keys and not by position, so the rows may move within the sheet.
            if (item.keys == QLatin1String("Ctrl+A") || item.keys == QLatin1String("Ctrl+I"))
                shareTexts.append(item.action);
        }
    }
    // The size goes first: a failed QCOMPARE leaves the function, so at(0) and at(1) are read only
    // when both texts are there.
    QCOMPARE(shareTexts.size(), 2);
    QCOMPARE(shareTexts.at(0), shareTexts.at(1));
    L10n::setManualLanguageCode(QStringLiteral("en"));
    // Compares two booleans: the English sentence must appear for "en" and must not appear for any
    // other code, so an untranslated text fails as well.
    QCOMPARE(shareTexts.at(0) == QLatin1String("Open the share menu for the preview"),
        code == QLatin1String("en"));
}
