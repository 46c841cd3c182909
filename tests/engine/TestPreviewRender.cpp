/*
 * Checks the renders made from a picture file at reduced size, and the export to a path the caller
 * names. The tests write a fixture picture, run it through BorderProcessor and compare sizes,
 * content rectangles and whole images. Several depend on PreviewSourceCache, a shared store of
 * decoded sources that outlives a single processor: a repeated render may use it, but a file
 * replaced on disk must not be served from it. Pixel widths of rings refer to the full-size
 * source, so they shrink along with the preview.
 */
#include "BorderProcessor.h"
#include "ImageFixtures.h"
#include "PreviewSourceCache.h"
#include "TestDefaults.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The reduced renders: the live preview, the Quick Look copy and the single-file export.
class TestPreviewRender : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void previewIsAtLeast320Pixels();
    void pixelRingsScaleWithThePreview_data();
    void pixelRingsScaleWithThePreview();
    void smallSourceIsNeverEnlarged();
    void deepSourceTakesTheFullDecode();
    void changedFileIsDecodedAfresh();
    void replacedFileScalesItsRingsAnew();
    void preparedSourceServesTheSameRender_data();
    void preparedSourceServesTheSameRender();
    void preparingAnUnreadableSourceLeavesTheErrorToTheRender();
    void quickLookCopyIsAtLeast800Pixels();
    void exportWritesTheGivenFileOnly();
    void exportIntoAMissingFolderFails();

private:
    static BorderConfiguration rings(const QList<int>& widths);
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestDefaults> m_defaults;
};

void TestPreviewRender::init()
{
    // Runs before each test and each data row. Assigning the new objects destroys the old ones,
    // and the old folder leaves the disk with them.
    m_folder = std::make_unique<QTemporaryDir>();
    m_defaults = std::make_unique<TestDefaults>();
}

// Builds a configuration with one pixel-wide layer per number and defaults for everything else. An
// empty list gives a picture without a border, which makes the bare size of the render visible.
BorderConfiguration TestPreviewRender::rings(const QList<int>& widths)
{
    BorderConfiguration configuration;
    for (const int width : widths) {
        BorderLayer ring;
        ring.width = WidthSpec::pixel(width);
        configuration.layers.append(ring);
    }
    return configuration;
}

void TestPreviewRender::previewIsAtLeast320Pixels()
{
    const QString source = ImageFixtures::jpeg(m_folder->path(), "big.jpg", 1600, 1200);
    // An edge of 200 is asked for, but 320 is the least that is used. 1600 x 1200 is then reduced
    // to a fifth, 320 x 240.
    const BorderProcessor::PreviewResult preview
        = BorderProcessor().makePreviewImage(QUrl::fromLocalFile(source), rings({}), 200, false);
    QCOMPARE(preview.bordered.width(), 320);
    QCOMPARE(preview.bordered.height(), 240);
    QCOMPARE(preview.original.size(), QSize(320, 240));
    QCOMPARE(preview.contentRect, QRect(0, 0, 320, 240));
}

void TestPreviewRender::pixelRingsScaleWithThePreview_data()
{
    QTest::addColumn<int>("ring");
    QTest::addColumn<int>("scaled");
    // 4000 pixels shown at 1000 is a quarter, so 40 becomes 10 and 3 becomes 0.75, drawn as 1. The
    // last row would be 0.25; it is held at one pixel so that a thin ring does not vanish from the
    // preview.
    QTest::newRow("40 px at a quarter") << 40 << 10;
    QTest::newRow("3 px rounds up to 1") << 3 << 1;
    QTest::newRow("1 px still draws one pixel") << 1 << 1;
}

void TestPreviewRender::pixelRingsScaleWithThePreview()
{
    QFETCH(int, ring);
    QFETCH(int, scaled);
    const QString source = ImageFixtures::jpeg(m_folder->path(), "large.jpg", 4000, 3000);
    const BorderProcessor::PreviewResult preview
        = BorderProcessor().makePreviewImage(QUrl::fromLocalFile(source), rings({ring}), 1000, false);
    // The edge limits the photo and not the finished picture, so the rings come on top: 1000 + 2 *
    // 10 = 1020 wide for the first row.
    QCOMPARE(preview.bordered.width(), 1000 + 2 * scaled);
    QCOMPARE(preview.bordered.height(), 750 + 2 * scaled);
    QCOMPARE(preview.contentRect, QRect(scaled, scaled, 1000, 750));
}

void TestPreviewRender::smallSourceIsNeverEnlarged()
{
    const QString source = ImageFixtures::jpeg(m_folder->path(), "small.jpg", 600, 400);
    const BorderProcessor::PreviewResult preview
        = BorderProcessor().makePreviewImage(QUrl::fromLocalFile(source), rings({10, 20}), 1000, false);
    QCOMPARE(preview.original.size(), QSize(600, 400));
    // The photo stays at 600 x 400 although 1000 was asked for, so the rings keep their full
    // widths: 10 + 20 = 30 on each side gives 660 x 460.
    QCOMPARE(preview.bordered.size(), QSize(660, 460));
    QCOMPARE(preview.contentRect, QRect(30, 30, 600, 400)); // inset by both rings
}

void TestPreviewRender::deepSourceTakesTheFullDecode()
{
    const QString source = ImageFixtures::tiff16(m_folder->path(), "deep.tif", 1200, 900);
    // The 16-bit source has to come out at the size asked for like any other: 1200 x 900 at an
    // edge of 400 is a third, 400 x 300.
    const BorderProcessor::PreviewResult preview
        = BorderProcessor().makePreviewImage(QUrl::fromLocalFile(source), rings({}), 400, false);
    QCOMPARE(preview.bordered.size(), QSize(400, 300));
}

void TestPreviewRender::changedFileIsDecodedAfresh()
{
    // A second render reuses the reduced decode; a file replaced in between must not show its old picture.
    const QString source = ImageFixtures::jpeg(m_folder->path(), "edited.jpg", 800, 600);
    const BorderProcessor processor;
    const QImage first
        = processor.makePreviewImage(QUrl::fromLocalFile(source), rings({}), 400, false).bordered;
    QCOMPARE(processor.makePreviewImage(QUrl::fromLocalFile(source), rings({}), 400, false).bordered, first);
    // The new picture is upright where the old one was wide. A stale decode would give 400 x 300
    // and be caught by the size alone.
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(600, 800), source));
    const QImage changed
        = processor.makePreviewImage(QUrl::fromLocalFile(source), rings({}), 400, false).bordered;
    QCOMPARE(changed.size(), QSize(300, 400));
}

void TestPreviewRender::replacedFileScalesItsRingsAnew()
{
    // Pixel rings scale by the source's stored size: a file replaced by a smaller photo of the same
    // shape draws them wider in the same preview.
    const QString source = ImageFixtures::jpeg(m_folder->path(), "replaced.jpg", 4000, 3000);
    const BorderProcessor processor;
    QCOMPARE(processor.makePreviewImage(QUrl::fromLocalFile(source), rings({40}), 1000, false).contentRect,
        QRect(10, 10, 1000, 750));
    // Both photos reduce to 1000 x 750, so the picture size cannot reveal a stale entry; only the
    // ring can. Its scale goes from 1000 / 4000 to 1000 / 2000, and 40 pixels go from 10 to 20.
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(2000, 1500), source));
    QCOMPARE(processor.makePreviewImage(QUrl::fromLocalFile(source), rings({40}), 1000, false).contentRect,
        QRect(20, 20, 1000, 750));
}

void TestPreviewRender::preparedSourceServesTheSameRender_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<bool>("fullResolution");
    // The edge under which the decoded source is stored. It differs from the one asked for only in
    // the last row, where 200 is raised to 320.
    QTest::addColumn<int>("keptEdge");
    QTest::newRow("interactive edge, reduced decode") << 460 << false << 460;
    QTest::newRow("full edge, reduced decode") << 1000 << false << 1000;
    QTest::newRow("full edge, whole decode") << 1000 << true << 1000;
    QTest::newRow("below the smallest edge") << 200 << false << 320;
}

void TestPreviewRender::preparedSourceServesTheSameRender()
{
    QFETCH(int, edge);
    QFETCH(bool, fullResolution);
    QFETCH(int, keptEdge);
    const QString source = ImageFixtures::jpeg(m_folder->path(), "photo.jpg", 3000, 2000);
    const QUrl url = QUrl::fromLocalFile(source);
    const BorderConfiguration configuration = rings({24, 8});
    const BorderProcessor processor;
    // Without this, a source left over from an earlier test could serve the render that is meant
    // to decode the file itself.
    PreviewSourceCache::shared().clear();
    const BorderProcessor::PreviewResult fresh
        = processor.makePreviewImage(url, configuration, edge, fullResolution);

    // Cleared again so that the entry found below must come from preparePreviewSource and not from
    // the render just made.
    PreviewSourceCache::shared().clear();
    processor.preparePreviewSource(url, edge, fullResolution);
    // The key holds the raised edge. If preparing and rendering raised it differently, the render
    // would miss the entry and decode again, with the same pixels and no visible sign.
    QVERIFY(PreviewSourceCache::shared().find(
        PreviewSourceCache::Key::forFile(source, keptEdge, fullResolution)));
    const BorderProcessor::PreviewResult prepared
        = processor.makePreviewImage(url, configuration, edge, fullResolution);
    // The images are compared pixel by pixel: preparing may only save time and must not change
    // what is shown.
    QCOMPARE(prepared.original, fresh.original);
    QCOMPARE(prepared.bordered, fresh.bordered);
    QCOMPARE(prepared.contentRect, fresh.contentRect);
}

// Preparing runs ahead of the render and has no way to report a result, so a broken file must not
// make it throw. The error has to come from the render, where a caller is waiting for it, and the
// failed attempt must not hide it.
void TestPreviewRender::preparingAnUnreadableSourceLeavesTheErrorToTheRender()
{
    const QUrl url = QUrl::fromLocalFile(ImageFixtures::truncatedJpeg(m_folder->path(), "cut.jpg", 800, 600));
    const BorderProcessor processor;
    processor.preparePreviewSource(url, 460, false); // says nothing
    QVERIFY_THROWS_EXCEPTION(ProcessorError, processor.makePreviewImage(url, rings({}), 460, false));
}

void TestPreviewRender::quickLookCopyIsAtLeast800Pixels()
{
    const QString source = ImageFixtures::jpeg(m_folder->path(), "photo.jpg", 2000, 1000);
    const QString destination = m_folder->filePath("Tessaline-QuickLook-test.jpg");
    // 600 is asked for and 800 is the least that is used, so 2000 x 1000 comes out as 800 x 400.
    // This minimum is separate from the preview's 320.
    BorderProcessor().exportQuickLook(
        QUrl::fromLocalFile(source), rings({}), QUrl::fromLocalFile(destination), 600);
    const vips::VImage copy = vips::VImage::new_from_file(QFile::encodeName(destination).constData());
    QCOMPARE(copy.width(), 800);
    QCOMPARE(copy.height(), 400);
}

void TestPreviewRender::exportWritesTheGivenFileOnly()
{
    const QString source = ImageFixtures::jpeg(m_folder->path(), "photo.jpg", 300, 200);
    const QString destination = m_folder->filePath("shared/copy.png");
    // The export does not create folders, as exportIntoAMissingFolderFails shows, so the target
    // folder has to exist first.
    QDir().mkpath(m_folder->filePath("shared"));
    BorderConfiguration configuration = rings({5});
    configuration.trashOriginalAfterExport = true; // not the export's business
    BorderProcessor().exportImage(
        QUrl::fromLocalFile(source), configuration, QUrl::fromLocalFile(destination));
    // The source must survive although the configuration asks for it to be trashed: this export
    // only writes the file it was given.
    QVERIFY(QFileInfo::exists(source));
    const vips::VImage copy = vips::VImage::new_from_file(QFile::encodeName(destination).constData());
    // 300 + 2 * 5 = 310: the export works at full size, with the ring at its full width.
    QCOMPARE(copy.width(), 310);
    // Hidden files are listed too, so a temporary file left beside the copy would fail the test.
    QCOMPARE(
        QDir(m_folder->filePath("shared")).entryList(QDir::Files | QDir::Hidden), QStringList {"copy.png"});
}

void TestPreviewRender::exportIntoAMissingFolderFails()
{
    const QString source = ImageFixtures::jpeg(m_folder->path(), "photo.jpg", 30, 20);
    try {
        BorderProcessor().exportImage(
            QUrl::fromLocalFile(source), rings({}), QUrl::fromLocalFile(m_folder->filePath("gone/copy.jpg")));
        QFAIL("wrote into a folder that does not exist");
    } catch (const ProcessorError& error) {
        QCOMPARE(error.kind(), ProcessorError::Kind::encodeFailed);
        // The error carries only the file name, not the full path.
        QCOMPARE(error.text(), QStringLiteral("copy.jpg"));
    }
}

// The previews are QImage objects, which work without a GUI application, so the tests can run
// without a display.
QTEST_GUILESS_MAIN(TestPreviewRender)
#include "TestPreviewRender.moc"
