/*
 * Checks how dropped or dragged URLs become a list of image files, by running ImageInputResolver
 * on real files in a temporary folder. All fixtures but two sets are written once, before the
 * first test; the test of a large folder and the test of formats add their own. Test tables hold
 * names relative to that folder, and the url helpers turn both inputs and expectations into
 * absolute URLs, so a comparison covers order and repeats as well as membership. Where a result
 * comes from a folder scan, the test either sorts, compares sets or scans the folder itself,
 * because the order belongs to the file system. Nearly all fixtures are shared, so adding a file
 * to an existing folder can change what several tests expect.
 */
#include "BinaryPlistWriter.h"
#include "ImageInputResolver.h"
#include "VipsRuntime.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vips/vips8>

namespace {

// 1 MiB, the tests' own figure for how much of a clipping is read. The large and cut fixtures are
// sized to the byte around it, so it has to agree with the limit the resolver applies.
constexpr qsizetype clippingLimit = 1024 * 1024;

// One flat colour is enough, since the tests compare paths and never look at pixels.
QImage smallPicture()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    return image;
}

} // namespace

// Qt Test runs initTestCase first and cleanupTestCase last, and fills the table of a test from the
// slot of the same name ending in _data. The private helpers are not slots, so they are not run as
// tests.
class TestImageInputResolver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void resolvesInputs_data();
    void resolvesInputs();
    void acceptsEverySupportedFormat_data();
    void acceptsEverySupportedFormat();
    void scansFoldersWithoutHiddenEntriesOrLinkedFolders();
    void keepsAFileAtItsFirstPlace();
    void keepsTheScanOrderOfALargeFolder();
    void oddFilesAreNeitherWaitedOnNorReadWithoutEnd_data();
    void oddFilesAreNeitherWaitedOnNorReadWithoutEnd();
    void namesWhatIsNotAnImage_data();
    void namesWhatIsNotAnImage();
    void dragIsJudgedByWhatIsKnown_data();
    void dragIsJudgedByWhatIsKnown();

private:
    // Plain joining with no clean-up: a trailing slash or a ".." in a table row has to reach the
    // resolver exactly as written.
    QString path(const QString& name) const { return m_root.path() + QLatin1Char('/') + name; }
    QUrl url(const QString& name) const;
    QList<QUrl> urls(const QStringList& names) const;
    void writeBytes(const QString& name, const QByteArray& bytes);
    void writePicture(const QString& name, const char* format = "PNG");
    void writeClipping(const QString& name, const QByteArray& text) { writeBytes(name, text); }

    // Owns every fixture on disk and deletes the whole tree when the test object is destroyed.
    QTemporaryDir m_root;
    QByteArray m_savedHome;
    QString m_savedCurrent;
};

// Names that start with "https:" pass through untouched, so a table can also hold URLs that are
// not files. Everything else becomes a file URL below the temporary folder.
QUrl TestImageInputResolver::url(const QString& name) const
{
    if (name.startsWith(QLatin1StringView("https:")))
        return QUrl(name);
    return QUrl::fromLocalFile(path(name));
}

// Keeps order and duplicates, which the tables rely on for both inputs and expected results.
QList<QUrl> TestImageInputResolver::urls(const QStringList& names) const
{
    QList<QUrl> list;
    for (const QString& name : names)
        list.append(url(name));
    return list;
}

// Creates missing parent folders first, so a fixture such as "mixed/bad.jpg" needs no separate
// step. A failed check leaves only this helper: the failure is recorded, but the caller goes on.
void TestImageInputResolver::writeBytes(const QString& name, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path(name)).absolutePath()));
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The format argument decides the encoding, not the extension in the name. With the default,
// "Mixed.HeIc", "photo.raw" and "tree/sub/deeper/d.jpg" all hold PNG data, which lets the tables
// tell a refusal by name from a refusal by content.
void TestImageInputResolver::writePicture(const QString& name, const char* format)
{
    // QImage::save does not create folders, so the parent has to exist before it is called.
    QVERIFY(QDir().mkpath(QFileInfo(path(name)).absolutePath()));
    QVERIFY(smallPicture().save(path(name), format));
}

void TestImageInputResolver::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Has to come before the vips::VImage calls below, which need libvips to be initialised.
    QVERIFY(VipsRuntime::ensureStarted());
    // A home of our own, so tilde paths never touch the real one.
    m_savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(path("home")));
    // Relative words in a clipping must not be found here even though the files exist.
    m_savedCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_root.path()));

    const QString root = m_root.path();
    writePicture("photo.jpg", "JPEG");
    writePicture("upper.JPG", "JPEG");
    writePicture("Mixed.HeIc");
    writePicture("with space.png");
    writePicture("photo.raw");
    writePicture("noextension");
    writePicture("album.jpg/inside.png");
    writePicture("home/home-photo.png");
    writeBytes("notes.png", "shopping list: bread, milk\n");
    writeBytes("empty.png", {});
    {
        // The first 24 bytes keep the opening marker of the JPEG but not its whole header.
        // photo.jpg must already be written at this point.
        QFile whole(path("photo.jpg"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        writeBytes("truncated.jpg", whole.read(24));
    }
    // A sound picture, so its refusal can only be due to its kind and not to damage.
    vips::VImage::black(8, 8, vips::VImage::option()->set("bands", 3))
        .write_to_file(QFile::encodeName(path("other.webp")).constData());
    // Has to be a readable image: it is the bait for the clipping whose last word is cut from
    // "cut.tiff" to "cut.tif". If the cut word were followed, this file would turn up in the
    // result and the row would fail.
    vips::VImage::black(8, 8, vips::VImage::option()->set("bands", 3))
        .cast(VIPS_FORMAT_UCHAR)
        .write_to_file(QFile::encodeName(path("cut.tif")).constData());

    // One usable image, one broken file with an image extension and one file of another kind.
    // Scanning the folder should return the first, name the second and pass over the third.
    writePicture("mixed/good.png");
    writeBytes("mixed/bad.jpg", "not a picture");
    writeBytes("mixed/readme.txt", "hello");

    // Lies beside "tree" and not in it, so e.png can appear in a scan of "tree" only if the link
    // to this folder is followed.
    writePicture("outside/e.png");
    writePicture("tree/a.png");
    writePicture("tree/.hidden.jpg");
    writePicture("tree/.secret/b.png");
    writePicture("tree/sub/c.png");
    writePicture("tree/sub/deeper/d.jpg");
    // A clipping inside a folder, naming a photo outside it. The folder tests expect no photo.jpg
    // from scanning "tree", so clippings count only when given directly.
    writeClipping("tree/notes.textclipping", path("photo.jpg").toUtf8());
    QVERIFY(QFile::link(path("outside"), path("tree/link-to-outside")));
    QVERIFY(QFile::link(path("photo.jpg"), path("tree/alias.png")));
    // Points back at a folder above itself, so a scan that followed folder links would go round in
    // circles.
    QVERIFY(QFile::link(path("tree"), path("tree/sub/loop")));
    QVERIFY(QFile::link(path("nowhere.png"), path("tree/broken.png")));

    // Nobody ever opens these FIFOs for writing: a reader that opens one waits for good.
    writePicture("odd/photos/a.png");
    writePicture("odd/photos/b.jpg", "JPEG");
    QCOMPARE(::mkfifo(QFile::encodeName(path("odd/photos/y.jpg")).constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(path("odd/x.textclipping")).constData(), 0600), 0);
    // The link itself says nothing of a FIFO; only the type of its target does.
    QVERIFY(QFile::link(path("odd/x.textclipping"), path("odd/link-to-fifo.textclipping")));
    // Reading /dev/zero never reaches an end, so a reader that waits for the end of the file would
    // not finish.
    QVERIFY(QFile::link("/dev/zero", path("odd/z.textclipping")));
    writePicture("odd/album.textclipping/inside.png");

    const QByteArray photo = path("photo.jpg").toUtf8();
    writeClipping("url.textclipping", "file://" + photo);
    writeClipping("localhost.textclipping", "file://localhost" + photo);
    // Slashes are excluded from the encoding so the path keeps its folders. The space is written
    // as %20 by hand because the temporary folder's own path may hold nothing that needs encoding.
    writeClipping("encoded.textclipping",
        "file://" + QFile::encodeName(root).toPercentEncoding("/") + "/with%20space.png");
    writeClipping("tilde.textclipping", "~/home-photo.png\n");
    writeClipping("sentence.textclipping", "Have a look at ~/home-photo.png\tbefore Friday.");
    writeClipping("missing.textclipping", "file://" + path("missing.jpg").toUtf8());
    writeClipping("folder.textclipping", path("album.jpg").toUtf8());
    // Three existing files in order: text with an image name, a photo, another photo. The expected
    // result is photo.jpg alone, so the search passes over the unusable one and stops at the first
    // that works.
    writeClipping(
        "two.textclipping", path("notes.png").toUtf8() + " " + photo + "\n" + path("upper.JPG").toUtf8());
    writeClipping("relative.textclipping", "photo.jpg");
    writeClipping("LOUD.TEXTCLIPPING", photo);
    // Two bytes that cannot occur in UTF-8, then a space and a good path. The expected result is
    // empty, so the whole text is refused instead of the bad bytes being skipped.
    writeClipping("invalid.textclipping", QByteArray("\xff\xfe ", 3) + photo);
    writeClipping("xml.textclipping",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>UTI-Data</key><dict><key>public.utf8-plain-text</key><string>file://"
            + path("upper.JPG").toUtf8() + "</string></dict></dict></plist>\n");
    // A valid property list whose only value is a number, with the path in an XML comment after
    // it. The photo can be found only by searching the raw text once the list has yielded nothing.
    writeClipping("comment.textclipping",
        "<plist version=\"1.0\"><dict><key>count</key><integer>1</integer></dict></plist>\n<!-- " + photo
            + " -->\n");
    {
        // Each call returns a number by which later calls refer to that object, so strings and
        // numbers are written before the containers that hold them. The result is an array of 3
        // and a dictionary, with the text two dictionaries deep.
        BinaryPlistWriter writer;
        const int outerKey = writer.ascii("UTI-Data");
        const int innerKey = writer.ascii("public.utf8-plain-text");
        const int number = writer.integer(3);
        // The non-ASCII first letter calls for the UTF-16 form of a string, and the path follows a
        // space in the middle of the text.
        const int text = writer.utf16(QStringLiteral("Ünterwegs: ") + path("photo.jpg"));
        const int inner = writer.dictionary({innerKey}, {text});
        writeClipping("binary.textclipping",
            writer.finish(writer.array({number, writer.dictionary({outerKey}, {inner})})));
    }
    {
        BinaryPlistWriter writer;
        writeClipping("binary-nothing.textclipping", writer.finish(writer.ascii("no file here")));
    }

    // Larger than what is read of a clipping.
    writeClipping("large-first.textclipping", photo + "\n" + QByteArray(2 * clippingLimit, 'x'));
    // The spaces fill the limit exactly, so the path starts at the first byte that is not read.
    writeClipping("large-late.textclipping", QByteArray(clippingLimit, ' ') + photo);
    {
        // The limit falls inside the word ".../cut.tiff", leaving ".../cut.tif", which exists.
        const QByteArray word = path("cut.tiff").toUtf8();
        // Leaves room for all but the last byte of the word. With a word of 30 bytes, padding is
        // 1048576 - 29 = 1048547, made of 1048546 x's and one space; the 29 bytes up to
        // ".../cut.tif" then end exactly at the limit and the final "f" lies beyond it.
        const qsizetype padding = clippingLimit - (word.size() - 1);
        writeClipping("cut-word.textclipping", QByteArray(padding - 1, 'x') + ' ' + word + "\n");
    }
    {
        // The limit falls inside a two-byte character after the path.
        QByteArray text = photo + "\n";
        // Makes the length odd, so that a two-byte character straddles the even limit. A text of
        // 30 bytes leaves 1048546, which is even, and gets an "a"; one of 31 leaves 1048545 and is
        // already right.
        if ((clippingLimit - text.size()) % 2 == 0)
            text.append('a');
        // From an odd length, steps of two reach 1048575 and then 1048577, so the last "é" has one
        // byte on each side of the limit. Unlike the clipping that is not UTF-8, this one must
        // still give its photo.
        while (text.size() <= clippingLimit)
            text.append("é");
        writeClipping("cut-character.textclipping", text);
    }
}

// The working directory is moved out of the temporary folder before that folder is deleted along
// with the test object.
void TestImageInputResolver::cleanupTestCase()
{
    qputenv("HOME", m_savedHome);
    QDir::setCurrent(m_savedCurrent);
}

// For each list of inputs: what is kept at drop time, what is left once the files are read, and
// whether a drag of them is worth accepting. The first two differ wherever the name promises an
// image that the content does not deliver.
void TestImageInputResolver::resolvesInputs_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("sanitized");
    QTest::addColumn<QStringList>("resolved");
    QTest::addColumn<bool>("potential");

    const QStringList none;
    QTest::newRow("nothing") << none << none << none << false;
    QTest::newRow("a photo") << QStringList {"photo.jpg"} << QStringList {"photo.jpg"}
                             << QStringList {"photo.jpg"} << true;
    QTest::newRow("upper-case extension")
        << QStringList {"upper.JPG"} << QStringList {"upper.JPG"} << QStringList {"upper.JPG"} << true;
    QTest::newRow("mixed-case extension")
        << QStringList {"Mixed.HeIc"} << QStringList {"Mixed.HeIc"} << QStringList {"Mixed.HeIc"} << true;
    QTest::newRow("webp is not taken") << QStringList {"other.webp"} << none << none << false;
    QTest::newRow("raw is not taken, whatever it holds")
        << QStringList {"photo.raw"} << none << none << false;
    QTest::newRow("no extension") << QStringList {"noextension"} << none << none << false;
    QTest::newRow("missing file") << QStringList {"missing.jpg"} << none << none << false;
    QTest::newRow("not a file URL") << QStringList {"https://example.org/photo.jpg"} << none << none << false;
    QTest::newRow("text named .png: kept at drop time, then dropped")
        << QStringList {"notes.png"} << QStringList {"notes.png"} << none << true;
    // Taken by the drop so that it can be named, but no reason to light the drop zone up.
    QTest::newRow("empty file named .png")
        << QStringList {"empty.png"} << QStringList {"empty.png"} << none << false;
    QTest::newRow("JPEG cut inside its header")
        << QStringList {"truncated.jpg"} << QStringList {"truncated.jpg"} << none << true;
    // The folder itself is kept at drop time; only resolving replaces it with what it contains.
    QTest::newRow("folder named .jpg is a folder") << QStringList {"album.jpg"} << QStringList {"album.jpg"}
                                                   << QStringList {"album.jpg/inside.png"} << true;
    QTest::newRow("a dropped link to a folder is scanned")
        << QStringList {"tree/link-to-outside"} << QStringList {"tree/link-to-outside"}
        << QStringList {"tree/link-to-outside/e.png"} << true;
    // The result keeps the link's own path and does not switch to that of its target.
    QTest::newRow("a link to a photo is the photo")
        << QStringList {"tree/alias.png"} << QStringList {"tree/alias.png"} << QStringList {"tree/alias.png"}
        << true;
    QTest::newRow("unusable first, usable later: order kept")
        << QStringList {"notes.png", "other.webp", "upper.JPG", "photo.jpg"}
        << QStringList {"notes.png", "upper.JPG", "photo.jpg"} << QStringList {"upper.JPG", "photo.jpg"}
        << true;
    // Repeats survive the drop step and go only when the files are resolved, where the first place
    // counts.
    QTest::newRow("same photo twice") << QStringList {"photo.jpg", "upper.JPG", "photo.jpg"}
                                      << QStringList {"photo.jpg", "upper.JPG", "photo.jpg"}
                                      << QStringList {"photo.jpg", "upper.JPG"} << true;
    QTest::newRow("photo before its folder")
        << QStringList {"album.jpg/inside.png", "album.jpg"}
        << QStringList {"album.jpg/inside.png", "album.jpg"} << QStringList {"album.jpg/inside.png"} << true;
    // The scan must yield "album.jpg/inside.png" with a single slash; a doubled one would make the
    // photo given next look like a different file.
    QTest::newRow("folder with a trailing slash before its photo")
        << QStringList {"album.jpg/", "album.jpg/inside.png"}
        << QStringList {"album.jpg/", "album.jpg/inside.png"} << QStringList {"album.jpg/inside.png"} << true;
    // Both spellings lead to one file, yet both are expected, since duplicates are found by
    // comparing paths without tidying them.
    QTest::newRow("paths compared as written") << QStringList {"photo.jpg", "album.jpg/../photo.jpg"}
                                               << QStringList {"photo.jpg", "album.jpg/../photo.jpg"}
                                               << QStringList {"photo.jpg", "album.jpg/../photo.jpg"} << true;

    QTest::newRow("clipping: file URL")
        << QStringList {"url.textclipping"} << QStringList {"url.textclipping"} << QStringList {"photo.jpg"}
        << true;
    QTest::newRow("clipping: localhost URL")
        << QStringList {"localhost.textclipping"} << QStringList {"localhost.textclipping"}
        << QStringList {"photo.jpg"} << true;
    QTest::newRow("clipping: percent-encoded URL")
        << QStringList {"encoded.textclipping"} << QStringList {"encoded.textclipping"}
        << QStringList {"with space.png"} << true;
    QTest::newRow("clipping: tilde path")
        << QStringList {"tilde.textclipping"} << QStringList {"tilde.textclipping"}
        << QStringList {"home/home-photo.png"} << true;
    QTest::newRow("clipping: tilde path in a sentence")
        << QStringList {"sentence.textclipping"} << QStringList {"sentence.textclipping"}
        << QStringList {"home/home-photo.png"} << true;
    // A clipping is kept at drop time and counts as potential input whatever it contains. That is
    // why rows that resolve to nothing still expect true.
    QTest::newRow("clipping: missing file")
        << QStringList {"missing.textclipping"} << QStringList {"missing.textclipping"} << none << true;
    // The folder does hold a usable image, so the empty result shows that a clipping may name a
    // file but not a folder.
    QTest::newRow("clipping: a folder is not followed")
        << QStringList {"folder.textclipping"} << QStringList {"folder.textclipping"} << none << true;
    QTest::newRow("clipping: first usable of several")
        << QStringList {"two.textclipping"} << QStringList {"two.textclipping"} << QStringList {"photo.jpg"}
        << true;
    QTest::newRow("clipping: relative word")
        << QStringList {"relative.textclipping"} << QStringList {"relative.textclipping"} << none << true;
    QTest::newRow("clipping: upper-case extension")
        << QStringList {"LOUD.TEXTCLIPPING"} << QStringList {"LOUD.TEXTCLIPPING"} << QStringList {"photo.jpg"}
        << true;
    QTest::newRow("clipping: not UTF-8")
        << QStringList {"invalid.textclipping"} << QStringList {"invalid.textclipping"} << none << true;
    QTest::newRow("clipping: XML property list")
        << QStringList {"xml.textclipping"} << QStringList {"xml.textclipping"} << QStringList {"upper.JPG"}
        << true;
    QTest::newRow("clipping: binary property list")
        << QStringList {"binary.textclipping"} << QStringList {"binary.textclipping"}
        << QStringList {"photo.jpg"} << true;
    QTest::newRow("clipping: binary list naming nothing")
        << QStringList {"binary-nothing.textclipping"} << QStringList {"binary-nothing.textclipping"} << none
        << true;
    QTest::newRow("clipping: list naming nothing, text naming a photo")
        << QStringList {"comment.textclipping"} << QStringList {"comment.textclipping"}
        << QStringList {"photo.jpg"} << true;
    QTest::newRow("clipping and the photo it names")
        << QStringList {"url.textclipping", "photo.jpg"} << QStringList {"url.textclipping", "photo.jpg"}
        << QStringList {"photo.jpg"} << true;
    QTest::newRow("large clipping, path first")
        << QStringList {"large-first.textclipping"} << QStringList {"large-first.textclipping"}
        << QStringList {"photo.jpg"} << true;
    QTest::newRow("large clipping, path beyond what is read")
        << QStringList {"large-late.textclipping"} << QStringList {"large-late.textclipping"} << none << true;
    QTest::newRow("large clipping, a word cut where reading stops")
        << QStringList {"cut-word.textclipping"} << QStringList {"cut-word.textclipping"} << none << true;
    QTest::newRow("large clipping, a character cut where reading stops")
        << QStringList {"cut-character.textclipping"} << QStringList {"cut-character.textclipping"}
        << QStringList {"photo.jpg"} << true;
}

// Each of the three calls gets the original inputs. Resolving therefore has to cope with
// unsuitable URLs by itself and cannot count on the drop step having removed them.
void TestImageInputResolver::resolvesInputs()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, sanitized);
    QFETCH(QStringList, resolved);
    QFETCH(bool, potential);
    const ImageInputResolver resolver;
    QCOMPARE(resolver.sanitizeInputURLs(urls(inputs)), urls(sanitized));
    QCOMPARE(resolver.resolveImageFiles(urls(inputs)), urls(resolved));
    QCOMPARE(resolver.containsPotentialInput(urls(inputs)), potential);
}

// Pairs each accepted extension with the suffix libvips is asked to write. Extensions that share a
// format share a writer, such as "hif" and "heif" with "heic", so libvips must have been built
// with support for writing every suffix in the second column.
void TestImageInputResolver::acceptsEverySupportedFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");

    // The file as libvips writes it, then renamed to the extension under test.
    const QList<std::pair<QString, QString>> formats {
        {"png", "png"},
        {"jpg", "jpg"},
        {"jpeg", "jpg"},
        {"tif", "tif"},
        {"tiff", "tif"},
        {"bmp", "bmp"},
        {"gif", "gif"},
        {"heic", "heic"},
        {"heif", "heic"},
        {"hif", "heic"},
    };
    for (const auto& [extension, written] : formats)
        QTest::newRow(qPrintable(extension)) << QStringLiteral("formats/picture.") + extension << written;
}

void TestImageInputResolver::acceptsEverySupportedFormat()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QVERIFY(QDir().mkpath(path("formats")));
    const QString writtenPath = path("formats/written.") + written;
    // The black image only supplies the size; new_from_image fills it with the given colour, one
    // number for each of the three bands.
    const vips::VImage picture = vips::VImage::black(16, 16, vips::VImage::option()->set("bands", 3))
                                     .new_from_image({200, 120, 40})
                                     .cast(VIPS_FORMAT_UCHAR);
    picture.write_to_file(QFile::encodeName(writtenPath).constData());
    // QFile::rename does not overwrite, which works because every row has its own target name.
    // Moving the file away also leaves "written.jpg" free for the "jpeg" row after the "jpg" row.
    QVERIFY(QFile::rename(writtenPath, path(name)));

    const ImageInputResolver resolver;
    QCOMPARE(resolver.resolveImageFiles({url(name)}), QList<QUrl> {url(name)});
}

// Four files remain of all that lies in "tree": hidden files, hidden folders, linked folders, the
// broken link and the clipping add nothing, while a link to a photo counts.
void TestImageInputResolver::scansFoldersWithoutHiddenEntriesOrLinkedFolders()
{
    const ImageInputResolver resolver;
    const QList<QUrl> found = resolver.resolveImageFiles({url("tree")});
    // The order is the file system's; what counts is which files, each once.
    const QSet<QUrl> expected {
        url("tree/a.png"), url("tree/sub/c.png"), url("tree/sub/deeper/d.jpg"), url("tree/alias.png")};
    QCOMPARE(QSet<QUrl>(found.begin(), found.end()), expected);
    // A set hides repeats, so the size of the list is what shows that each file came only once.
    QCOMPARE(found.size(), expected.size());
}

// The scan of "tree" adds three files to the c.png already listed, photo.jpg makes five, and the
// later repeats add nothing. alias.png links to photo.jpg and both are counted, so a link and its
// target are separate entries.
void TestImageInputResolver::keepsAFileAtItsFirstPlace()
{
    const ImageInputResolver resolver;
    const QList<QUrl> found = resolver.resolveImageFiles(
        urls({"tree/sub/c.png", "tree", "photo.jpg", "tree/a.png", "tree/sub/c.png"}));
    QCOMPARE(found.size(), 5);
    QCOMPARE(found.first(), url("tree/sub/c.png"));
    QCOMPARE(found.count(url("tree/sub/c.png")), 1);
    QCOMPARE(found.count(url("tree/a.png")), 1);
    // Last place shows that the files of a folder go where the folder stood among the inputs.
    QCOMPARE(found.last(), url("photo.jpg"));
}

void TestImageInputResolver::keepsTheScanOrderOfALargeFolder()
{
    // Far more files than a machine has processors, photos and broken ones mixed, some a level down:
    // however the headers are read, the lists keep the order of the scan.
    for (int i = 0; i < 48; ++i) {
        // The two remainders are independent, so both kinds of file land on both levels: 9 gives
        // "large/sub/broken-9.jpg" and 5 gives "large/broken-5.jpg".
        const QString folder = i % 3 == 0 ? QStringLiteral("large/sub/") : QStringLiteral("large/");
        if (i % 4 == 1)
            writeBytes(folder + QStringLiteral("broken-%1.jpg").arg(i), "not a picture");
        else
            writePicture(folder + QStringLiteral("photo-%1.png").arg(i));
    }
    QList<QUrl> photos;
    QList<QUrl> broken;
    // The expected order cannot be written down, so the test makes its own scan of the unchanged
    // folder and splits it into the two lists it then expects back.
    QDirIterator scan(
        path("large"), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (scan.hasNext()) {
        const QString file = scan.next();
        // The scan also returns the "sub" folder itself, which belongs in neither list.
        if (scan.fileInfo().isFile())
            (scan.fileName().startsWith(QLatin1String("broken")) ? broken : photos)
                .append(QUrl::fromLocalFile(file));
    }
    // Of the 48 files, the 12 whose number leaves 1 when divided by 4 are broken. The count also
    // makes sure the comparison below is not between two empty lists.
    QCOMPARE(photos.size(), 36);

    QList<QUrl> unreadable;
    QList<QUrl> notImages;
    // A file that can be read but is no image goes to the second list. The first has to stay empty
    // here.
    QCOMPARE(ImageInputResolver().resolveImageFiles({url("large")}, &unreadable, &notImages), photos);
    QCOMPARE(notImages, broken);
    QVERIFY(unreadable.isEmpty());
}

void TestImageInputResolver::oddFilesAreNeitherWaitedOnNorReadWithoutEnd_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("sanitized");
    QTest::addColumn<QStringList>("resolved");

    const QStringList none;
    // Kept at drop time for its name, like any clipping that names no image, then dropped.
    QTest::newRow("FIFO named .textclipping, then a photo")
        << QStringList {"odd/x.textclipping", "photo.jpg"} << QStringList {"odd/x.textclipping", "photo.jpg"}
        << QStringList {"photo.jpg"};
    QTest::newRow("link to a FIFO named .textclipping")
        << QStringList {"odd/link-to-fifo.textclipping"} << QStringList {"odd/link-to-fifo.textclipping"}
        << none;
    QTest::newRow("link to /dev/zero named .textclipping")
        << QStringList {"odd/z.textclipping"} << QStringList {"odd/z.textclipping"} << none;
    // Unlike the FIFO named as a clipping, one with an image extension is already turned away at
    // drop time.
    QTest::newRow("FIFO named .jpg") << QStringList {"odd/photos/y.jpg"} << none << none;
    QTest::newRow("FIFO named .jpg beside photos") << QStringList {"odd/photos"} << QStringList {"odd/photos"}
                                                   << QStringList {"odd/photos/a.png", "odd/photos/b.jpg"};
    QTest::newRow("folder named .textclipping is a folder")
        << QStringList {"odd/album.textclipping"} << QStringList {"odd/album.textclipping"}
        << QStringList {"odd/album.textclipping/inside.png"};
}

// The resolver runs on a thread of its own, because a call stuck in opening a FIFO would otherwise
// hold up the whole suite instead of failing this one test.
void TestImageInputResolver::oddFilesAreNeitherWaitedOnNorReadWithoutEnd()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, sanitized);
    QFETCH(QStringList, resolved);

    // The worker fills both lists before it sets the flag, and the test reads them only after
    // seeing the flag set. The atomic flag is what makes the plain lists visible to the other
    // thread, so it has to be written last.
    struct Outcome
    {
        QList<QUrl> sanitized;
        QList<QUrl> resolved;
        std::atomic<bool> done {false};
    };
    // Shared with the worker, which outlives this function when a regression leaves it waiting.
    const auto outcome = std::make_shared<Outcome>();
    // The URLs are built here, on the test's thread, and copied into the closure; the worker
    // touches neither the test object nor its temporary folder's accessors. It is detached because
    // joining a stuck thread would wait just as long.
    std::thread([outcome, inputs = urls(inputs)] {
        const ImageInputResolver resolver;
        outcome->sanitized = resolver.sanitizeInputURLs(inputs);
        outcome->resolved = resolver.resolveImageFiles(inputs);
        outcome->done = true;
    }).detach();
    // Returns as soon as the flag is set, so the 20 seconds are spent only when something is
    // stuck.
    if (!QTest::qWaitFor([&outcome] { return outcome->done.load(); }, 20000)) {
        // Let a reader that waits on a FIFO go, so the rest of the suite runs.
        for (const char* fifo : {"odd/x.textclipping", "odd/photos/y.jpg"})
            ::close(::open(QFile::encodeName(path(fifo)).constData(), O_WRONLY | O_NONBLOCK));
        QFAIL("the resolver waits on what it was given");
    }
    QCOMPARE(outcome->sanitized, urls(sanitized));
    // A folder scan comes in the file system's order.
    QList<QUrl> found = outcome->resolved;
    std::sort(found.begin(), found.end());
    QList<QUrl> expected = urls(resolved);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(found, expected);
}

// Lists which inputs are reported back as not being images, next to those that resolve.
void TestImageInputResolver::namesWhatIsNotAnImage_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("resolved");
    QTest::addColumn<QStringList>("notImages");
    const QStringList none;
    QTest::newRow("a photo") << QStringList {"photo.jpg"} << QStringList {"photo.jpg"} << none;
    QTest::newRow("text named .png") << QStringList {"notes.png"} << none << QStringList {"notes.png"};
    QTest::newRow("empty file") << QStringList {"empty.png"} << none << QStringList {"empty.png"};
    QTest::newRow("JPEG cut inside its header")
        << QStringList {"truncated.jpg"} << none << QStringList {"truncated.jpg"};
    // A webp file is dropped without a word by the drop step, but resolving it directly reports
    // it.
    QTest::newRow("an image of a kind not taken")
        << QStringList {"other.webp"} << none << QStringList {"other.webp"};
    // A missing file appears in no list at all, neither as an image nor as something to report.
    QTest::newRow("a file that is not there") << QStringList {"missing.jpg"} << none << none;
    QTest::newRow("named once, given twice, among photos") << QStringList {"notes.png", "photo.jpg",
        "notes.png"} << QStringList {"photo.jpg"} << QStringList {"notes.png"};
    // Of a folder's other files only those that call themselves images.
    QTest::newRow("a folder") << QStringList {"mixed"} << QStringList {"mixed/good.png"}
                              << QStringList {"mixed/bad.jpg"};
}

// The list of unreadable files has to stay empty for every row, so damaged or foreign content is
// not mixed up with files that could not be read.
void TestImageInputResolver::namesWhatIsNotAnImage()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, resolved);
    QFETCH(QStringList, notImages);
    QList<QUrl> unreadable;
    QList<QUrl> named;
    QCOMPARE(ImageInputResolver().resolveImageFiles(urls(inputs), &unreadable, &named), urls(resolved));
    QCOMPARE(named, urls(notImages));
    QVERIFY(unreadable.isEmpty());
}

// The judgement of a single URL during a drag, before any content has been read. It says no only
// where the name, the kind of URL or the file's emptiness already settles the matter.
void TestImageInputResolver::dragIsJudgedByWhatIsKnown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("offered");
    QTest::newRow("a photo") << "photo.jpg" << true;
    QTest::newRow("an empty file") << "empty.png" << false;
    QTest::newRow("another kind of file") << "mixed/readme.txt" << false;
    // Known only once it is read: the drop names it.
    QTest::newRow("text named .png") << "notes.png" << true;
    // A missing file gets the benefit of the doubt here, whereas containsPotentialInput answers
    // false for the same URL in the table further up.
    QTest::newRow("not there yet") << "missing.jpg" << true;
    QTest::newRow("a folder") << "tree" << true;
    QTest::newRow("a clipping") << "url.textclipping" << true;
    QTest::newRow("not a file URL") << "https://example.org/photo.jpg" << false;
}

void TestImageInputResolver::dragIsJudgedByWhatIsKnown()
{
    QFETCH(QString, name);
    QFETCH(bool, offered);
    QCOMPARE(ImageInputResolver::mayBeInput(url(name)), offered);
}

// Starts only a QCoreApplication, so the tests need no display; QImage can write its pictures
// without a GUI application. The include below is needed because a class with Q_OBJECT is defined
// in a source file and not in a header.
QTEST_GUILESS_MAIN(TestImageInputResolver)
#include "TestImageInputResolver.moc"
