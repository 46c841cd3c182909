/*
 * Runs complete image files through BorderProcessor::processDetailed and inspects what lands on
 * disk: size, pixels, colour profile, bit depth, file names and leftovers. Before each run init
 * supplies a new temporary folder; sources usually go to its top and results to its "out" folder,
 * so the results can be counted on their own. The helper look builds the configuration, which a
 * test may then adjust, decoded reads a result back through vips, and filesIn lists a folder. An
 * error leaves the processor as a ProcessorError exception, which one test catches on purpose.
 */
#include "BorderProcessor.h"
#include "ImageFixtures.h"
#include "TestDefaults.h"
#include "WorkingColorSpace.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

// Whole files through the batch entry point: what a user finds in the folder afterwards.
class TestBorderPipeline : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each row of its data, so rows
    // may reuse file names without meeting one another's output.
    void init();
    void emptyListTouchesNothing();
    void ringSurroundsTheUprightPhoto();
    void outputCarriesTheWorkingProfile_data();
    void outputCarriesTheWorkingProfile();
    void deepSourceStaysDeepWhenTheFormatKeepsIt();
    void brokenSourceStopsTheCallAndLeavesNothing_data();
    void brokenSourceStopsTheCallAndLeavesNothing();
    void noRingsGivesThePhotoAlone();
    void parallelWorkersNeverShareAName();
    void heicRoundTrip();

private:
    // By default one white ring of 10 pixels, which adds 20 to both the width and the height of a
    // result.
    static BorderConfiguration look(
        const QString& outputFolder, int ringPixels = 10, const QColor& color = Qt::white);
    static vips::VImage decoded(const QUrl& url);
    QStringList filesIn(const QString& folder) const;
    // Held by pointer so that init can replace it; the folder given up is deleted from disk with
    // its contents.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestDefaults> m_defaults;
};

void TestBorderPipeline::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_defaults = std::make_unique<TestDefaults>();
    // The helper look only names the output folder and does not create it, so it is made here.
    QDir().mkpath(m_folder->filePath("out"));
}

BorderConfiguration TestBorderPipeline::look(const QString& outputFolder, int ringPixels, const QColor& color)
{
    BorderConfiguration configuration;
    // With 0 pixels no layer is assigned at all, which is a different case from a ring of width 0.
    if (ringPixels > 0) {
        BorderLayer ring;
        ring.width = WidthSpec::pixel(ringPixels);
        ring.color = color;
        configuration.layers = {ring};
    }
    configuration.outputDirectory = QUrl::fromLocalFile(outputFolder);
    return configuration;
}

vips::VImage TestBorderPipeline::decoded(const QUrl& url)
{
    // vips reads lazily, so copy_memory forces the whole picture to be decoded here. Damaged
    // output then fails at this line, and later probes read memory and no longer depend on the
    // file.
    return vips::VImage::new_from_file(QFile::encodeName(url.toLocalFile()).constData()).copy_memory();
}

QStringList TestBorderPipeline::filesIn(const QString& folder) const
{
    // Hidden files are listed too, so a temporary file whose name starts with a dot still counts
    // as a leftover.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The output folder is one that should not exist, so an empty list has to come back as an empty
// report without that folder being needed.
void TestBorderPipeline::emptyListTouchesNothing()
{
    const BorderProcessor::ProcessingReport report
        = BorderProcessor().processDetailed({}, look("/nonexistent"));
    QVERIFY(report.outputs.isEmpty());
    QVERIFY(report.notices.isEmpty());
}

void TestBorderPipeline::ringSurroundsTheUprightPhoto()
{
    // Stored as 120 x 80 with orientation 6, meaning a quarter turn clockwise for display, so the
    // upright photo is 80 x 120. The expected sizes below are written in that order, each with 10
    // pixels of ring on both sides.
    const QString source = ImageFixtures::jpeg(m_folder->path(), "turned.jpg", 120, 80, 6);
    BorderConfiguration configuration = look(m_folder->filePath("out"), 10, Qt::red);
    configuration.outputFormatMode = OutputFormatMode::png; // lossless, so probes are exact
    const BorderProcessor::ProcessingReport report
        = BorderProcessor().processDetailed({QUrl::fromLocalFile(source)}, configuration);
    QCOMPARE(report.outputs.size(), 1);
    const vips::VImage output = decoded(report.outputs.first());
    QCOMPARE(output.width(), 80 + 20);
    QCOMPARE(output.height(), 120 + 20);
    // (3, 3) lies within the 10-pixel ring, while (10, 10), probed further down, is the first
    // pixel of the photo itself.
    const std::vector<double> ring = output.getpoint(3, 3);
    QCOMPARE(ring[0], 255.0);
    QCOMPARE(ring[1], 0.0);
    QCOMPARE(ring[2], 0.0);
    // The photo, upright: what was its bottom-left corner is now at the top left, inside the ring.
    const std::vector<double> storedBottomLeft = ImageFixtures::pixelAt(source, 0, 79);
    const std::vector<double> inside = output.getpoint(10, 10);
    for (int band = 0; band < 3; ++band)
        QVERIFY(std::abs(inside[band] - storedBottomLeft[band]) < 8);
    // Upright pixels carry orientation 1, so no viewer turns them again.
    const int orientation = output.get_typeof("orientation") ? output.get_int("orientation") : 1;
    // A missing orientation field has been read as 1 above, since leaving the tag out and writing
    // 1 both mean that no turn is wanted.
    QCOMPARE(orientation, 1);
}

void TestBorderPipeline::outputCarriesTheWorkingProfile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("Display P3 JPEG keeps its profile") << "p3";
    QTest::newRow("grey PNG is written in sRGB") << "grey";
    QTest::newRow("CMYK JPEG is written in sRGB") << "cmyk";
}

void TestBorderPipeline::outputCarriesTheWorkingProfile()
{
    QFETCH(QString, kind);
    QString source;
    // sRGB is what the grey and CMYK rows expect; the Display P3 row replaces it with its own
    // source's profile.
    QByteArray expected = WorkingColorSpace::srgbProfile();
    if (kind == "p3") {
        source
            = ImageFixtures::jpeg(m_folder->path(), "wide.jpg", 60, 40, 1, ImageFixtures::displayP3Profile());
        // The expected bytes are taken from the finished source file, so the test compares what
        // went in with what came out. The blob still belongs to the vips image, and QByteArray
        // copies it before that image goes out of scope.
        const vips::VImage tagged = vips::VImage::new_from_file(QFile::encodeName(source).constData());
        size_t length = 0;
        const void* data = tagged.get_blob("icc-profile-data", &length);
        expected = QByteArray(static_cast<const char*>(data), qsizetype(length));
    } else if (kind == "grey") {
        source = ImageFixtures::greyPng(m_folder->path(), "grey.png", 60, 40);
    } else {
        source = ImageFixtures::cmykJpeg(m_folder->path(), "print.jpg", 60, 40);
    }
    const BorderProcessor::ProcessingReport report
        = BorderProcessor().processDetailed({QUrl::fromLocalFile(source)}, look(m_folder->filePath("out")));
    const vips::VImage output = decoded(report.outputs.first());
    // Grey has to be widened from one band and CMYK reduced from four; an sRGB profile would not
    // fit either of them as stored.
    QCOMPARE(output.bands(), 3);
    // Checked first because get_blob throws when the field is absent, and a plain failure is
    // easier to read than an exception.
    QVERIFY(output.get_typeof("icc-profile-data") != 0);
    size_t length = 0;
    const void* data = output.get_blob("icc-profile-data", &length);
    QCOMPARE(QByteArray(static_cast<const char*>(data), qsizetype(length)), expected);
}

void TestBorderPipeline::deepSourceStaysDeepWhenTheFormatKeepsIt()
{
    // Overwriting means the source's own format, whatever the format setting says.
    const QString source = ImageFixtures::png16(m_folder->path(), "deep.png", 50, 40);
    BorderConfiguration configuration = look({});
    // The helper look always sets an output folder, even from an empty string, so it has to be
    // cleared afterwards for the file to be written over its source.
    configuration.outputDirectory.reset();
    configuration.overwriteOriginal = true;
    // A deliberately conflicting setting: JPEG would cut the samples to 8 bits and change the
    // suffix, so obeying it would fail the path check or the format check below.
    configuration.outputFormatMode = OutputFormatMode::jpeg;
    const BorderProcessor::ProcessingReport report
        = BorderProcessor().processDetailed({QUrl::fromLocalFile(source)}, configuration);
    QCOMPARE(report.outputs.first().toLocalFile(), source);
    const vips::VImage output = decoded(report.outputs.first());
    QCOMPARE(output.format(), VIPS_FORMAT_USHORT);
    // 50 plus 10 pixels of ring on either side.
    QCOMPARE(output.width(), 70);
}

void TestBorderPipeline::brokenSourceStopsTheCallAndLeavesNothing_data()
{
    // Apart from "text", the value is also the name of the file to create, and its suffix tells
    // which format to truncate.
    QTest::addColumn<QString>("kind");
    QTest::newRow("a text file named .jpg") << "text";
    QTest::newRow("a truncated JPEG") << "b-broken.jpg";
    QTest::newRow("a truncated PNG") << "b-broken.png";
    QTest::newRow("a truncated TIFF") << "b-broken.tif";
    QTest::newRow("a truncated HEIC") << "b-broken.heic";
}

void TestBorderPipeline::brokenSourceStopsTheCallAndLeavesNothing()
{
    QFETCH(QString, kind);
    const QString good = ImageFixtures::jpeg(m_folder->path(), "a-good.jpg", 60, 40);
    // The damaged file stands between two good ones, so the test sees both what happens to work
    // already finished and whether the call goes on afterwards.
    const QString broken = kind == "text" ? ImageFixtures::textFileNamedJpeg(m_folder->path(), "b-broken.jpg")
                                          : ImageFixtures::truncated(m_folder->path(), kind, 600, 400);
    // An empty path means that the fixture could not be made, which says nothing about the
    // processor, so the row is skipped and not failed.
    if (broken.isEmpty())
        QSKIP("this machine cannot write that format");
    const QString later = ImageFixtures::jpeg(m_folder->path(), "c-later.jpg", 60, 40);
    const QString out = m_folder->filePath("out");
    try {
        BorderProcessor().processDetailed(
            {QUrl::fromLocalFile(good), QUrl::fromLocalFile(broken), QUrl::fromLocalFile(later)}, look(out));
        // QFAIL records the failure and returns from the test; it does not throw, so the handler
        // below cannot swallow it.
        QFAIL("a broken file was processed");
    } catch (const ProcessorError& error) {
        QCOMPARE(error.kind(), ProcessorError::Kind::loadFailed);
        // The error carries the bare file name, without its folder, and the message for the user
        // has to mention the same name.
        QCOMPARE(error.text(), QFileInfo(broken).fileName());
        QVERIFY(error.localizedDescription().contains(QFileInfo(broken).fileName()));
    }
    // The first file's output exists, nothing of the broken one (not even a temporary file), and
    // the third was not touched.
    const QStringList written = filesIn(out);
    // Output written before the error is kept and not rolled back. Just the start of its name is
    // checked below, so the test does not depend on how the rest is formed.
    QCOMPARE(written.size(), 1);
    QVERIFY(written.first().startsWith(QStringLiteral("a-good")));
}

void TestBorderPipeline::noRingsGivesThePhotoAlone()
{
    const QString source = ImageFixtures::jpeg(m_folder->path(), "bare.jpg", 60, 40);
    // A ring of 0 leaves the layer list unset. Had the shadow been drawn all the same and needed
    // space, the size would no longer be 60 x 40.
    BorderConfiguration configuration = look(m_folder->filePath("out"), 0);
    configuration.shadowEnabled = true; // no ring: no shadow either
    const BorderProcessor::ProcessingReport report
        = BorderProcessor().processDetailed({QUrl::fromLocalFile(source)}, configuration);
    const vips::VImage output = decoded(report.outputs.first());
    QCOMPARE(output.width(), 60);
    QCOMPARE(output.height(), 40);
}

void TestBorderPipeline::parallelWorkersNeverShareAName()
{
    // Two sources with the same name in different folders map to one output name.
    QDir(m_folder->path()).mkpath("left");
    QDir(m_folder->path()).mkpath("right");
    const QString left = ImageFixtures::jpeg(m_folder->filePath("left"), "same.jpg", 200, 150);
    const QString right = ImageFixtures::jpeg(m_folder->filePath("right"), "same.jpg", 200, 150);
    const QString out = m_folder->filePath("out");
    const BorderConfiguration configuration = look(out);
    // Four rounds over two sources queue eight jobs on Qt's global thread pool, each with its own
    // processor. How many overlap depends on the machine, but the result must hold for any
    // interleaving.
    QList<QFuture<BorderProcessor::ProcessingReport>> workers;
    for (int round = 0; round < 4; ++round) {
        for (const QString& source : {left, right}) {
            // The path is captured by value: the loop variable refers into a temporary list that
            // may be gone before the job starts.
            workers.append(QtConcurrent::run([source, configuration] {
                return BorderProcessor().processDetailed({QUrl::fromLocalFile(source)}, configuration);
            }));
        }
    }
    QSet<QString> outputs;
    // Calling result waits for that job and rethrows an exception from it, so the folder is not
    // counted until the last worker is done.
    for (QFuture<BorderProcessor::ProcessingReport>& worker : workers)
        outputs.insert(worker.result().outputs.first().toLocalFile());
    // A set drops duplicates, so a size of eight proves that no two jobs reported the same path.
    // The count on disk then confirms that none overwrote another's file.
    QCOMPARE(outputs.size(), 8);
    QCOMPARE(filesIn(out).size(), 8); // and no temporary file left behind
}

void TestBorderPipeline::heicRoundTrip()
{
    const QString source = ImageFixtures::heic(m_folder->path(), "phone.heic", 64, 48);
    if (source.isEmpty())
        QSKIP("this machine's libheif cannot encode HEVC");
    // A ring of 4 adds 8 to each side length, giving 72 x 56. The output format is left at its
    // default, under which a HEIC source must give a HEIC file.
    const BorderProcessor::ProcessingReport report = BorderProcessor().processDetailed(
        {QUrl::fromLocalFile(source)}, look(m_folder->filePath("out"), 4));
    QVERIFY(report.outputs.first().fileName().endsWith(QStringLiteral(".heic")));
    const vips::VImage output = decoded(report.outputs.first());
    QCOMPARE(output.width(), 72);
    QCOMPARE(output.height(), 56);
}

QTEST_GUILESS_MAIN(TestBorderPipeline)
#include "TestBorderPipeline.moc"
