/*
 * Checks the filter that drops help lines about missing features, the help text of each language,
 * and the private copy that is written and opened. For each test init() sends the private files to
 * a temporary folder and replaces the opener with one that just notes the URLs in m_opened. The
 * filter is tested on short texts first; the later tests then use filteredHelpText() itself to say
 * what the built-in texts and the written copies must hold.
 */
#include "HelpDocumentOpener.h"
#include "L10n.h"
#include "TemporaryFiles.h"
#include "TestDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A file that cannot be opened reads as an empty text, so a missing copy shows up as a failed
// comparison with the expected help.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

// The help document: the line filter, the twelve help texts, and the copy that is opened.
class TestHelpDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void filterDropsLinesOfMissingFeatures_data();
    void filterDropsLinesOfMissingFeatures();
    void everyLanguageHasItsOwnHelpThatKeepsEveryLine_data();
    void everyLanguageHasItsOwnHelpThatKeepsEveryLine();
    void unknownLanguageFallsBackToEnglish();
    void openReusesTheLanguagesPrivateCopy();

private:
    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<QTemporaryDir> m_temporary;
    // The URLs given to the opener, in order. It grows over several openings within a test, and
    // init() empties it.
    QList<QUrl> m_opened;
};

void TestHelpDocument::init()
{
    m_defaults = std::make_unique<TestDefaults>();
    m_temporary = std::make_unique<QTemporaryDir>();
    // The subfolder is not created here; writing the copy has to bring it about.
    TemporaryFiles::setDirectoryForTesting(m_temporary->filePath("private"));
    m_opened.clear();
    // Answers true as a desktop that opened the file would, so no viewer starts during the tests.
    // The function holds a pointer to this object, and cleanup() takes it out again.
    HelpDocumentOpener::setOpenerForTesting([this](const QUrl& url) {
        m_opened.append(url);
        return true;
    });
}

void TestHelpDocument::cleanup()
{
    HelpDocumentOpener::setOpenerForTesting({});
    TemporaryFiles::setDirectoryForTesting({});
    // Has to come before m_defaults is reset: the manual code is kept in the settings, so it is
    // cleared while the test's own settings are still in place.
    L10n::setManualLanguageCode(std::nullopt);
    m_temporary.reset();
    m_defaults.reset();
}

void TestHelpDocument::filterDropsLinesOfMissingFeatures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The match needs a space before "crop" but not the end of a word, so both "is cropped" and
    // "Also cropping" lose their lines.
    QTest::newRow("crop after a space, in any word") << "Keep\nThe photo is cropped here\nAlso cropping\nEnd"
                                                     << "Keep\nEnd";
    QTest::newRow("a line that begins with Crop and a space") << "Crop the photo\nKeep"
                                                              << "Keep";
    // At the start of a line no space comes before the word, and there "Crop" must be followed by
    // one, so "Cropped photos" is kept.
    QTest::newRow("Cropped at the start of a line stays") << "Cropped photos\nKeep"
                                                          << "Cropped photos\nKeep";
    QTest::newRow("other languages' crop words")
        << "Bildausschnitt wählen\nRitaglio\n裁剪照片\nトリミング\nKeep"
        << "Keep";
    QTest::newRow("editor and comparison") << "Open the editor\nBefore/after view\nKeep"
                                           << "Keep";
    QTest::newRow("arrows of several preview images") << "← and → step\nMultiple preview images\nKeep"
                                                      << "Keep";
    // Dropping the middle line leaves one empty line before it and three after it; the four become
    // one.
    QTest::newRow("empty lines left behind collapse to one") << "First\n\nThe editor\n\n\n\nSecond"
                                                             << "First\n\nSecond";
    // The line of two spaces counts as empty too, so nothing but "Body" is left.
    QTest::newRow("no blank lines at either end") << "\n\nCrop this\n\nBody\n\n  \n"
                                                  << "Body";
    QTest::newRow("upper case is matched too") << "THE EDITOR\nKeep"
                                               << "Keep";
}

void TestHelpDocument::filterDropsLinesOfMissingFeatures()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(BuildFeatures::filteredHelpText(text), expected);
}

void TestHelpDocument::everyLanguageHasItsOwnHelpThatKeepsEveryLine_data()
{
    QTest::addColumn<QString>("code");
    for (const QString& code : L10n::supportedLanguageCodes())
        QTest::newRow(qPrintable(code)) << code;
}

void TestHelpDocument::everyLanguageHasItsOwnHelpThatKeepsEveryLine()
{
    QFETCH(QString, code);
    QFile own(QStringLiteral(":/help/README-%1.txt").arg(code));
    // Must be checked on the file itself: helpText() answers with English when a language is
    // unknown, so its result alone could hide a missing file.
    QVERIFY2(own.exists(), qPrintable(own.fileName()));
    // The comparison below is with the trimmed text because the filter removes empty lines at both
    // ends. It also joins runs of empty lines, so a help text with two empty lines in a row would
    // fail as well.
    const QString text = HelpDocumentOpener::helpText(code);
    QVERIFY(text.contains(QStringLiteral("+S ")));
    // This build has every feature its help describes: the filter must not eat a line of it.
    QCOMPARE(BuildFeatures::filteredHelpText(text), text.trimmed());
}

void TestHelpDocument::unknownLanguageFallsBackToEnglish()
{
    QCOMPARE(HelpDocumentOpener::helpText(QStringLiteral("xx")),
        HelpDocumentOpener::helpText(QStringLiteral("en")));
    // Without this, two empty texts would pass as equal above.
    QVERIFY(!HelpDocumentOpener::helpText(QStringLiteral("en")).isEmpty());
}

void TestHelpDocument::openReusesTheLanguagesPrivateCopy()
{
    L10n::setManualLanguageCode(QStringLiteral("sv"));
    const QString expected
        = BuildFeatures::filteredHelpText(HelpDocumentOpener::helpText(QStringLiteral("sv")));
    QVERIFY(HelpDocumentOpener::openReadmeInTextEdit());
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_opened.first().isLocalFile());
    const QString path = m_opened.first().toLocalFile();
    const QFileInfo info(path);
    QCOMPARE(info.absolutePath(), QDir(TemporaryFiles::directory()).absolutePath());
    QCOMPARE(info.fileName(), QStringLiteral("Tessaline-Help-sv.txt"));
    // Masks out the two read bits for group and others and expects neither: the copy is for its
    // owner to read.
    QCOMPARE(
        info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QCOMPARE(readText(path).trimmed(), expected);

    // The same text again: the same file, left untouched.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Dates the copy one hour back, so that a rewrite would show as a jump to the present. Qt
        // needs the file open to set its time.
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QVERIFY(HelpDocumentOpener::openReadmeInTextEdit());
    QCOMPARE(m_opened, QList<QUrl>(2, QUrl::fromLocalFile(path)));
    // Compared in whole seconds, since file systems may store times more coarsely than QDateTime
    // does.
    QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    // The second opening must not leave another file beside the copy, such as a numbered one or a
    // leftover from writing.
    QCOMPARE(QDir(TemporaryFiles::directory()).entryList(QDir::Files), QStringList {info.fileName()});

    // A copy that says something else (an older build's text) is written anew.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // With other contents the file must be rewritten under the same name: reuse depends on
        // what the copy says, not on its being there.
        file.write("Old help text\n");
    }
    QVERIFY(HelpDocumentOpener::openReadmeInTextEdit());
    QCOMPARE(m_opened.last(), QUrl::fromLocalFile(path));
    QCOMPARE(readText(path).trimmed(), expected);

    // Each language has a copy of its own.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    QVERIFY(HelpDocumentOpener::openReadmeInTextEdit());
    QCOMPARE(QFileInfo(m_opened.last().toLocalFile()).fileName(), QStringLiteral("Tessaline-Help-de.txt"));
    // "path" is still the Swedish copy, which opening the German help must leave as it was.
    QCOMPARE(readText(path).trimmed(), expected);
}

QTEST_MAIN(TestHelpDocument)
#include "TestHelpDocument.moc"
