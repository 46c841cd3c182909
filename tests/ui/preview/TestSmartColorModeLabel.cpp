/*
 * Checks how pillLabel shortens the localized name of a smart colour mode: it cuts an explanation
 * in brackets and then at most one colour word at each end. initTestCase writes a small JSON table
 * for each language and points L10n at the folder, and each row picks a language and compares one
 * label. The expected texts follow from those tables, so a table entry and its row have to change
 * together.
 */
#include "L10n.h"
#include "SmartColorModeLabel.h"
#include "TestDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Hand-written tables, so the cases do not depend on the wording of the shipped translations.
class TestSmartColorModeLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void shortensTheLocalizedName_data();
    void shortensTheLocalizedName();

private:
    void writeTable(const QString& code, const QJsonObject& table);

    QTemporaryDir m_tables;
    std::unique_ptr<TestDefaults> m_defaults;
};

void TestSmartColorModeLabel::writeTable(const QString& code, const QJsonObject& table)
{
    // L10n finds a table by its language code, so the file name must be the code. The file is
    // closed on return, which puts its content on disk before anything reads it.
    QFile file(m_tables.filePath(code + QStringLiteral(".json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(table).toJson());
}

void TestSmartColorModeLabel::initTestCase()
{
    QVERIFY(m_tables.isValid());
    m_defaults = std::make_unique<TestDefaults>();
    writeTable(QStringLiteral("en"),
        {
            {"smartColorDominant", "Dominant color (most common in the photo)"},
            {"smartColorVibrant", "Vivid color Color"},
            {"smartColorLight", "Light Color"},
            {"smartColorDark", "Dark COLOR"},
            {"smartColorEdge", "Edge (outer (ring)) color"},
            {"smartColorAverage", "Average"},
        });
    writeTable(QStringLiteral("de"),
        {
            {"smartColorDominant", "Dominante Farbe (häufigste im Bild)"},
            {"smartColorLight", "Hellste Farbe"},
            {"smartColorEdge", "Kantenfarbe"},
            {"smartColorAverage", "Durchschnittsfarbe"},
        });
    writeTable(QStringLiteral("fr"),
        {
            {"smartColorDark", "Couleur sombre"},
            {"smartColorLight", "Couleur Color claire"},
        });
    writeTable(QStringLiteral("es"),
        {
            {"smartColorVibrant", "Color vivo color"},
        });
    writeTable(QStringLiteral("sv"),
        {
            {"smartColorVibrant", "Färg livlig"},
        });
    // Done last, when all the tables are complete.
    L10n::setTableFolder(m_tables.path());
}

void TestSmartColorModeLabel::cleanupTestCase()
{
    // Folder and language are global to L10n, so both are put back.
    L10n::setTableFolder(QStringLiteral(":/l10n"));
    L10n::setManualLanguageCode(std::nullopt);
    m_defaults.reset();
}

void TestSmartColorModeLabel::shortensTheLocalizedName_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<SmartColorMode>("mode");
    QTest::addColumn<QString>("expected");

    // The bracket has to go first: only then does "Dominant color" end in the word that is cut.
    QTest::newRow("explanation in brackets, then the word for colour")
        << "en" << SmartColorMode::dominant << "Dominant";
    QTest::newRow("cut at the first bracket") << "en" << SmartColorMode::edge << "Edge";
    QTest::newRow("one suffix at most") << "en" << SmartColorMode::vibrant << "Vivid color";
    QTest::newRow("capitalised English suffix") << "en" << SmartColorMode::light << "Light";
    QTest::newRow("suffixes are case-sensitive") << "en" << SmartColorMode::dark << "Dark COLOR";
    QTest::newRow("no word for colour stays whole") << "en" << SmartColorMode::average << "Average";
    QTest::newRow("none shows the dominant name") << "en" << SmartColorMode::none << "Dominant";
    QTest::newRow("German word after a space") << "de" << SmartColorMode::light << "Hellste";
    QTest::newRow("German compound") << "de" << SmartColorMode::edge << "Kanten";
    // "Durchschnittsfarbe" loses "sfarbe" but "Kantenfarbe" only "farbe", so the longer suffix has
    // to win.
    QTest::newRow("German joining s goes with the suffix")
        << "de" << SmartColorMode::average << "Durchschnitt";
    QTest::newRow("German bracket and suffix") << "de" << SmartColorMode::dominant << "Dominante";
    // The English fallback "Vivid color Color" is shortened too, although German is chosen.
    QTest::newRow("missing in German: the English name") << "de" << SmartColorMode::vibrant << "Vivid color";
    // No table has an entry for intense, so the lookup ends at the key.
    QTest::newRow("missing everywhere: the key's name")
        << "de" << SmartColorMode::intense << "smartColorIntense";
    QTest::newRow("French prefix") << "fr" << SmartColorMode::dark << "sombre";
    // "Couleur" goes and "Color" stays, though the Spanish row shows that it is a prefix as well.
    QTest::newRow("one prefix at most") << "fr" << SmartColorMode::light << "Color claire";
    QTest::newRow("suffix and prefix both go") << "es" << SmartColorMode::vibrant << "vivo";
    QTest::newRow("prefix beyond ASCII") << "sv" << SmartColorMode::vibrant << "livlig";
}

void TestSmartColorModeLabel::shortensTheLocalizedName()
{
    QFETCH(QString, language);
    QFETCH(SmartColorMode, mode);
    QFETCH(QString, expected);
    // pillLabel takes only the mode, so the language has to be set first.
    L10n::setManualLanguageCode(language);
    QCOMPARE(pillLabel(mode), expected);
}

QTEST_GUILESS_MAIN(TestSmartColorModeLabel)
#include "TestSmartColorModeLabel.moc"
