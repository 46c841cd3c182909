/*
 * Checks the shipped desktop files against the program's own constants and its list of image
 * extensions. Two small parsers read the desktop entry and the metainfo afresh for each test that
 * needs them, so the tests share no state and can run in any order. A file that cannot be opened
 * gives an empty result, which then fails the checks in the test.
 */
#include "ImageInputResolver.h"
#include "LauncherEntry.h"

#include <QFile>
#include <QMimeDatabase>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

// The desktop entry, icon and metainfo that ship with the program, held against the program: the
// files "Open With" offers it are the ones it takes, and every name the desktop looks up is there.
class TestDesktopEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void offersExactlyTheImagesTheResolverTakes();
    void namesAgreeWithTheShellAndTheIcon();
    void newestReleaseIsTheProjectVersion();
};

namespace {

const QString resources = QStringLiteral(TESSALINE_RESOURCES);
const QString entryName = QStringLiteral("org.tessaline.Tessaline.desktop");

// The keys of the [Desktop Entry] group, unlocalized and localized alike.
QHash<QString, QString> entryKeys()
{
    QFile file(resources + QStringLiteral("/desktop/") + entryName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QString> keys;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys of other groups are passed over, or an Exec of an action group would replace
            // the main one in the hash.
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line without an equals sign gives -1 and one with an empty key gives 0; both are
        // skipped. Only the first equals sign splits, so a value may contain more of them.
        if (inMainGroup && !line.startsWith(QLatin1Char('#')) && equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

struct Metainfo
{
    QString id;
    QString launchable;
    // In document order, which the release test relies on.
    QStringList releases;
};

Metainfo metainfo()
{
    QFile file(resources + QStringLiteral("/desktop/org.tessaline.Tessaline.metainfo.xml"));
    Metainfo result;
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    // Malformed XML also ends the loop, since the reader reports its end after an error; what was
    // read up to there is kept.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Names are matched at any depth, so a further id element nested elsewhere would replace
        // the first.
        if (xml.name() == QStringLiteral("id"))
            result.id = xml.readElementText();
        else if (xml.name() == QStringLiteral("launchable"))
            result.launchable = xml.readElementText();
        else if (xml.name() == QStringLiteral("release"))
            result.releases.append(xml.attributes().value(QStringLiteral("version")).toString());
    }
    return result;
}

} // namespace

void TestDesktopEntry::offersExactlyTheImagesTheResolverTakes()
{
    // The list usually ends with a semicolon; skipping empty parts keeps that from adding a
    // nameless type.
    const QStringList listed
        = entryKeys().value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVERIFY(!listed.isEmpty());
    const QMimeDatabase mimeTypes;
    const QSet<QString>& extensions = ImageInputResolver::supportedExtensions();

    // Aliases (image/heic for image/heif) count as the type they stand for.
    QSet<QString> offered;
    for (const QString& name : listed) {
        const QMimeType type = mimeTypes.mimeTypeForName(name);
        QVERIFY2(type.isValid(), qPrintable(name + QStringLiteral(" is no known MIME type")));
        const QStringList suffixes = type.suffixes();
        // One accepted suffix is enough: a type with jpg, jpeg and jpe passes even if only jpg is
        // taken.
        const bool taken = std::any_of(suffixes.begin(), suffixes.end(),
            [&](const QString& suffix) { return extensions.contains(suffix.toLower()); });
        QVERIFY2(taken, qPrintable(name + QStringLiteral(" is offered but no extension of it is taken")));
        offered.insert(type.name());
    }
    // The other direction: the loop above finds types offered but not taken, this one extensions
    // taken but not offered.
    for (const QString& extension : extensions) {
        // Matched by name alone, so no such file has to exist. An extension the database does not
        // know gives the default type, which fails below unless it is listed.
        const QMimeType type
            = mimeTypes.mimeTypeForFile(QStringLiteral("photo.") + extension, QMimeDatabase::MatchExtension);
        QVERIFY2(offered.contains(type.name()),
            qPrintable(QStringLiteral(".%1 (%2) is taken but not offered").arg(extension, type.name())));
    }
}

void TestDesktopEntry::namesAgreeWithTheShellAndTheIcon()
{
    const QHash<QString, QString> keys = entryKeys();
    QCOMPARE(QString::fromLatin1(LauncherEntry::appURI), QStringLiteral("application://") + entryName);
    // The %F lets the desktop pass several files to one start of the program.
    QCOMPARE(keys.value(QStringLiteral("Exec")), QStringLiteral("tessaline %F"));

    const Metainfo listing = metainfo();
    QCOMPARE(listing.launchable, entryName);
    QCOMPARE(listing.id + QStringLiteral(".desktop"), entryName);

    const QString icon = resources + QStringLiteral("/icons/hicolor/scalable/apps/")
        + keys.value(QStringLiteral("Icon")) + QStringLiteral(".svg");
    QSvgRenderer renderer(icon);
    // Checked before the shape, because a renderer that loaded nothing has an empty view box,
    // whose equal sides would pass as square.
    QVERIFY2(renderer.isValid(), qPrintable(icon + QStringLiteral(" is no readable SVG")));
    QCOMPARE(renderer.viewBoxF().width(), renderer.viewBoxF().height());
}

void TestDesktopEntry::newestReleaseIsTheProjectVersion()
{
    const QStringList releases = metainfo().releases;
    QVERIFY(!releases.isEmpty());
    // The first release listed counts as the newest, so a new one belongs at the top. The text
    // must match exactly: 1.2 is not 1.2.0.
    QCOMPARE(releases.first(), QStringLiteral(TESSALINE_VERSION));
}

QTEST_MAIN(TestDesktopEntry)
#include "TestDesktopEntry.moc"
