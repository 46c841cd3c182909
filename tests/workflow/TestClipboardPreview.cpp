/*
 * Drives the preview through the real clipboard: whether its contents can be loaded, what a paste
 * turns them into, what a copy puts back, and which temporary files remain afterwards. Looking at
 * files happens in the background, so a test starts a request, waits for the worker and then runs
 * the event loop, which brings the answer to the main thread; decided() and paste() wrap these
 * steps. Tests that need the moment in between make the calls one by one. Temporary files are
 * redirected to a private folder inside the test folder, so its entries show what was created and
 * what was removed.
 */
#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "ClipboardIntake.h"
#include "FakeSystemAppearance.h"
#include "ImageFixtures.h"
#include "ImageInputResolver.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "OutputActions.h"
#include "PreviewSession.h"
#include "PreviewSessionStore.h"
#include "SmartLooks.h"
#include "TemporaryFiles.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using Request = BorderWorkflowModel::OpenPanelRequest;
using Response = BorderWorkflowModel::OpenPanelResponse;

namespace {

// Encodes in memory. The buffer writes straight into bytes, so the array is complete once save()
// returns.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The format has no alpha channel, in line with the three values per pixel that the pasted file is
// expected to have.
QImage solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QClipboard& clipboard()
{
    return *QGuiApplication::clipboard();
}

// True if none of the six group and other bits is set. The owner's own bits do not matter: 0600
// and 0700 pass, 0640 fails. It does not tell whether the path exists, so callers check that
// separately.
bool ownerOnly(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFileInfo(path).permissions() & others) == 0;
}

} // namespace

// QObject has to stay the first base class, as moc requires it. The model, the photo, the test
// folder and the clock come from ModelTestFixture.
class TestClipboardPreview : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void shallowDecision_data();
    void shallowDecision();
    void pollingAnswersFromTheDecision();
    void aChangeDuringALookMakesItStale();
    void firstImageURL_data();
    void firstImageURL();
    void pastingAFileUsesItWhereItIs();
    void pastingAFolderResolvesItOffTheMainThread();
    void aPasteOvertakenByAnotherIsDropped_data();
    void aPasteOvertakenByAnotherIsDropped();
    void pastingImageDataMakesAPrivateTiff();
    void pastingANonImageFileWithImageDataUsesTheData();
    void pastingNothingReportsIt();
    void unwritablePastedImageKeepsThePrevious();
    void clearingRemovesEverythingDerived();
    void clearingDropsARenderStillRunning();
    void copyWithoutPreviewLeavesTheClipboard();
    void copyOffersFileAndImageData();
    void failedCopyRemovesItsFolder();
    void choosingAPreviewImage_data();
    void choosingAPreviewImage();

private:
    // Sets the clipboard to these contents, as another application would.
    void offer(const QList<QUrl>& urls, const QByteArray& png = {}, const QImage& image = {});
    // The panel's question once the look at the current contents has ended.
    bool decided();
    // The user's paste, once its files are resolved.
    void paste();
    // The default contents are no image, so a file made this way is one the preview has to refuse.
    QString makeFile(const QString& relativePath, const QByteArray& contents = "not a photo");
    QStringList privateEntries() const;

    // The folder that TemporaryFiles is pointed to during a test. It lies inside the test folder,
    // and privateEntries() lists it.
    QString m_private;
};

// The order matters: setUpModelTest() provides m_folder, from which the private path is made, and
// the model comes last, so that it starts with the redirected folder and an empty clipboard.
void TestClipboardPreview::init()
{
    setUpModelTest();
    m_private = m_folder->filePath(QStringLiteral("private"));
    TemporaryFiles::setDirectoryForTesting(m_private);
    m_photo = photoFixture("a.final.jpg", 90, 60);
    clipboard().clear();
    makePixelModel();
}

void TestClipboardPreview::cleanup()
{
    // Background renders and clipboard checks have to end before the model is destroyed. The test
    // for null covers a setup that stopped before the model was made.
    if (m_model) {
        m_model->livePreview().waitForPreviewRenders();
        m_model->clipboardIntake().waitForClipboardChecks();
    }
    // The model goes before the clipboard is cleared, so that this last change no longer reaches
    // it.
    m_model.reset();
    clipboard().clear();
    TemporaryFiles::setDirectoryForTesting(QString());
    tearDownModelTest();
}

// Leaves out each format whose argument is empty. With nothing given it offers plain text, so
// offer({}) means a clipboard that has contents but no image.
void TestClipboardPreview::offer(const QList<QUrl>& urls, const QByteArray& png, const QImage& image)
{
    auto* contents = new QMimeData;
    if (!urls.isEmpty())
        contents->setUrls(urls);
    if (!png.isEmpty())
        contents->setData(QStringLiteral("image/png"), png);
    if (!image.isNull())
        contents->setImageData(image);
    if (urls.isEmpty() && png.isEmpty() && image.isNull())
        contents->setText(QStringLiteral("just words"));
    // The clipboard takes ownership of the object, which is why it is created with new and not
    // deleted here.
    clipboard().setMimeData(contents);
}

// The first call only starts the look and its answer is ignored. The wait lets the worker finish,
// processEvents() delivers the result to the main thread, and the second call reads it. Without
// processEvents() the result would still be waiting in the queue.
bool TestClipboardPreview::decided()
{
    m_model->clipboardIntake().canLoadPreviewFromClipboard();
    m_model->clipboardIntake().waitForClipboardChecks();
    QCoreApplication::processEvents();
    return m_model->clipboardIntake().canLoadPreviewFromClipboard();
}

// Files are resolved in the background, so the wait and the event loop are needed before a test
// may look at the result. Image data is taken during the first call already, and the other two
// steps then do no harm.
void TestClipboardPreview::paste()
{
    m_model->clipboardIntake().loadPreviewFromClipboard();
    m_model->clipboardIntake().waitForClipboardChecks();
    QCoreApplication::processEvents();
}

// Creates missing parent folders, so a nested name such as top/readme.txt works. An existing file
// is overwritten.
QString TestClipboardPreview::makeFile(const QString& relativePath, const QByteArray& contents)
{
    const QString path = m_folder->filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return path;
}

// Counts folders and hidden entries too, so that no leftover is missed. If the private folder was
// never created the list is empty, which lets tests check that nothing was written.
QStringList TestClipboardPreview::privateEntries() const
{
    return QDir(m_private).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

void TestClipboardPreview::shallowDecision_data()
{
    QTest::addColumn<QStringList>("files"); // relative to the test folder; "photo" is the fixture
    QTest::addColumn<bool>("pngData");
    QTest::addColumn<bool>("imageData");
    QTest::addColumn<bool>("loadable");
    QTest::newRow("an image file") << QStringList {"photo"} << false << false << true;
    QTest::newRow("a text file") << QStringList {"notes.txt"} << false << false << false;
    QTest::newRow("a text file, then an image")
        << QStringList {"notes.txt", "photo"} << false << false << true;
    QTest::newRow("a text file with image data") << QStringList {"notes.txt"} << true << false << true;
    QTest::newRow("a folder with an image at its top") << QStringList {"top"} << false << false << true;
    // Shallow by design: the poll never walks a tree.
    QTest::newRow("a folder with images only further down")
        << QStringList {"deep"} << false << false << false;
    // No file of this name is made, so a fitting extension alone must not be enough.
    QTest::newRow("a file that is gone") << QStringList {"gone.jpg"} << false << false << false;
    QTest::newRow("PNG bytes only") << QStringList {} << true << false << true;
    QTest::newRow("a picture only") << QStringList {} << false << true << true;
    QTest::newRow("text only") << QStringList {} << false << false << false;
}

void TestClipboardPreview::shallowDecision()
{
    QFETCH(QStringList, files);
    QFETCH(bool, pngData);
    QFETCH(bool, imageData);
    // All files and folders are made for each row; the row's names pick which of them go on the
    // clipboard.
    makeFile(QStringLiteral("notes.txt"));
    makeFile(QStringLiteral("top/readme.txt"));
    ImageFixtures::jpeg(m_folder->filePath(QStringLiteral("top")), "shot.jpg", 20, 20);
    QDir().mkpath(m_folder->filePath(QStringLiteral("deep/inner")));
    ImageFixtures::jpeg(m_folder->filePath(QStringLiteral("deep/inner")), "shot.jpg", 20, 20);
    QList<QUrl> urls;
    for (const QString& name : files)
        urls.append(name == QLatin1String("photo") ? m_photo : QUrl::fromLocalFile(m_folder->filePath(name)));
    const QImage picture = solid(16, 12, Qt::red);

    // An empty array or a null image makes offer() leave that format out.
    offer(urls, pngData ? pngBytes(picture) : QByteArray(), imageData ? picture : QImage());

    // Compares with the "loadable" column of the current row.
    QTEST(decided(), "loadable");
}

// Shows that the answer is kept between polls and renewed by a clipboard change, not by a change
// on disk.
void TestClipboardPreview::pollingAnswersFromTheDecision()
{
    offer({m_photo});
    QVERIFY(decided());
    // The poll reads the decision only: a file that vanished since is noticed by the paste.
    QVERIFY(QFile::remove(m_photo.toLocalFile()));
    // Still true although the file is gone, because no poll goes back to the disk.
    for (int poll = 0; poll < 3; ++poll)
        QVERIFY(m_model->clipboardIntake().canLoadPreviewFromClipboard());
    paste();
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusNoClipboardImage));
    // A new clipboard change asks again.
    offer({m_photo});
    // The same URL is offered again, yet the answer turns to false: the change alone discards the
    // old decision, and the new look finds no file.
    QVERIFY(!decided());
}

void TestClipboardPreview::aChangeDuringALookMakesItStale()
{
    offer({m_photo});
    // While a look is running the answer is false; the caller is not made to wait for it.
    QVERIFY(!m_model->clipboardIntake().canLoadPreviewFromClipboard()); // the look has only started
    m_model->clipboardIntake().waitForClipboardChecks(); // its answer waits in the event queue ...
    offer({}); // ... when the clipboard changes to plain text
    // Delivers the late answer about the photo. Were it accepted, the next poll would return true
    // for a clipboard that holds only text.
    QCoreApplication::processEvents();
    QVERIFY(!m_model->clipboardIntake().canLoadPreviewFromClipboard());
}

void TestClipboardPreview::firstImageURL_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected"); // empty: none
    QTest::newRow("the first file is no image, the second is")
        << QStringList {"notes.txt", "photo"} << "photo";
    // Unlike the poll, this search goes down the tree: the folder holds two.jpg at its top and
    // one.jpg in a subfolder.
    QTest::newRow("a folder: its first image in the resolver's order") << QStringList {"deep"} << "deep";
    QTest::newRow("a web address") << QStringList {"https://example.org/a.jpg"} << "";
}

void TestClipboardPreview::firstImageURL()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    makeFile(QStringLiteral("notes.txt"));
    QDir().mkpath(m_folder->filePath(QStringLiteral("deep/inner")));
    ImageFixtures::jpeg(m_folder->filePath(QStringLiteral("deep/inner")), "one.jpg", 20, 20);
    ImageFixtures::jpeg(m_folder->filePath(QStringLiteral("deep")), "two.jpg", 20, 20);
    const auto urlOf = [this](const QString& name) {
        if (name == QLatin1String("photo"))
            return m_photo;
        if (name.startsWith(QLatin1String("https:")))
            return QUrl(name);
        return QUrl::fromLocalFile(m_folder->filePath(name));
    };
    QList<QUrl> urls;
    for (const QString& name : files)
        urls.append(urlOf(name));
    // Stays without a value when the row expects none, which is how firstImageURL() reports that
    // it found nothing.
    std::optional<QUrl> wanted;
    // Asks the resolver for its order instead of naming a file, so the test holds whichever of the
    // two images comes first.
    if (expected == QLatin1String("deep"))
        wanted = ImageInputResolver().resolveImageFiles({urlOf(expected)}).first();
    else if (!expected.isEmpty())
        wanted = urlOf(expected);
    QCOMPARE(PreviewSession::firstImageURL(urls), wanted);
}

// The clipboard offers a photo and other image data together. The file wins, is used in place, and
// no temporary copy is made.
void TestClipboardPreview::pastingAFileUsesItWhereItIs()
{
    offer({m_photo}, pngBytes(solid(8, 8, Qt::green)));
    paste();
    QCOMPARE(m_model->livePreview().previewSourceURL(), m_photo);
    QCOMPARE(m_model->clipboardIntake().clipboardPreviewTempURL(), std::nullopt);
    QVERIFY(privateEntries().isEmpty());
}

void TestClipboardPreview::pastingAFolderResolvesItOffTheMainThread()
{
    const QString folder = m_folder->filePath(QStringLiteral("copied"));
    QDir().mkpath(folder + QStringLiteral("/inner"));
    // The only image lies one level down, where the poll would not find it. The paste does.
    const QString photo = ImageFixtures::jpeg(folder + QStringLiteral("/inner"), "only.jpg", 20, 20);
    offer({QUrl::fromLocalFile(folder)});
    // Called directly and not through paste(), because the state before the worker's answer is
    // what the next line checks.
    m_model->clipboardIntake().loadPreviewFromClipboard();
    QVERIFY(m_model->livePreview().previewSourceURL().isEmpty()); // nothing resolved on the main thread
    m_model->clipboardIntake().waitForClipboardChecks();
    QCoreApplication::processEvents();
    QCOMPARE(m_model->livePreview().previewSourceURL().toLocalFile(), photo);
}

void TestClipboardPreview::aPasteOvertakenByAnotherIsDropped_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("pasted image data") << "paste";
    QTest::newRow("a chosen preview image") << "choose";
    QTest::newRow("the preview cleared") << "clear";
}

// Starts a slow paste of a folder, overtakes it in one of three ways, and only then lets the
// folder's answer arrive.
void TestClipboardPreview::aPasteOvertakenByAnotherIsDropped()
{
    QFETCH(QString, then);
    const QString folder = m_folder->filePath(QStringLiteral("copied"));
    QDir().mkpath(folder);
    ImageFixtures::jpeg(folder, "late.jpg", 20, 20);
    const QUrl other = photoFixture("other.jpg", 30, 20);
    // Gives the preview a source to begin with, so that the row that clears it has something to
    // clear.
    m_model->previewSession().setPreviewSources({m_photo});
    offer({QUrl::fromLocalFile(folder)});
    m_model->clipboardIntake().loadPreviewFromClipboard();
    // Stays empty in the row that clears the preview, matching a preview without a source.
    QUrl expected;
    if (then == QLatin1String("paste")) {
        offer({}, pngBytes(solid(10, 10, Qt::red)));
        m_model->clipboardIntake().loadPreviewFromClipboard();
        // Can be read without waiting, since pasted image data is written during the call itself.
        // The folder's answer is still outstanding at this point.
        expected = *m_model->clipboardIntake().clipboardPreviewTempURL();
    } else if (then == QLatin1String("choose")) {
        m_model->previewSession().setPreviewSources({other});
        expected = other;
    } else {
        m_model->clipboardIntake().clearPreviewSession();
    }
    // Now the folder's answer comes in. If it were applied, the source would be late.jpg in all
    // three rows.
    m_model->clipboardIntake().waitForClipboardChecks();
    QCoreApplication::processEvents();
    QCOMPARE(m_model->livePreview().previewSourceURL(), expected);
}

// Follows one pasted image through its life: written, shown, kept while in use, replaced by the
// next paste, and deleted when another source is chosen.
void TestClipboardPreview::pastingImageDataMakesAPrivateTiff()
{
    offer({}, {}, solid(40, 30, QColor(250, 10, 10)));
    paste();

    const std::optional<QUrl> pasted = m_model->clipboardIntake().clipboardPreviewTempURL();
    QVERIFY(pasted);
    const QString path = pasted->toLocalFile();
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_private).absoluteFilePath());
    // The part after the prefix is a UUID in capitals without braces, in groups of 8, 4, 4, 4 and
    // 12 hex digits, so pastes do not collide on one name.
    QVERIFY(QRegularExpression(
        QStringLiteral("^Tessaline-Clipboard-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.tif$"))
                .match(QFileInfo(path).fileName())
                .hasMatch());
    QVERIFY(ownerOnly(path));
    QCOMPARE(m_model->livePreview().previewSourceURL(), *pasted);
    QCOMPARE(m_model->previewSession().previewSourceName(), QFileInfo(path).fileName());
    // Reads the middle of the 40 by 30 image. Red must be 250 and blue 10; if the channels were
    // swapped, the two numbers would change places.
    const std::vector<double> pixel = ImageFixtures::pixelAt(path, 20, 15);
    QCOMPARE(pixel.size(), size_t(3));
    QCOMPARE(pixel[0], 250.0);
    QCOMPARE(pixel[2], 10.0);
    settle();
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());

    // Showing the pasted image again keeps its file.
    m_model->previewSession().applySelectedPreviewSessionItem();
    QVERIFY(QFile::exists(path));
    // A second paste replaces the file.
    offer({}, pngBytes(solid(20, 20, Qt::blue)));
    paste();
    // The first half guards the dereference in the second: there must be a new URL, and it must
    // differ from the first.
    QVERIFY(m_model->clipboardIntake().clipboardPreviewTempURL()
        && *m_model->clipboardIntake().clipboardPreviewTempURL() != *pasted);
    QVERIFY(!QFile::exists(path));
    // Exactly one entry means that the first file went and nothing besides the second was left
    // behind.
    QCOMPARE(privateEntries().size(), 1);
    // Another source makes it an orphan, and it goes.
    const QString second = m_model->clipboardIntake().clipboardPreviewTempURL()->toLocalFile();
    // The path had to be read before this call, which deletes the file and resets
    // clipboardPreviewTempURL().
    m_model->previewSession().setPreviewSources({m_photo});
    QVERIFY(!QFile::exists(second));
    QCOMPARE(m_model->clipboardIntake().clipboardPreviewTempURL(), std::nullopt);
}

void TestClipboardPreview::pastingANonImageFileWithImageDataUsesTheData()
{
    const QUrl notes = QUrl::fromLocalFile(makeFile(QStringLiteral("notes.txt")));
    offer({notes}, pngBytes(solid(12, 12, Qt::green)));
    // Poll and paste have to agree here: both pass over the text file and fall back on the image
    // data.
    QVERIFY(decided());
    paste();
    QVERIFY(m_model->clipboardIntake().clipboardPreviewTempURL());
    QCOMPARE(m_model->livePreview().previewSourceURL(), *m_model->clipboardIntake().clipboardPreviewTempURL());
}

void TestClipboardPreview::pastingNothingReportsIt()
{
    // Sets a source first, so the checks below can show that a failed paste leaves the preview and
    // its one session item alone.
    m_model->previewSession().setPreviewSources({m_photo});
    offer({QUrl::fromLocalFile(makeFile(QStringLiteral("notes.txt")))});
    paste();
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusNoClipboardImage));
    QCOMPARE(m_model->livePreview().previewSourceURL(), m_photo);
    QCOMPARE(m_model->previewSessionStore().items().size(), 1);
}

void TestClipboardPreview::unwritablePastedImageKeepsThePrevious()
{
    offer({}, pngBytes(solid(10, 10, Qt::red)));
    paste();
    const std::optional<QUrl> previous = m_model->clipboardIntake().clipboardPreviewTempURL();
    QVERIFY(previous);
    // No private folder can be made beneath a file.
    TemporaryFiles::setDirectoryForTesting(makeFile(QStringLiteral("blocker")) + QStringLiteral("/private"));
    offer({}, pngBytes(solid(10, 10, Qt::blue)));

    paste();

    // Compares only the text in front of the %1 placeholder, since the error detail that replaces
    // it varies. For a format "abc: %1" that part is "abc: ".
    QVERIFY(m_model->statusText().startsWith(
        L10n::t(L10nKey::statusPreviewFailedFmt).section(QLatin1String("%1"), 0, 0)));
    // The URL, the file on disk and the shown source all have to be the earlier ones. The old file
    // may therefore be removed only after the new one has been written.
    QCOMPARE(m_model->clipboardIntake().clipboardPreviewTempURL(), previous);
    QVERIFY(QFile::exists(previous->toLocalFile()));
    QCOMPARE(m_model->livePreview().previewSourceURL(), *previous);
}

// Fills as much preview state as it can (a pasted file, a rendered image, an exported copy, a
// transform and a pending refresh) and then checks that one call resets it.
void TestClipboardPreview::clearingRemovesEverythingDerived()
{
    offer({}, pngBytes(solid(30, 20, Qt::red)));
    paste();
    settle();
    m_model->clipboardIntake().copyCurrentPreviewImageToClipboard();
    settle(0);
    // Both this folder and the pasted path below are read before the clearing, because afterwards
    // the model no longer gives the pasted one.
    const std::optional<QUrl> exportFolder = m_model->clipboardIntake().clipboardExportTempDirectoryURL();
    QVERIFY(exportFolder);
    const QString pasted = m_model->clipboardIntake().clipboardPreviewTempURL()->toLocalFile();
    m_model->livePreview().setPreviewImageContentTransform(ImageContentTransform {2.0, 0.0, 0.0});
    m_model->livePreview().schedulePreviewRefresh(false); // pending when the preview is cleared

    m_model->clipboardIntake().clearPreviewSession();

    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusReady));
    QVERIFY(!QFile::exists(pasted));
    QCOMPARE(m_model->clipboardIntake().clipboardPreviewTempURL(), std::nullopt);
    QVERIFY(m_model->previewSessionStore().items().isEmpty());
    QVERIFY(m_model->livePreview().previewSourceURL().isEmpty());
    QCOMPARE(m_model->previewSession().previewSourceName(), QString());
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull());
    QVERIFY(m_model->livePreview().previewOriginalImage().isNull());
    QCOMPARE(m_model->livePreview().previewImageContentTransform(), std::nullopt);
    QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(), std::nullopt);
    QVERIFY(m_model->smartLooks().extractedColors().isEmpty());
    QCOMPARE(m_model->smartLooks().extractedResult(), std::nullopt);
    QVERIFY(!m_model->previewSession().hasPreviewSourceLoaded());
    QCOMPARE(m_model->outputActions().quickLookCachedURL(), std::nullopt);
    // Gives the refresh scheduled before the clearing its chance to run. It must not bring an
    // image back.
    settle(1);
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull());
    // The last copy stays for the clipboard that offers it, and the clipboard still offers an image.
    QVERIFY(QFileInfo(exportFolder->toLocalFile()).isDir());
    // The copy made above had replaced the pasted image on the clipboard, so this answer depends
    // on the exported folder still being there.
    QVERIFY(decided());
}

void TestClipboardPreview::clearingDropsARenderStillRunning()
{
    m_model->previewSession().setPreviewSources({m_photo});
    m_clock.advanceSeconds(0.2); // the render has started
    m_model->clipboardIntake().clearPreviewSession();
    // Waiting ends the render, and the event loop then delivers its result. That is the moment
    // when a late image could appear in the cleared preview or change the status.
    m_model->livePreview().waitForPreviewRenders();
    QCoreApplication::processEvents();
    QVERIFY(m_model->livePreview().previewBorderedImage().isNull());
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusReady));
}

// Puts known words on the clipboard first. Finding them afterwards proves that it was not
// overwritten, and the empty private folder that no export was begun.
void TestClipboardPreview::copyWithoutPreviewLeavesTheClipboard()
{
    offer({});
    m_model->clipboardIntake().copyCurrentPreviewImageToClipboard();
    settle(0);
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::noPreviewSelected));
    QCOMPARE(clipboard().text(), QStringLiteral("just words"));
    QVERIFY(privateEntries().isEmpty());
}

void TestClipboardPreview::copyOffersFileAndImageData()
{
    m_model->previewSession().setPreviewSources({m_photo});
    m_model->settings().setPrimaryWidthPixel(10);
    m_model->clipboardIntake().copyCurrentPreviewImageToClipboard();
    // Checked before settle(), while the copy is still under way; the final status follows after
    // it.
    QCOMPARE(m_model->statusText(), L10n::tf(L10nKey::statusProcessingFmt, 1));
    settle(0);
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusCopiedToClipboard));

    const QMimeData* contents = clipboard().mimeData();
    QVERIFY(contents);
    QCOMPARE(contents->urls().size(), 1);
    const QString file = contents->urls().first().toLocalFile();
    // Only the last extension is replaced: a.final.jpg becomes a.final.png, and the dot inside the
    // name survives.
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("a.final.png"));
    const QString folder = QFileInfo(file).absolutePath();
    QVERIFY(QFileInfo(folder).fileName().startsWith(QLatin1String("Tessaline-Clipboard-Export-")));
    QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(m_private).absoluteFilePath());
    QCOMPARE(m_model->clipboardIntake().clipboardExportTempDirectoryURL(), QUrl::fromLocalFile(folder));
    // File and folder are both checked, because each has permissions of its own.
    QVERIFY(ownerOnly(file));
    QVERIFY(ownerOnly(folder));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The clipboard's image data must be the very bytes of the file, so a program gets the same
    // picture whichever of the two it takes.
    QCOMPARE(contents->data(QStringLiteral("image/png")), bytes);
    const QImage image = QImage::fromData(bytes, "PNG");
    // The ring adds 10 pixels on each side: 90 + 2 × 10 = 110 wide and 60 + 2 × 10 = 80 high.
    QCOMPARE(image.size(), QSize(110, 80)); // the whole photo inside its 10-pixel ring

    // The next copy takes its own folder, and the previous one goes.
    m_model->clipboardIntake().copyCurrentPreviewImageToClipboard();
    settle(0);
    QVERIFY(m_model->clipboardIntake().clipboardExportTempDirectoryURL() != QUrl::fromLocalFile(folder));
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(privateEntries().size(), 1);
}

void TestClipboardPreview::failedCopyRemovesItsFolder()
{
    m_model->previewSession().setPreviewSources({m_photo});
    offer({});
    // Removed only after it became the preview source, so the failure arises when the copy needs
    // the file, not when the source is set.
    QVERIFY(QFile::remove(m_photo.toLocalFile()));

    m_model->clipboardIntake().copyCurrentPreviewImageToClipboard();
    settle(0);

    QVERIFY(m_model->statusText().startsWith(
        L10n::t(L10nKey::statusPreviewFailedFmt).section(QLatin1String("%1"), 0, 0)));
    // A failed copy must leave the clipboard, the export URL and the private folder as they were.
    QCOMPARE(clipboard().text(), QStringLiteral("just words"));
    QCOMPARE(m_model->clipboardIntake().clipboardExportTempDirectoryURL(), std::nullopt);
    QVERIFY(privateEntries().isEmpty());
}

void TestClipboardPreview::choosingAPreviewImage_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("chosen"); // "photo", a file name, or empty
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("reportsUnsupported");
    // The runner hands over a URL in this row too, so it shows that a panel that was not accepted
    // is ignored even when it names a loadable photo.
    QTest::newRow("cancelled") << false << "photo" << false << false;
    QTest::newRow("an image") << true << "photo" << true << false;
    QTest::newRow("not an image") << true << "notes.txt" << false << true;
}

void TestClipboardPreview::choosingAPreviewImage()
{
    QFETCH(bool, accepted);
    QFETCH(QString, chosen);
    QFETCH(bool, loaded);
    QFETCH(bool, reportsUnsupported);
    const QUrl url = chosen == QLatin1String("photo") ? m_photo : QUrl::fromLocalFile(makeFile(chosen));
    std::optional<Request> asked;
    // Stands in for the file dialog. It answers at once, so the outcome can be checked as soon as
    // choosePreviewImage() returns. It refers to local variables of this test and must not be
    // called after the test has ended.
    m_model->setOpenPanelRunner([&](const Request& request, std::function<void(const Response&)> completion) {
        asked = request;
        completion(Response {accepted, {url}});
    });
    const QString statusBefore = m_model->statusText();

    m_model->previewSession().choosePreviewImage();

    QVERIFY(asked);
    QCOMPARE(asked->title, L10n::t(L10nKey::panelChoosePreview));
    QVERIFY(!asked->allowsMultipleSelection);
    QVERIFY(asked->canChooseFiles);
    QVERIFY(!asked->canChooseDirectories);
    // Comparing the list with a sorted copy of itself checks its order without fixing its full
    // contents.
    QStringList sorted = asked->allowedExtensions;
    sorted.sort();
    QCOMPARE(asked->allowedExtensions, sorted);
    QVERIFY(asked->allowedExtensions.contains(QStringLiteral("jpg")));
    QVERIFY(asked->allowedExtensions.contains(QStringLiteral("heic")));
    QCOMPARE(m_model->livePreview().previewSourceURL() == m_photo, loaded);
    // Only an accepted file that is no image is reported. After a cancelled panel the status must
    // be exactly what it was before.
    if (reportsUnsupported)
        QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusNoSupportedImages));
    else if (!loaded)
        QCOMPARE(m_model->statusText(), statusBefore);
}

// Starts an application object with GUI support, which QGuiApplication::clipboard() needs.
QTEST_MAIN(TestClipboardPreview)
#include "TestClipboardPreview.moc"
