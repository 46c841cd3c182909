/*
 * Checks what becomes of the original file when a finished picture is written out, either over the
 * original or as an export that moves the original to a trash. Most tests put a small original
 * into a fresh folder, set up a BorderConfiguration and call writeOutput, which returns the URL
 * written and a list of notices or throws a ProcessorError. They then look at the disk: names,
 * bytes, permission bits and widths. The system trash is shared by the whole run and must be
 * redirected before GIO first looks for it, while the picture folder is new for each test. Two
 * tests run many encoders at once to see that each failure carries its own reason.
 */
#include "BorderProcessor+Encode.h"
#include "BorderProcessor+Originals.h"
#include "BorderProcessor+Output.h"
#include "EnginePictures.h"
#include "ImageFixtures.h"
#include "ProcessorError.h"
#include "VipsRuntime.h"
#include "WorkingColorSpace.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace BorderStages;

// Lets the enum be the type of a data column, as failedEncodeLeavesNothingBehind_data uses it.
Q_DECLARE_METATYPE(OutputFormatMode)

namespace {

using EnginePictures::photo;
using EnginePictures::readableSource;

// A file that cannot be opened reads as empty, so a comparison with bytes that are not empty also
// proves that the file is there.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY returns from this helper only: the test is marked as failed, but the caller carries
    // on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Tells which picture sits at a path: the originals made here with photo(10, 10) are 10 pixels
// wide, while the pictures written in their place are 64.
int widthOf(const QString& path)
{
    return vips::VImage::new_from_file(QFile::encodeName(path).constData()).width();
}

mode_t modeOf(const QString& path)
{
    // Starts zeroed, so a failed stat gives mode 0, which matches no mode the tests expect. For a
    // link, stat reports on the target.
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // Drops the file type bits and keeps the permission bits with setuid, setgid and sticky.
    return info.st_mode & 07777;
}

// Hidden and system entries are listed too, so a temporary file left behind under a dotted name
// breaks a comparison. Sorting by name keeps the order fixed.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Qt Test calls initTestCase once, then init before each test function and again before each data
// row.
class TestOriginals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void replacingKeepsThePermissionBits_data();
    void replacingKeepsThePermissionBits();
    void symlinkedOriginalStaysALink();
    void exportWithoutSuffixKeepsTheOriginal_data();
    void exportWithoutSuffixKeepsTheOriginal();
    void writeProtectedOriginalIsLeftAlone();
    void concurrentWritesOntoAFullDiskEachGiveTheReason();
    void encoderReportsTheReasonOfItsOwnWrite();
    void failedEncodeLeavesNothingBehind_data();
    void failedEncodeLeavesNothingBehind();
    void missingOutputFolderFailsWithTheName();
    void exportMovesTheOriginalToTheTrash();
    void refusedTrashUsesTheFallbackFolder();
    void fallbackTrashNeverReplaces();
    void bothTrashesFailingKeepsTheOriginal();
    void renameRefusesATakenName();

private:
    // GIO reads the data folder once per process: the trash lives in a fixed place for the whole
    // run, and the tests make it unusable by putting a file where its folder should be.
    void breakSystemTrash();
    void repairSystemTrash();

    // Holds the redirected data folder and so has to outlive every single test.
    QTemporaryDir m_home;
    // Replaced by init, which deletes the previous test's folder with all it contains.
    std::unique_ptr<QTemporaryDir> m_folder;
    // A folder while the system trash works, a plain file while it is broken.
    QString m_dataHome;
    QString m_folderPath;
};

void TestOriginals::initTestCase()
{
    QVERIFY(m_home.isValid());
    m_dataHome = QDir(m_home.path()).filePath("data");
    // Must come before the first move to the trash, since a later change would go unnoticed. It
    // also keeps the test files out of the user's own trash.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome));
    // The fixtures and widthOf work through libvips, so it has to be running before the first
    // test.
    QVERIFY(VipsRuntime::ensureStarted());
}

void TestOriginals::init()
{
    // Repairing at the start of a test rather than at the end of the one that broke the trash also
    // covers a test that stopped halfway.
    repairSystemTrash();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_folderPath = m_folder->path();
}

void TestOriginals::breakSystemTrash()
{
    // The folder has to go first, because a file cannot take its name while it exists. A plain
    // file in its place stops even root from creating a trash below it, which removed permissions
    // would not.
    QDir(m_dataHome).removeRecursively();
    writeBytes(m_dataHome, "not a folder");
}

// A data folder that is intact keeps its contents, so files trashed by earlier tests may still be
// there. A test that expects a certain name in the trash has to allow for that.
void TestOriginals::repairSystemTrash()
{
    if (QFileInfo(m_dataHome).isFile())
        QFile::remove(m_dataHome);
    QVERIFY(QDir().mkpath(m_dataHome));
}

void TestOriginals::replacingKeepsThePermissionBits_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<int>("mode");
    // Under the common umask 022 a new file gets 0644, and one from mkstemp gets 0600. With 0600,
    // 0640 and 0644 as rows, neither default passes them all: the original's bits have to be
    // carried over.
    QTest::newRow("overwrite, owner only") << true << 0600;
    QTest::newRow("overwrite, group readable") << true << 0640;
    QTest::newRow("in-place export, world readable") << false << 0644;
}

void TestOriginals::replacingKeepsThePermissionBits()
{
    QFETCH(bool, overwrite);
    QFETCH(int, mode);
    const QString source = QDir(m_folderPath).filePath("photo.jpg");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), source));
    QCOMPARE(::chmod(QFile::encodeName(source).constData(), mode_t(mode)), 0);
    BorderConfiguration configuration;
    configuration.overwriteOriginal = overwrite;
    // With overwriting off, the export lands on the original's own name, so the original moves to
    // the trash and the new file has to take over its mode.
    configuration.trashOriginalAfterExport = !overwrite;
    configuration.appendBorderInfoToFilename = false;

    const WrittenOutput written = writeOutput(photo(64, 48), readableSource(source), {}, configuration);

    QCOMPARE(written.url, QUrl::fromLocalFile(source));
    QCOMPARE(widthOf(source), 64);
    QCOMPARE(int(modeOf(source)), mode);
    // One entry means that no temporary file and no numbered copy stayed behind.
    QCOMPARE(entries(m_folderPath), QStringList {"photo.jpg"});
}

void TestOriginals::symlinkedOriginalStaysALink()
{
    QVERIFY(QDir(m_folderPath).mkdir("library"));
    QVERIFY(QDir(m_folderPath).mkdir("album"));
    const QString target = QDir(m_folderPath).filePath("library/photo.png");
    const QString link = QDir(m_folderPath).filePath("album/photo.png");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), target));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    // The relative target is resolved from the album folder, where the link lives, not from the
    // working directory.
    QVERIFY(QFile::link("../library/photo.png", link));
    BorderConfiguration configuration;
    configuration.overwriteOriginal = true;

    const WrittenOutput written = writeOutput(photo(64, 48), readableSource(link), {}, configuration);

    // The caller gets back the path it passed in, the link, although the bytes went to the target
    // in the other folder.
    QCOMPARE(written.url, QUrl::fromLocalFile(link));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    QCOMPARE(widthOf(target), 64);
    QCOMPARE(int(modeOf(target)), 0640);
    // Both folders are checked, since a temporary file could have been left beside the target or
    // beside the link.
    QCOMPARE(entries(QDir(m_folderPath).filePath("library")), QStringList {"photo.png"});
    QCOMPARE(entries(QDir(m_folderPath).filePath("album")), QStringList {"photo.png"});
}

void TestOriginals::exportWithoutSuffixKeepsTheOriginal_data()
{
    QTest::addColumn<bool>("systemTrashWorks");
    QTest::addColumn<bool>("fallbackWorks");
    QTest::newRow("into the system trash") << true << true;
    QTest::newRow("into the fallback folder") << false << true;
    // The new picture must then give way and take another name.
    QTest::newRow("neither trash: the original keeps its name") << false << false;
}

// Export with plain names beside the originals lands on the original's own name: the original must
// still end up in a trash, as export mode promises, never be written over.
void TestOriginals::exportWithoutSuffixKeepsTheOriginal()
{
    QFETCH(bool, systemTrashWorks);
    QFETCH(bool, fallbackWorks);
    if (!systemTrashWorks)
        breakSystemTrash();
    // A plain file under the fallback folder's name keeps that folder from being created.
    if (!fallbackWorks)
        writeBytes(QDir(m_folderPath).filePath("Quorvel Trash"), "a file where the folder should be");
    // The upper-case extension matters: JPEG output has to keep it, or photo.jpg would be a
    // different name on a case-sensitive file system and there would be no clash to test.
    const QString source = QDir(m_folderPath).filePath("photo.JPG");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), source));
    // Read before the write, because afterwards the original may be somewhere else.
    const QByteArray original = contents(source);
    BorderConfiguration configuration;
    configuration.trashOriginalAfterExport = true;
    configuration.appendBorderInfoToFilename = false;
    configuration.outputFormatMode = OutputFormatMode::jpeg;
    configuration.outputDirectory = QUrl::fromLocalFile(m_folderPath);

    const WrittenOutput written = writeOutput(photo(64, 48), readableSource(source), {}, configuration);

    if (systemTrashWorks) {
        QCOMPARE(written.url, QUrl::fromLocalFile(source));
        QVERIFY(written.notices.isEmpty());
        QCOMPARE(contents(QDir(m_dataHome).filePath("Trash/files/photo.JPG")), original);
        QCOMPARE(entries(m_folderPath), QStringList {"photo.JPG"});
    } else if (fallbackWorks) {
        QCOMPARE(written.url, QUrl::fromLocalFile(source));
        const QString kept = QDir(m_folderPath).filePath("Quorvel Trash/photo.JPG");
        QCOMPARE(written.notices,
            QList<ProcessingNotice> {ProcessingNotice::movedToFallbackTrash(
                QUrl::fromLocalFile(source), QUrl::fromLocalFile(kept))});
        QCOMPARE(contents(kept), original);
    } else {
        // The original still holds photo.JPG, so the export takes the number 2, and a notice says
        // that the original stayed.
        QCOMPARE(written.url.fileName(), "photo-2.JPG");
        QCOMPARE(written.notices.size(), 1);
        QCOMPARE(written.notices[0].kind, ProcessingNotice::Kind::originalRetainedAfterExport);
        QCOMPARE(contents(source), original);
    }
    // In all three rows the returned URL leads to the new picture, not to the 10 pixel original.
    QCOMPARE(widthOf(written.url.toLocalFile()), 64);
}

void TestOriginals::writeProtectedOriginalIsLeftAlone()
{
    const QString source = QDir(m_folderPath).filePath("photo.jpg");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), source));
    // Only the file is write-protected. Renaming another file over it would need rights on the
    // folder alone, so the file's own mode has to stop the write.
    QCOMPARE(::chmod(QFile::encodeName(source).constData(), 0444), 0);
    const QByteArray original = contents(source);
    BorderConfiguration configuration;
    configuration.overwriteOriginal = true;

    const WrittenOutput written = writeOutput(photo(64, 48), readableSource(source), {}, configuration);

    // A protected original is no error: nothing is thrown, the URL stays empty and a notice gives
    // the reason.
    QVERIFY(written.url.isEmpty());
    QCOMPARE(written.notices,
        QList<ProcessingNotice> {ProcessingNotice::readOnlyOriginalKept(QUrl::fromLocalFile(source))});
    QCOMPARE(contents(source), original);
    QCOMPARE(int(modeOf(source)), 0444);
    QCOMPARE(entries(m_folderPath), QStringList {"photo.jpg"});
}

// Many renders fail at once on a full disk; each must say why, though libvips keeps one error
// buffer for all of them. A small file system is made full for it, which takes the right to mount.
void TestOriginals::concurrentWritesOntoAFullDiskEachGiveTheReason()
{
    const QString mountPoint = QDir(m_folderPath).filePath("small");
    QVERIFY(QDir().mkpath(mountPoint));
    if (::mount("tessaline-test", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=512k") != 0)
        QSKIP("no right to mount a small file system here");
    // Runs on every way out of the test, before the folder around the mount point is deleted.
    // MNT_DETACH lets go of the mount even if something still uses it.
    const auto unmount
        = qScopeGuard([&] { ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH); });
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), QDir(m_folderPath).filePath("a.png")));
    {
        QFile filler(QDir(mountPoint).filePath("filler"));
        // Without buffering, each write reaches the file system at once, so the loop sees the
        // moment it is full.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Stops at the first short or failed write. The filler stays on the disk after it is
        // closed and so keeps the space taken.
        while (filler.write(block) == block.size()) { }
    }
    BorderConfiguration configuration;
    configuration.outputFormatMode = OutputFormatMode::png;
    configuration.outputDirectory = QUrl::fromLocalFile(mountPoint);
    const SourceInfo source = readableSource(QDir(m_folderPath).filePath("a.png"));
    const EngineImage image = photo(600, 400);

    constexpr int writers = 12;
    // Each thread writes only to its own element and the vector never grows, so no lock is needed.
    std::vector<QString> messages(writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, i] {
            try {
                // Border widths 4 to 15 give each writer its own output name, so the writers do
                // not compete for one file.
                writeOutput(image, source, {{4 + i, Qt::red}}, configuration);
                // This text does not contain the expected reason, so a write that went through
                // fails the check below.
                messages[size_t(i)] = QStringLiteral("written");
            } catch (const ProcessorError& error) {
                messages[size_t(i)] = error.localizedDescription();
            }
        });
    }
    // The checks wait until the threads have finished: the messages are complete then, and a
    // failing QVERIFY2 returns from the test itself instead of from a thread's lambda.
    for (std::thread& thread : threads)
        thread.join();
    for (const QString& message : messages)
        QVERIFY2(message.contains(qt_error_string(ENOSPC)), qPrintable(message));
}

// The seam of the check above that needs no mount: a device that refuses every write for lack of
// space.
void TestOriginals::encoderReportsTheReasonOfItsOwnWrite()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full");
    const EngineImage image = photo(600, 400);
    const SourceInfo source = readableSource(QDir(m_folderPath).filePath("none.png"));
    const EncoderSettings::FileType types[] = {EncoderSettings::FileType::png,
        EncoderSettings::FileType::jpeg, EncoderSettings::FileType::tiff, EncoderSettings::FileType::gif};
    constexpr int writers = 12;
    std::vector<QString> reasons(writers);
    std::vector<std::thread> threads;
    for (int i = 0; i < writers; ++i) {
        threads.emplace_back([&, i] {
            EncoderSettings settings;
            // Twelve writers over four types make three of each: threads 0, 4 and 8 write PNG, 1,
            // 5 and 9 JPEG, and so on. Different encoders thus fail side by side.
            settings.type = types[i % 4];
            try {
                // Calls the encoder directly, below writeOutput, so the system's reason is read
                // from the EncodeError itself.
                encodeImageFile(image, QStringLiteral("/dev/full"), settings, source);
                reasons[size_t(i)] = QStringLiteral("written");
            } catch (const EncodeError& error) {
                reasons[size_t(i)] = error.systemReason;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The reason has to be the bare system text, whereas the test above only looks for it inside a
    // longer message.
    for (const QString& reason : reasons)
        QCOMPARE(reason, qt_error_string(ENOSPC));
}

void TestOriginals::failedEncodeLeavesNothingBehind_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<OutputFormatMode>("format");
    QTest::newRow("new file") << false << OutputFormatMode::png;
    QTest::newRow("new jpeg file") << false << OutputFormatMode::jpeg;
    QTest::newRow("overwrite") << true << OutputFormatMode::original;
}

void TestOriginals::failedEncodeLeavesNothingBehind()
{
    QFETCH(bool, overwrite);
    QFETCH(OutputFormatMode, format);
    // A truncated file decodes lazily: the encoder has opened its file and written the first rows
    // when the pixels run out.
    const QString source = ImageFixtures::truncatedJpeg(m_folderPath, "broken.jpg", 600, 400);
    const QByteArray before = contents(source);
    // Sequential access streams the rows to the encoder as they are decoded. fail_on turns the
    // missing end of the file into an error; otherwise libvips could fill the gap and the write
    // would succeed.
    const vips::VImage pixels = vips::VImage::new_from_file(QFile::encodeName(source).constData(),
        vips::VImage::option()
            ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)
            ->set("access", VIPS_ACCESS_SEQUENTIAL));
    BorderConfiguration configuration;
    configuration.overwriteOriginal = overwrite;
    configuration.outputFormatMode = format;
    const QList<ResolvedLayer> layers {{12, Qt::black}};

    try {
        writeOutput(
            {pixels, WorkingColorSpace::srgbProfile()}, readableSource(source), layers, configuration);
        QFAIL("the write succeeded");
    } catch (const ProcessorError& error) {
        QCOMPARE(error.kind(), ProcessorError::Kind::encodeFailed);
        // The error names the file the user would have got: the original when overwriting, else
        // the name with the border suffix and the extension of the chosen format.
        const QString expectedName = overwrite ? "broken.jpg"
            : format == OutputFormatMode::png  ? "broken-border-12px-black.png"
                                               : "broken-border-12px-black.jpg";
        QCOMPARE(error.text(), expectedName);
    }
    // Neither a partial output nor a temporary file may remain, and the original has to be
    // unchanged byte for byte.
    QCOMPARE(entries(m_folderPath), QStringList {"broken.jpg"});
    QCOMPARE(contents(source), before);
}

void TestOriginals::missingOutputFolderFailsWithTheName()
{
    const QString source = QDir(m_folderPath).filePath("a.png");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), source));
    BorderConfiguration configuration;
    configuration.outputDirectory = QUrl::fromLocalFile(QDir(m_folderPath).filePath("gone"));
    // Turned on so that the last check means something: the original may go to the trash only
    // after the new file is written.
    configuration.trashOriginalAfterExport = true;
    try {
        writeOutput(photo(64, 48), readableSource(source), {{5, Qt::red}}, configuration);
        QFAIL("the write succeeded");
    } catch (const ProcessorError& error) {
        QCOMPARE(error.kind(), ProcessorError::Kind::encodeFailed);
        QCOMPARE(error.text(), "a-border-5px.png");
    }
    // A failed export never trashes its original.
    QVERIFY(QFileInfo::exists(source));
}

void TestOriginals::exportMovesTheOriginalToTheTrash()
{
    const QString source = QDir(m_folderPath).filePath("a.jpg");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), source));
    BorderConfiguration configuration;
    configuration.trashOriginalAfterExport = true;
    // A PNG made from a JPEG gets another extension, so a.png and a.jpg do not clash even without
    // a suffix.
    configuration.outputFormatMode = OutputFormatMode::png;
    configuration.appendBorderInfoToFilename = false;

    const WrittenOutput written = writeOutput(photo(64, 48), readableSource(source), {}, configuration);

    QCOMPARE(written.url.fileName(), "a.png");
    QVERIFY(written.notices.isEmpty());
    QCOMPARE(entries(m_folderPath), QStringList {"a.png"});
    // Looks for the one name instead of comparing the whole list, because the trash outlives a
    // single test.
    QVERIFY(entries(QDir(m_dataHome).filePath("Trash/files")).contains("a.jpg"));
}

void TestOriginals::refusedTrashUsesTheFallbackFolder()
{
    breakSystemTrash();
    const QString source = QDir(m_folderPath).filePath("a.jpg");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), source));
    BorderConfiguration configuration;
    configuration.trashOriginalAfterExport = true;

    const WrittenOutput written
        = writeOutput(photo(64, 48), readableSource(source), {{4, Qt::white}}, configuration);

    // The fallback folder lies beside the original, inside the picture folder.
    const QString fallback = QDir(m_folderPath).filePath("Quorvel Trash/a.jpg");
    QCOMPARE(written.url.fileName(), "a-border-4px-white.jpg");
    QCOMPARE(written.notices,
        QList<ProcessingNotice> {ProcessingNotice::movedToFallbackTrash(
            QUrl::fromLocalFile(source), QUrl::fromLocalFile(fallback))});
    // A width of 10 shows that the original was moved there and not the new picture.
    QCOMPARE(widthOf(fallback), 10);
    QVERIFY(!QFileInfo::exists(source));
}

void TestOriginals::fallbackTrashNeverReplaces()
{
    breakSystemTrash();
    const QString trash = QDir(m_folderPath).filePath("Quorvel Trash");
    QVERIFY(QDir().mkpath(trash));
    // Both a.jpg and a-2.jpg are taken, so the original has to go on to the first free number,
    // a-3.jpg, and leave the older files as they are.
    writeBytes(QDir(trash).filePath("a.jpg"), "trashed last week");
    writeBytes(QDir(trash).filePath("a-2.jpg"), "trashed yesterday");
    const QString source = QDir(m_folderPath).filePath("a.jpg");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), source));
    BorderConfiguration configuration;
    configuration.trashOriginalAfterExport = true;

    const WrittenOutput written = writeOutput(photo(64, 48), readableSource(source), {}, configuration);

    QCOMPARE(written.notices.size(), 1);
    QCOMPARE(written.notices[0].fallbackURL, QUrl::fromLocalFile(QDir(trash).filePath("a-3.jpg")));
    QCOMPARE(contents(QDir(trash).filePath("a.jpg")), QByteArray("trashed last week"));
    QCOMPARE(contents(QDir(trash).filePath("a-2.jpg")), QByteArray("trashed yesterday"));
    QCOMPARE(widthOf(QDir(trash).filePath("a-3.jpg")), 10);
}

void TestOriginals::bothTrashesFailingKeepsTheOriginal()
{
    breakSystemTrash();
    writeBytes(QDir(m_folderPath).filePath("Quorvel Trash"), "a file where the folder should be");
    const QString source = QDir(m_folderPath).filePath("a.png");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(10, 10), source));
    BorderConfiguration configuration;
    configuration.trashOriginalAfterExport = true;
    configuration.outputFormatMode = OutputFormatMode::jpeg;

    const WrittenOutput written
        = writeOutput(photo(64, 48), readableSource(source), {{3, Qt::red}}, configuration);

    // The export itself still succeeds; a trash that cannot be used leads to a notice, not to an
    // exception.
    QCOMPARE(written.url.fileName(), "a-border-3px.jpg");
    QVERIFY(QFileInfo::exists(written.url.toLocalFile()));
    QCOMPARE(written.notices.size(), 1);
    const ProcessingNotice& notice = written.notices[0];
    QCOMPARE(notice.kind, ProcessingNotice::Kind::originalRetainedAfterExport);
    QCOMPARE(notice.sourceURL, QUrl::fromLocalFile(source));
    QVERIFY(!notice.systemTrashReason.isEmpty());
    QVERIFY(!notice.fallbackReason.isEmpty());
    // Two different texts show that each attempt reports its own failure and that one reason is
    // not repeated for the other.
    QVERIFY(notice.systemTrashReason != notice.fallbackReason);
    QCOMPARE(widthOf(source), 10);
}

void TestOriginals::renameRefusesATakenName()
{
    const QString from = QDir(m_folderPath).filePath("new");
    const QString to = QDir(m_folderPath).filePath("old");
    writeBytes(from, "new");
    writeBytes(to, "old");
    // The result is an errno value, with 0 for success. A plain POSIX rename would replace the old
    // file without a word.
    QCOMPARE(renameWithoutReplacing(from, to), EEXIST);
    QCOMPARE(contents(to), QByteArray("old"));
    QCOMPARE(contents(from), QByteArray("new"));
    // A dangling link holds its name too.
    const QString dangling = QDir(m_folderPath).filePath("dangling");
    // The link's target does not exist, so a check that follows links would call the name free.
    QVERIFY(QFile::link("nowhere", dangling));
    QCOMPARE(renameWithoutReplacing(from, dangling), EEXIST);
    // The refusals left the source where it was, so the same file can now move to a name that is
    // really free.
    QCOMPARE(renameWithoutReplacing(from, QDir(m_folderPath).filePath("free")), 0);
    QCOMPARE(contents(QDir(m_folderPath).filePath("free")), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(from));
}

QTEST_GUILESS_MAIN(TestOriginals)
#include "TestOriginals.moc"
