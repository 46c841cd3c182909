/*
 * Checks how an output file gets its name: the extension, the border suffix, the number added when
 * a name is taken, and the choice between a new file and replacing the source. The first tests
 * call the naming functions directly and compare strings. The later ones write real files with
 * writeOutput and then compare the whole folder listing, so stray or missing files count as
 * failures too. All slots share one temporary folder member, which init() replaces before each
 * test and each data row, so names taken in one case cannot affect the next.
 */
#include "BorderProcessor+Naming.h"
#include "BorderProcessor+Output.h"
#include "EnginePictures.h"
#include "ImageFixtures.h"
#include "ProcessorError.h"
#include "VipsRuntime.h"
#include "WorkingColorSpace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace BorderStages;

// Lets the enum be stored in a QVariant, which the QTest columns and QFETCH rely on. The macro has
// to stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(OutputFormatMode)

namespace {

// Turns pairs of width and colour into resolved layers, in the order given. The widths are final
// pixels, which the suffix adds up.
QList<ResolvedLayer> rings(const QList<QPair<int, QColor>>& widthsAndColours)
{
    QList<ResolvedLayer> layers;
    for (const auto& [width, colour] : widthsAndColours)
        layers.append({width, colour});
    return layers;
}

using EnginePictures::photo;
using EnginePictures::readableSource;

// Occupies a name on disk so that the naming code has to step around it. The content does not
// matter, because the tests look only at the name.
void touch(const QString& path, const QByteArray& bytes = "taken")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The folder's entries, hidden ones included, sorted.
QStringList entries(const QString& folder)
{
    // Hidden and system files are listed so that a temporary file left behind by a write breaks
    // the exact comparisons in the tests. Folders are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// Runs in two layers: data-driven slots for the naming rules, then three slots that write files
// and read them back. Only the folder and its path are kept between init() and the test that
// follows.
class TestOutputNaming : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void extensionFollowsFormat_data();
    void extensionFollowsFormat();
    void blackWhiteWord_data();
    void blackWhiteWord();
    void newFileName_data();
    void newFileName();
    void inPlaceExport_data();
    void inPlaceExport();
    void writtenOutputTakesTheNextFreeName();
    void overwriteKeepsTheName();
    void concurrentWritersNeverShareAName();

private:
    QString m_folderPath;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestOutputNaming::initTestCase()
{
    // The fixtures and writeOutput use libvips, so it has to be up before the first test.
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestOutputNaming::init()
{
    // Assigning the new folder destroys the previous object, which removes the old folder from
    // disk. The path must be taken again each time, since the old one no longer exists.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_folderPath = m_folder->path();
}

void TestOutputNaming::extensionFollowsFormat_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<OutputFormatMode>("format");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("expected");
    QTest::newRow("jpeg") << "a.png" << OutputFormatMode::jpeg << false << "jpg";
    QTest::newRow("png") << "a.jpg" << OutputFormatMode::png << false << "png";
    QTest::newRow("tiff") << "a.jpg" << OutputFormatMode::tiff << false << "tif";
    QTest::newRow("heic") << "a.jpg" << OutputFormatMode::heic << false << "heic";
    // In original mode the extension is copied from the source letter for letter, so "TIF" does
    // not become "tif".
    QTest::newRow("original keeps the source's case")
        << "scan.TIF" << OutputFormatMode::original << false << "TIF";
    QTest::newRow("original without extension is png")
        << "photo" << OutputFormatMode::original << false << "png";
    // Overwriting has to hit the very same path, so it is decided before the format is looked at.
    // That holds even when the source has no extension, where the answer is empty and not "png".
    QTest::newRow("overwrite ignores the format") << "a.JPEG" << OutputFormatMode::png << true << "JPEG";
    QTest::newRow("overwrite without extension keeps none")
        << "photo" << OutputFormatMode::jpeg << true << "";
}

void TestOutputNaming::extensionFollowsFormat()
{
    QFETCH(QString, source);
    QFETCH(OutputFormatMode, format);
    QFETCH(bool, overwrite);
    QFETCH(QString, expected);
    BorderConfiguration configuration;
    configuration.outputFormatMode = format;
    configuration.overwriteOriginal = overwrite;
    // The path under /photos is never created, so the answer has to come from the name and the
    // configuration alone.
    QCOMPARE(outputPathExtension(QUrl::fromLocalFile("/photos/" + source), configuration), expected);
}

void TestOutputNaming::blackWhiteWord_data()
{
    QTest::addColumn<QList<ResolvedLayer>>("layers");
    QTest::addColumn<QString>("expected");
    // The word is given only if there is at least one ring and all of them count as the same
    // extreme. An empty list must not pass as "all black".
    QTest::newRow("no rings") << QList<ResolvedLayer>() << "";
    QTest::newRow("pure black") << rings({{40, QColor(0, 0, 0)}}) << "black";
    // Channels up to 0.02 away from black still count as black. A later row at 0.031 does not, so
    // the tolerance lies between these two values.
    QTest::newRow("black and nearly black")
        << rings({{40, QColor(0, 0, 0)}, {10, QColor::fromRgbF(0.02f, 0.01f, 0.0f)}}) << "black";
    QTest::newRow("two whites") << rings({{40, Qt::white}, {20, QColor::fromRgbF(0.98f, 0.99f, 1.0f)}})
                                << "white";
    // Both rings are extremes but not the same one, so neither word would describe the border.
    QTest::newRow("black and white") << rings({{40, Qt::black}, {20, Qt::white}}) << "";
    QTest::newRow("just past the tolerance") << rings({{40, QColor::fromRgbF(0.031f, 0.0f, 0.0f)}}) << "";
    QTest::newRow("grey") << rings({{40, QColor(128, 128, 128)}}) << "";
}

void TestOutputNaming::blackWhiteWord()
{
    QFETCH(QList<ResolvedLayer>, layers);
    QFETCH(QString, expected);
    // The function returns an optional. A missing value is turned into an empty string so that the
    // rows can write "no word" as "".
    QCOMPARE(unifiedBlackWhiteSuffix(layers).value_or(QString()), expected);
}

void TestOutputNaming::newFileName_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<ResolvedLayer>>("layers");
    QTest::addColumn<OutputFormatMode>("format");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    // A red and a blue ring, 40 + 20 = 60 pixels wide in total. Neither is near black or white, so
    // the names made from them carry no colour word.
    const auto twoRings = rings({{40, QColor(200, 30, 30)}, {20, QColor(10, 100, 200)}});
    QTest::newRow("suffix with the total width") << "IMG_0042.HEIC" << twoRings << OutputFormatMode::jpeg
                                                 << true << QStringList() << "IMG_0042-border-60px.jpg";
    // The plain name counts as the first, so numbering begins at 2 and there is never a "-1".
    QTest::newRow("taken name counts from 2")
        << "IMG_0042.HEIC" << twoRings << OutputFormatMode::jpeg << true
        << QStringList {"IMG_0042-border-60px.jpg"} << "IMG_0042-border-60px-2.jpg";
    QTest::newRow("counter skips every taken number")
        << "IMG_0042.HEIC" << twoRings << OutputFormatMode::jpeg << true
        << QStringList {"IMG_0042-border-60px.jpg", "IMG_0042-border-60px-2.jpg",
               "IMG_0042-border-60px-3.jpg"}
        << "IMG_0042-border-60px-4.jpg";
    // The colour word follows the width, and a number for a taken name would come after the whole
    // suffix.
    QTest::newRow("white rings name their colour")
        << "IMG_0042.HEIC" << rings({{40, Qt::white}, {20, Qt::white}}) << OutputFormatMode::jpeg << true
        << QStringList() << "IMG_0042-border-60px-white.jpg";
    QTest::newRow("black ring names its colour")
        << "a.png" << rings({{15, Qt::black}}) << OutputFormatMode::png << true << QStringList()
        << "a-border-15px-black.png";
    QTest::newRow("no extension becomes png")
        << "photo" << rings({{40, Qt::red}}) << OutputFormatMode::original << true << QStringList()
        << "photo-border-40px.png";
    // The source is a.jpg and the output a.png. The names differ by extension, so neither a suffix
    // nor a number is needed.
    QTest::newRow("no suffix when appending is off")
        << "a.jpg" << twoRings << OutputFormatMode::png << false << QStringList() << "a.png";
    QTest::newRow("no suffix, taken name is numbered")
        << "a.jpg" << twoRings << OutputFormatMode::png << false << QStringList {"a.png"} << "a-2.png";
    // Cutting at the first dot would lose "2024" and let different pictures share one name.
    QTest::newRow("only the last dot starts the extension")
        << "holiday.2024.jpg" << twoRings << OutputFormatMode::original << true << QStringList()
        << "holiday.2024-border-60px.jpg";
}

void TestOutputNaming::newFileName()
{
    QFETCH(QString, source);
    QFETCH(QList<ResolvedLayer>, layers);
    QFETCH(OutputFormatMode, format);
    QFETCH(bool, append);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    // Only the names listed in the row are put on disk. The source itself is not created, so
    // choosing a destination does not depend on it being there.
    for (const QString& name : existing)
        touch(QDir(m_folderPath).filePath(name));
    BorderConfiguration configuration;
    configuration.outputFormatMode = format;
    configuration.appendBorderInfoToFilename = append;
    const QUrl url = QUrl::fromLocalFile(QDir(m_folderPath).filePath(source));
    QCOMPARE(destinationForSave(url, layers, configuration).fileName(), expected);
    // The output must land beside the source as long as the configuration names no other folder.
    QCOMPARE(
        QFileInfo(destinationForSave(url, layers, configuration).toLocalFile()).absolutePath(), m_folderPath);
}

void TestOutputNaming::inPlaceExport_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<OutputFormatMode>("format");
    QTest::addColumn<bool>("trash");
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("otherFolder");
    QTest::addColumn<bool>("expected");
    // This is the base case in which all conditions hold: export mode on, no suffix, same folder,
    // same extension. The false rows below each change one field of it, so a failing row points to
    // the condition at fault.
    QTest::newRow("export without suffix, same folder, same format")
        << "a.jpg" << OutputFormatMode::original << true << false << false << true;
    // Jpeg mode yields "jpg" while the source has "JPG". They are taken as the same file type, so
    // the export still replaces the source.
    QTest::newRow("extension compared ignoring case")
        << "a.JPG" << OutputFormatMode::jpeg << true << false << false << true;
    QTest::newRow("other format writes a new file")
        << "a.jpg" << OutputFormatMode::png << true << false << false << false;
    QTest::newRow("suffix writes a new file")
        << "a.jpg" << OutputFormatMode::original << true << true << false << false;
    QTest::newRow("no export mode") << "a.jpg" << OutputFormatMode::original << false << false << false
                                    << false;
    QTest::newRow("other folder") << "a.jpg" << OutputFormatMode::original << true << false << true << false;
    // Original mode would give this source the extension png. The output would be photo.png, not
    // photo, and so a new file.
    QTest::newRow("source without extension")
        << "photo" << OutputFormatMode::original << true << false << false << false;
}

void TestOutputNaming::inPlaceExport()
{
    QFETCH(QString, source);
    QFETCH(OutputFormatMode, format);
    QFETCH(bool, trash);
    QFETCH(bool, append);
    QFETCH(bool, otherFolder);
    QFETCH(bool, expected);
    BorderConfiguration configuration;
    configuration.outputFormatMode = format;
    configuration.trashOriginalAfterExport = trash;
    configuration.appendBorderInfoToFilename = append;
    // The same folder written another way still counts as the same folder.
    configuration.outputDirectory
        = QUrl::fromLocalFile(otherFolder ? m_folderPath + "/elsewhere" : m_folderPath + "/./sub/..");
    QCOMPARE(shouldExportReplaceInPlace(QUrl::fromLocalFile(m_folderPath + "/" + source), configuration),
        expected);
}

void TestOutputNaming::writtenOutputTakesTheNextFreeName()
{
    const QString source = QDir(m_folderPath).filePath("a.jpg");
    QVERIFY(ImageFixtures::write(photo(40, 30).pixels, source));
    // Takes the name the first write would use, so that even the first output has to be numbered.
    touch(QDir(m_folderPath).filePath("a-border-30px.png"));
    BorderConfiguration configuration;
    configuration.outputFormatMode = OutputFormatMode::png;
    // The layers serve only to build the name here. writeOutput draws no ring, which is why the
    // file read back at the end is 40 pixels wide and not 100.
    const auto layers = rings({{30, Qt::red}});

    const WrittenOutput first = writeOutput(photo(40, 30), readableSource(source), layers, configuration);
    // The same call again. The first output is on disk by now and takes number 2, so this one has
    // to move on to 3.
    const WrittenOutput second = writeOutput(photo(40, 30), readableSource(source), layers, configuration);

    QCOMPARE(first.url.fileName(), "a-border-30px-2.png");
    QCOMPARE(second.url.fileName(), "a-border-30px-3.png");
    QVERIFY(first.notices.isEmpty());
    // The exact listing also proves that the source and the file that held the name are still
    // there. "-" sorts before ".", so the numbered names come first.
    QCOMPARE(entries(m_folderPath),
        QStringList({"a-border-30px-2.png", "a-border-30px-3.png", "a-border-30px.png", "a.jpg"}));
    QCOMPARE(vips::VImage::new_from_file(QFile::encodeName(first.url.toLocalFile()).constData()).width(), 40);
}

void TestOutputNaming::overwriteKeepsTheName()
{
    const QString source = QDir(m_folderPath).filePath("scan.TIF");
    // The source is 10 x 10 and the new picture 64 x 48, so the width read back later tells
    // whether the content was really replaced.
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), source));
    BorderConfiguration configuration;
    configuration.overwriteOriginal = true;
    // Asks for JPEG on purpose: when overwriting, the source's type has to win over this setting.
    configuration.outputFormatMode = OutputFormatMode::jpeg;

    const WrittenOutput written
        = writeOutput(photo(64, 48), readableSource(source), rings({{8, Qt::black}}), configuration);

    QCOMPARE(written.url, QUrl::fromLocalFile(source));
    // One entry means that the write left neither a temporary file nor a copy beside the source.
    QCOMPARE(entries(m_folderPath), QStringList {"scan.TIF"});
    const vips::VImage result = vips::VImage::new_from_file(QFile::encodeName(source).constData());
    QCOMPARE(result.width(), 64);
    // The loader is chosen by the file's content, not its name. This shows that TIFF data was
    // written, and not a JPEG under a .TIF name.
    QCOMPARE(QString::fromUtf8(result.get_string("vips-loader")), "tiffload");
}

// Eight threads save to the same wanted name at once. If checking for a free name and claiming it
// were separate steps, two writers could pick the same one and a picture would be lost.
void TestOutputNaming::concurrentWritersNeverShareAName()
{
    const QString source = QDir(m_folderPath).filePath("a.jpg");
    QVERIFY(ImageFixtures::write(photo(40, 30).pixels, source));
    BorderConfiguration configuration;
    configuration.outputFormatMode = OutputFormatMode::png;
    configuration.appendBorderInfoToFilename = false;
    constexpr int writers = 8;
    // Sized before the threads start, so each writer assigns to its own element and the list never
    // has to grow while in use.
    QList<QUrl> outputs(writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs. The rest is captured by reference and outlives the threads, which are joined
        // below.
        threads.emplace_back([&, i] {
            // The width 200 + i marks the picture as this writer's, from 200 to 207, so the files
            // can be told apart later.
            outputs[i] = writeOutput(photo(200 + i, 100), readableSource(source), {}, configuration).url;
        });
    }
    // All writers must be done before the results are read; the join also makes their assignments
    // visible to this thread.
    for (auto& thread : threads)
        thread.join();

    QSet<QString> names;
    QSet<int> widths;
    for (const QUrl& url : outputs) {
        names.insert(url.fileName());
        widths.insert(vips::VImage::new_from_file(QFile::encodeName(url.toLocalFile()).constData()).width());
    }
    QCOMPARE(names.size(), writers);
    // Every file is one writer's whole picture: none was replaced by another.
    QCOMPARE(widths.size(), writers);
    // Eight outputs give a.png and a-2.png to a-8.png: no number is skipped, even when writers
    // compete. The list is sorted below because "a-2.png" comes before "a.jpg" in the folder
    // listing.
    QStringList expected {"a.jpg", "a.png"};
    for (int n = 2; n <= writers; ++n)
        expected << QStringLiteral("a-%1.png").arg(n);
    expected.sort();
    QCOMPARE(entries(m_folderPath), expected);
}

QTEST_GUILESS_MAIN(TestOutputNaming)
#include "TestOutputNaming.moc"
