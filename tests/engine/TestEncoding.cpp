/*
 * Checks how a finished picture becomes a file: choice of type and encoder settings, TIFF
 * compression, profile, EXIF and XMP, bit depth, final size and sharpening, and the errors of a
 * failed write. Most cases build a small picture, pass it with a SourceInfo and a
 * BorderConfiguration to writeOutput or writeImageFile, then open the written file again and look
 * at what it really holds. Others call the header reader, the metadata patchers or the scaling
 * stage directly with hand-made input. Many files go into one temporary folder that the cases
 * share, so the file names used there matter. libvips must be running before any of this.
 */
#include "BorderProcessor+Encode.h"
#include "BorderProcessor+EncodeMetadata.h"
#include "BorderProcessor+Load.h"
#include "BorderProcessor+Output.h"
#include "BorderProcessor.h"
#include "EnginePictures.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "ProcessorError.h"
#include "VipsRuntime.h"
#include "WorkingColorSpace.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace BorderStages;
using FileType = EncoderSettings::FileType;

// Test columns keep their values in a QVariant, which needs these enums registered as meta-types.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(OutputFormatMode)
Q_DECLARE_METATYPE(TiffCompressionMode)
Q_DECLARE_METATYPE(FileType)

namespace {

// libvips picks the loader from the file's content and reads pixels on demand, so the file must
// stay in place while the image is in use. A file that cannot be opened throws vips::VError.
vips::VImage opened(const QString& path)
{
    return vips::VImage::new_from_file(QFile::encodeName(path).constData());
}

// An absent field gives an empty array, where get_blob alone would throw. The bytes are copied,
// since the pointer belongs to the image and the caller may pass a temporary one.
QByteArray blob(const vips::VImage& image, const char* name)
{
    if (!image.get_typeof(name))
        return {};
    size_t length = 0;
    const void* data = image.get_blob(name, &length);
    return QByteArray(static_cast<const char*>(data), qsizetype(length));
}

// A missing field gives a null string, so callers can test isEmpty() without catching an
// exception.
QString field(const vips::VImage& image, const char* name)
{
    return image.get_typeof(name) ? QString::fromUtf8(image.get_string(name)) : QString();
}

using EnginePictures::readableSource;

// A hand-made big-endian TIFF whose only entry is the compression tag.
QByteArray bigEndianTiff(quint16 compression)
{
    // Byte order mark, the number 42 ('*') and the offset 8 of the first directory. The lengths
    // are given explicitly because the literals contain zero bytes, at which a plain C string
    // would end.
    QByteArray bytes("MM\0*\0\0\0\x08", 8);
    bytes += QByteArray("\0\x01", 2); // one entry
    bytes += QByteArray("\x01\x03\0\x03\0\0\0\x01", 8); // tag 259, SHORT, count 1
    // A SHORT sits at the front of the four-byte value field, high byte first, and the rest is
    // padding: 5 becomes 00 05 00 00. With the closing offset the file is 26 bytes long.
    bytes += char(compression >> 8);
    bytes += char(compression & 0xff);
    bytes += QByteArray(2, '\0');
    bytes += QByteArray(4, '\0'); // no next IFD
    return bytes;
}

} // namespace

// Keeps no state between slots other than the files in m_folder. Tests that need untouched names
// make a folder of their own.
class TestEncoding : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fileTypeByExtension_data();
    void fileTypeByExtension();
    void encoderSettings_data();
    void encoderSettings();
    void tiffCompressionReadBack_data();
    void tiffCompressionReadBack();
    void tiffHeaderReader();
    void tiffDataOfAPicture_data();
    void tiffDataOfAPicture();
    void jpegQualityShowsInTheFile();
    void profileIsEmbedded_data();
    void profileIsEmbedded();
    void rotatedSourceComesOutWithOrientationOne_data();
    void rotatedSourceComesOutWithOrientationOne();
    void exifPatchedInPlace();
    void xmpOrientationAndSize_data();
    void xmpOrientationAndSize();
    void depthPerFormat_data();
    void depthPerFormat();
    void bmpAndGifKeepTheirFormat_data();
    void bmpAndGifKeepTheirFormat();
    void bmpFallbackWriter();
    void outputSizeLimit_data();
    void outputSizeLimit();
    void sharpeningOnlyAfterADownscale();
    void transparentEdgesDoNotDarkenWhenScaled();
    void quickLookAndExportFiles();
    void exportIntoMissingFolderFails();
    void outputNameTooLongSaysSo();

private:
    // Made with the test object and deleted with it, along with the files inside; initTestCase
    // checks that it could be created.
    QTemporaryDir m_folder;
    QString path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }
};

void TestEncoding::initTestCase()
{
    QVERIFY(VipsRuntime::ensureStarted());
    QVERIFY(m_folder.isValid());
}

void TestEncoding::fileTypeByExtension_data()
{
    // Given without the dot. Upper-case rows make sure the case of the letters has no say.
    QTest::addColumn<QString>("extension");
    QTest::addColumn<FileType>("expected");
    QTest::newRow("jpg") << "jpg" << FileType::jpeg;
    QTest::newRow("JPEG upper case") << "JPEG" << FileType::jpeg;
    QTest::newRow("tif") << "tif" << FileType::tiff;
    QTest::newRow("tiff") << "TIFF" << FileType::tiff;
    QTest::newRow("bmp") << "bmp" << FileType::bmp;
    QTest::newRow("gif") << "gif" << FileType::gif;
    QTest::newRow("heic") << "heic" << FileType::heic;
    QTest::newRow("heif") << "heif" << FileType::heic;
    QTest::newRow("hif") << "HIF" << FileType::heic;
    QTest::newRow("png") << "png" << FileType::png;
    // There is no failure value: an extension the encoder does not know, or an empty one, falls
    // back to PNG.
    QTest::newRow("unknown is png") << "webp" << FileType::png;
    QTest::newRow("none is png") << "" << FileType::png;
}

void TestEncoding::fileTypeByExtension()
{
    QFETCH(QString, extension);
    QFETCH(FileType, expected);
    QCOMPARE(destinationFileType(extension), expected);
}

// The three result columns stand for optional settings, and a row fills in at most one of them.
// This also catches a setting handed to an encoder that has no use for it, such as a quality for
// PNG.
void TestEncoding::encoderSettings_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<OutputFormatMode>("format");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("quickLook");
    QTest::addColumn<double>("quality"); // -1: none
    QTest::addColumn<int>("pngLevel"); // -1: none
    QTest::addColumn<int>("tiffTag"); // -1: none
    QTest::newRow("jpeg takes jpegQuality")
        << "jpg" << OutputFormatMode::jpeg << false << false << 0.4 << -1 << -1;
    // Same configuration as the row above, which would give 0.4; the Quick Look flag replaces it
    // with a fixed quality.
    QTest::newRow("quick look jpeg is 0.95")
        << "jpg" << OutputFormatMode::jpeg << false << true << 0.95 << -1 << -1;
    // Overwriting takes precedence over the Quick Look flag, so jpegQuality applies again.
    QTest::newRow("quick look with overwrite goes by extension")
        << "jpg" << OutputFormatMode::jpeg << true << true << 0.4 << -1 << -1;
    // The configuration asks for 0.01, and the lower bound lifts it to 0.05.
    QTest::newRow("heic takes heicQuality")
        << "heic" << OutputFormatMode::heic << false << false << 0.05 << -1 << -1;
    QTest::newRow("png level") << "png" << OutputFormatMode::png << false << false << -1.0 << 3 << -1;
    // 5 is the TIFF tag value for LZW, the mode set in the configuration.
    QTest::newRow("tiff compression") << "tif" << OutputFormatMode::tiff << false << false << -1.0 << -1 << 5;
    // The original mode names no format itself, so the extension decides, in upper case too.
    QTest::newRow("original jpeg by extension")
        << "JPEG" << OutputFormatMode::original << false << false << 0.4 << -1 << -1;
    QTest::newRow("original heif by extension")
        << "hif" << OutputFormatMode::original << false << false << 0.05 << -1 << -1;
    QTest::newRow("bmp gets nothing")
        << "bmp" << OutputFormatMode::original << false << false << -1.0 << -1 << -1;
    QTest::newRow("gif gets nothing")
        << "gif" << OutputFormatMode::original << true << false << -1.0 << -1 << -1;
}

void TestEncoding::encoderSettings()
{
    QFETCH(QString, extension);
    QFETCH(OutputFormatMode, format);
    QFETCH(bool, overwrite);
    QFETCH(bool, quickLook);
    QFETCH(double, quality);
    QFETCH(int, pngLevel);
    QFETCH(int, tiffTag);
    // One configuration serves the whole table. Its values differ from each other, so a setting
    // taken from the wrong field shows.
    BorderConfiguration configuration;
    configuration.overwriteOriginal = overwrite;
    configuration.jpegQuality = 0.4;
    configuration.heicQuality = 0.01; // clamped to 0.05
    configuration.pngCompression = 3;
    configuration.tiffCompressionMode = TiffCompressionMode::lzw;
    const EncoderSettings settings
        = normalizedEncoderSettings(extension, format, configuration, SourceInfo(), quickLook);
    // An unset optional turns into -1 and so matches the "none" of the table.
    QCOMPARE(settings.quality.value_or(-1), quality);
    QCOMPARE(settings.pngCompression.value_or(-1), pngLevel);
    QCOMPARE(settings.tiffCompression.value_or(-1), tiffTag);
}

// Expected values are TIFF compression tags: 1 is none, 5 LZW, 8 deflate and 32773 PackBits. The
// source options are libvips saver options that give the source file its own compression first.
void TestEncoding::tiffCompressionReadBack_data()
{
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("sourceOptions");
    QTest::addColumn<OutputFormatMode>("format");
    QTest::addColumn<TiffCompressionMode>("mode");
    QTest::addColumn<int>("expected");
    QTest::newRow("tiff, none") << "a.jpg"
                                << "" << OutputFormatMode::tiff << TiffCompressionMode::none << 1;
    QTest::newRow("tiff, lzw") << "a.jpg"
                               << "" << OutputFormatMode::tiff << TiffCompressionMode::lzw << 5;
    QTest::newRow("tiff, zip") << "a.jpg"
                               << "" << OutputFormatMode::tiff << TiffCompressionMode::zip << 8;
    // A JPEG has no TIFF compression to carry over, so keeping the original falls back to deflate.
    QTest::newRow("tiff, original on a jpeg is deflate")
        << "a.jpg"
        << "" << OutputFormatMode::tiff << TiffCompressionMode::original << 8;
    QTest::newRow("original keeps the source's LZW")
        << "scan.TIF"
        << "[compression=lzw]" << OutputFormatMode::original << TiffCompressionMode::original << 5;
    QTest::newRow("original keeps an uncompressed source")
        << "scan.TIF"
        << "[compression=none]" << OutputFormatMode::original << TiffCompressionMode::original << 1;
    QTest::newRow("original keeps packbits")
        << "scan.tiff"
        << "[compression=packbits]" << OutputFormatMode::original << TiffCompressionMode::original << 32773;
    // Keeping the file format does not mean keeping the compression: a mode that names one wins
    // over what the source had.
    QTest::newRow("original with lzw asked")
        << "scan.TIF"
        << "[compression=none]" << OutputFormatMode::original << TiffCompressionMode::lzw << 5;
    QTest::newRow("tiff, none whatever the source had")
        << "scan.tif"
        << "[compression=lzw]" << OutputFormatMode::tiff << TiffCompressionMode::none << 1;
}

void TestEncoding::tiffCompressionReadBack()
{
    QFETCH(QString, sourceName);
    QFETCH(QString, sourceOptions);
    QFETCH(OutputFormatMode, format);
    QFETCH(TiffCompressionMode, mode);
    QFETCH(int, expected);
    // A folder for each row, since several rows use the same source name and would meet each
    // other's outputs.
    QTemporaryDir folder;
    const QString sourcePath = QDir(folder.path()).filePath(sourceName);
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(30, 20), sourcePath, sourceOptions));
    SourceInfo source = readableSource(sourcePath);
    // Read from the real file, as the original mode needs it. For the JPEG rows the reader returns
    // nothing, which leads to the deflate fallback.
    source.tiffCompression = readTiffCompression(sourcePath);
    BorderConfiguration configuration;
    configuration.outputFormatMode = format;
    configuration.tiffCompressionMode = mode;
    const EngineImage image {ImageFixtures::photo(60, 40), WorkingColorSpace::srgbProfile()};

    const WrittenOutput written = writeOutput(image, source, {}, configuration);

    // The tiff mode names its output .tif, while the original mode keeps the source's suffix
    // letter for letter, so scan.TIF stays TIF.
    QCOMPARE(QFileInfo(written.url.fileName()).suffix(),
        format == OutputFormatMode::tiff ? QString("tif") : QFileInfo(sourceName).suffix());
    QCOMPARE(readTiffCompression(written.url.toLocalFile()), std::optional<int>(expected));
    // The suffix proves nothing about the content, so the loader libvips chose is checked too.
    QCOMPARE(field(opened(written.url.toLocalFile()), "vips-loader"), "tiffload");
}

void TestEncoding::tiffDataOfAPicture_data()
{
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<bool>("profile");
    QTest::newRow("opaque, no profile") << false << false;
    QTest::newRow("transparent, no profile") << true << false;
    QTest::newRow("opaque, Display P3") << false << true;
}

// A picture from the clipboard becomes an 8-bit deflate TIFF with its own bands and profile.
void TestEncoding::tiffDataOfAPicture()
{
    QFETCH(bool, alpha);
    QFETCH(bool, profile);
    // Format_RGB32 also uses four bytes a pixel, but the fourth is no alpha: the opaque rows must
    // come out with three bands.
    QImage picture(7, 5, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 10, alpha ? 128 : 255));
    if (profile)
        picture.setColorSpace(QColorSpace::DisplayP3);

    const QByteArray tiff = BorderProcessor::tiffData(picture);
    QVERIFY(!tiff.isEmpty());
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("clipboard.tif")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(tiff) == tiff.size());
    // Closing flushes the buffered bytes; the reader opens the file by its path and would
    // otherwise find it short.
    file.close();
    QCOMPARE(readTiffCompression(file.fileName()), std::optional<int>(8));
    // libvips reads from this memory without copying it, so tiff has to outlive decoded.
    const vips::VImage decoded = vips::VImage::new_from_buffer(tiff.constData(), size_t(tiff.size()), "");
    QCOMPARE(decoded.width(), 7);
    QCOMPARE(decoded.height(), 5);
    QCOMPARE(decoded.bands(), alpha ? 4 : 3);
    QCOMPARE(decoded.format(), VIPS_FORMAT_UCHAR);
    // A profile must be there exactly when the picture had a colour space; none may be made up for
    // an untagged one.
    QCOMPARE(blob(decoded, VIPS_META_ICC_NAME).isEmpty(), !profile);
    // A null picture gives empty bytes, so the caller has to check before using them.
    QVERIFY(BorderProcessor::tiffData(QImage()).isEmpty());
}

// The reader has to cope with both byte orders and both TIFF layouts, and returns nullopt, not a
// default tag, for whatever it cannot read.
void TestEncoding::tiffHeaderReader()
{
    const QString bigEndian = path("motorola.tif");
    QFile file(bigEndian);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written by hand so that the byte order is certain. Reading the value the wrong way round
    // would give 1280 instead of 5.
    file.write(bigEndianTiff(5));
    file.close();
    QCOMPARE(readTiffCompression(bigEndian), std::optional<int>(5));

    // BigTIFF has 64-bit offsets and longer directory entries, so a reader that knows just the
    // classic layout would look in the wrong places.
    const QString bigTiff = path("big.tif");
    QVERIFY(ImageFixtures::write(ImageFixtures::photo(8, 8), bigTiff, "[bigtiff,compression=deflate]"));
    QCOMPARE(readTiffCompression(bigTiff), std::optional<int>(8));

    const QString jpeg = ImageFixtures::jpeg(m_folder.path(), "not-a-tiff.jpg", 8, 8);
    QCOMPARE(readTiffCompression(jpeg), std::nullopt);
    QCOMPARE(readTiffCompression(path("missing.tif")), std::nullopt);
    QFile truncated(path("truncated.tif"));
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    // Twelve bytes hold the header, the entry count and the tag number, then stop before the
    // value. The tag is found but must not be reported.
    truncated.write(bigEndianTiff(5).left(12));
    truncated.close();
    QCOMPARE(readTiffCompression(truncated.fileName()), std::nullopt);
}

void TestEncoding::jpegQualityShowsInTheFile()
{
    const EngineImage image {ImageFixtures::photo(300, 200), WorkingColorSpace::srgbProfile()};
    const SourceInfo source = readableSource(path("q.png"));
    BorderConfiguration configuration;
    configuration.outputFormatMode = OutputFormatMode::jpeg;
    // Captures by reference: each call leaves its quality in the shared configuration, which is
    // why later steps set it again.
    const auto sizeAt = [&](double quality) {
        configuration.jpegQuality = quality;
        return QFileInfo(writeOutput(image, source, {}, configuration).url.toLocalFile()).size();
    };
    const qint64 low = sizeAt(0.3);
    const qint64 high = sizeAt(0.9);
    // A factor of two is wide enough not to depend on the exact encoder, yet fails if the quality
    // never reaches it.
    QVERIFY2(low * 2 < high, qPrintable(QString("%1 bytes at 0.3, %2 at 0.9").arg(low).arg(high)));

    // The Quick Look copy is written at 0.95 whatever jpegQuality says.
    configuration.jpegQuality = 0.3;
    // The last argument marks a Quick Look copy. With 0.3 configured, a copy that followed
    // jpegQuality would be far smaller than the one it is compared with.
    writeImageFile(image, QUrl::fromLocalFile(path("look.jpg")), source, configuration, true);
    configuration.jpegQuality = 0.95;
    const qint64 atPreviewQuality = sizeAt(0.95);
    // Same pixels, same encoder and same quality give the same number of bytes, so equal sizes
    // stand for equal quality.
    QCOMPARE(QFileInfo(path("look.jpg")).size(), atPreviewQuality);
}

void TestEncoding::profileIsEmbedded_data()
{
    QTest::addColumn<OutputFormatMode>("format");
    QTest::newRow("jpeg") << OutputFormatMode::jpeg;
    QTest::newRow("png") << OutputFormatMode::png;
    QTest::newRow("tiff") << OutputFormatMode::tiff;
    QTest::newRow("heic") << OutputFormatMode::heic;
}

void TestEncoding::profileIsEmbedded()
{
    QFETCH(OutputFormatMode, format);
    const QByteArray profile = ImageFixtures::displayP3Profile();
    // The source's own profile is a different one: the output carries the working space.
    const QString sourcePath
        = ImageFixtures::jpeg(m_folder.path(), "tagged.jpg", 40, 30, 1, ImageFixtures::adobeRGBProfile());
    // Loads the real metadata, so the source's Adobe RGB profile is present and could be copied by
    // mistake.
    SourceInfo source = loadImagePropertiesAndMetadata(QUrl::fromLocalFile(sourcePath));
    BorderConfiguration configuration;
    configuration.outputFormatMode = format;
    const EngineImage image {ImageFixtures::photo(40, 30), profile};
    const WrittenOutput written = writeOutput(image, source, {}, configuration);
    // Compared byte for byte: a profile with a similar meaning but other bytes does not pass.
    QCOMPARE(blob(opened(written.url.toLocalFile()), "icc-profile-data"), profile);
}

void TestEncoding::rotatedSourceComesOutWithOrientationOne_data()
{
    QTest::addColumn<OutputFormatMode>("format");
    QTest::newRow("jpeg") << OutputFormatMode::jpeg;
    QTest::newRow("png") << OutputFormatMode::png;
    QTest::newRow("tiff") << OutputFormatMode::tiff;
    QTest::newRow("heic") << OutputFormatMode::heic;
}

// Orientation 6 means the stored 120 x 80 pixels are shown turned, as 80 x 120. The engine's
// picture is already upright, so a tag of 6 carried into the output would make viewers turn it a
// second time.
void TestEncoding::rotatedSourceComesOutWithOrientationOne()
{
    QFETCH(OutputFormatMode, format);
    const QString sourcePath = ImageFixtures::jpeg(m_folder.path(), "rotated.jpg", 120, 80, 6);
    const SourceInfo source = loadImagePropertiesAndMetadata(QUrl::fromLocalFile(sourcePath));
    QCOMPARE(source.orientation, 6);
    QVERIFY(!source.exif.isEmpty());
    // Upright and bordered: 80 x 120 plus the rings.
    const EngineImage image {ImageFixtures::photo(100, 140), WorkingColorSpace::srgbProfile()};
    BorderConfiguration configuration;
    configuration.outputFormatMode = format;

    const WrittenOutput written = writeOutput(image, source, {}, configuration);

    const vips::VImage output = opened(written.url.toLocalFile());
    QCOMPARE(output.width(), 100);
    // A missing orientation also means upright, so the field is checked only when the file has
    // one.
    if (output.get_typeof("orientation"))
        QCOMPARE(output.get_int("orientation"), 1);
    if (format == OutputFormatMode::tiff)
        return; // TIFF carries the orientation in its own header, checked above
    const QByteArray exif = blob(output, "exif-data");
    QVERIFY(!exif.isEmpty());
    // libvips shows EXIF values as the number, a space and a description. The space in "1 " keeps
    // values such as 10 from matching.
    QVERIFY2(field(output, "exif-ifd0-Orientation").isEmpty()
            || field(output, "exif-ifd0-Orientation").startsWith("1 "),
        qPrintable(field(output, "exif-ifd0-Orientation")));
    // The size must be that of the written picture, 100 x 140, not the 120 x 80 of the source.
    QVERIFY2(field(output, "exif-ifd2-PixelXDimension").startsWith("100 "),
        qPrintable(field(output, "exif-ifd2-PixelXDimension")));
    QVERIFY2(field(output, "exif-ifd2-PixelYDimension").startsWith("140 "),
        qPrintable(field(output, "exif-ifd2-PixelYDimension")));
}

// Offsets count from the TIFF header: IFD0 starts at 8 with entries at 10 and 22, and the EXIF
// directory at 38 with entries at 40 and 52. Each entry is 12 bytes: tag, type, count and value.
void TestEncoding::exifPatchedInPlace()
{
    // Big-endian EXIF: IFD0 with Orientation 8 and the EXIF pointer; EXIF IFD with SHORT dimensions.
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x02", 2);
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x08\0\0", 12); // Orientation = 8
    // 8 bytes of header, 2 of count, two entries of 12 and 4 for the next offset make 38, which is
    // 0x26.
    tiff += QByteArray("\x87\x69\0\x04\0\0\0\x01\0\0\0\x26", 12); // EXIF IFD at 38
    tiff += QByteArray(4, '\0');
    tiff += QByteArray("\0\x02", 2);
    tiff += QByteArray("\xa0\x02\0\x03\0\0\0\x01\x0f\xa0\0\0", 12); // PixelXDimension = 4000
    tiff += QByteArray("\xa0\x03\0\x03\0\0\0\x01\x0b\xb8\0\0", 12); // PixelYDimension = 3000
    tiff += QByteArray(4, '\0');
    // The six-byte prefix lies outside the TIFF data and its offsets, hence the 6 + in the checks
    // below.
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;

    const QByteArray patched = uprightExif(exif, 70000, 500);

    // Patching must not move anything: the directories refer to each other by offset, and an
    // inserted byte would break them.
    QCOMPARE(patched.size(), exif.size());
    QCOMPARE(patched.mid(6 + 10, 12), QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x01\0\0", 12));
    // 70000 does not fit a SHORT: the entry becomes a LONG in its own four bytes.
    QCOMPARE(patched.mid(6 + 40, 12), QByteArray("\xa0\x02\0\x04\0\0\0\x01\0\x01\x11\x70", 12));
    // 500 is 0x01F4 and fits a SHORT, so this entry keeps its type, unlike the width before it.
    QCOMPARE(patched.mid(6 + 52, 12), QByteArray("\xa0\x03\0\x03\0\0\0\x01\x01\xf4\0\0", 12));
    // A block that does not parse is left alone.
    QCOMPARE(uprightExif("garbage", 1, 1), QByteArray("garbage"));
    // The cut keeps the prefix, the header, the count and the first 4 bytes of an entry. The block
    // must come back whole instead of half patched.
    QCOMPARE(uprightExif(exif.left(20), 1, 1), exif.left(20));
}

// Rows are patched for 120 x 90: the X dimension takes the width, the Y dimension the height, and
// orientation becomes 1. Text around the values must stay as it was, byte for byte.
void TestEncoding::xmpOrientationAndSize_data()
{
    QTest::addColumn<QString>("xmp");
    QTest::addColumn<QString>("expected");
    QTest::newRow("attribute") << R"(<rdf:Description tiff:Orientation="6" exif:PixelXDimension="4000"/>)"
                               << R"(<rdf:Description tiff:Orientation="1" exif:PixelXDimension="120"/>)";
    // Quotes and spacing are kept as written; just the digit changes.
    QTest::newRow("single quotes, spaces") << R"(<d tiff:Orientation = '8'/>)"
                                           << R"(<d tiff:Orientation = '1'/>)";
    // XMP may store a property as an element instead of an attribute, and both forms have to be
    // found.
    QTest::newRow("element")
        << "<tiff:Orientation>6</tiff:Orientation><exif:PixelYDimension>3000</exif:PixelYDimension>"
        << "<tiff:Orientation>1</tiff:Orientation><exif:PixelYDimension>90</exif:PixelYDimension>";
    // The prefix is the document's own choice, so the property is matched by its local name.
    QTest::newRow("other prefix") << R"(<d t:Orientation="3"/>)"
                                  << R"(<d t:Orientation="1"/>)";
    // The word inside another property's value is not the property, and its 6 must survive.
    QTest::newRow("unrelated text stays") << R"(<d dc:title="Orientation 6"/>)"
                                          << R"(<d dc:title="Orientation 6"/>)";
}

void TestEncoding::xmpOrientationAndSize()
{
    QFETCH(QString, xmp);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromUtf8(uprightXmp(xmp.toUtf8(), 120, 90)), expected);
}

void TestEncoding::depthPerFormat_data()
{
    QTest::addColumn<OutputFormatMode>("format");
    // VipsBandFormat is not registered as a meta-type here, so the column holds it as an int.
    QTest::addColumn<int>("expectedFormat");
    QTest::newRow("png keeps 16 bits") << OutputFormatMode::png << int(VIPS_FORMAT_USHORT);
    QTest::newRow("tiff keeps 16 bits") << OutputFormatMode::tiff << int(VIPS_FORMAT_USHORT);
    QTest::newRow("jpeg is 8 bits") << OutputFormatMode::jpeg << int(VIPS_FORMAT_UCHAR);
    QTest::newRow("heic is 8 bits") << OutputFormatMode::heic << int(VIPS_FORMAT_UCHAR);
}

// 30000 / 257 is 116.7 and rounds to 117, which widened again is 30069. A file that went through 8
// bits would therefore miss 30000 by 69, far more than the tolerance of 1.
void TestEncoding::depthPerFormat()
{
    QFETCH(OutputFormatMode, format);
    QFETCH(int, expectedFormat);
    // Mid grey just off an 8-bit step, so a lost depth shows.
    const vips::VImage grey
        = (vips::VImage::black(48, 32, vips::VImage::option()->set("bands", 3)) + 30000)
              .cast(VIPS_FORMAT_USHORT)
              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
    const EngineImage image {grey, WorkingColorSpace::srgbProfile()};
    BorderConfiguration configuration;
    configuration.outputFormatMode = format;
    const WrittenOutput written = writeOutput(image, readableSource(path("deep.png")), {}, configuration);
    const vips::VImage output = opened(written.url.toLocalFile());
    QCOMPARE(int(output.format()), expectedFormat);
    // 257 is 65535 / 255, the step between 8-bit and 16-bit values.
    const double expectedValue = expectedFormat == VIPS_FORMAT_USHORT ? 30000 : std::round(30000 / 257.0);
    // The average of one band is compared, with one level of slack for the lossy formats.
    QVERIFY2(std::abs(output.extract_band(1).avg() - expectedValue) <= 1.0,
        qPrintable(QString::number(output.avg())));
}

void TestEncoding::bmpAndGifKeepTheirFormat_data()
{
    QTest::addColumn<QString>("sourceName");
    // Just the start of the loader's name, so variants of the same loader match as well.
    QTest::addColumn<QString>("loader");
    QTest::newRow("bmp") << "icon.bmp"
                         << "magickload";
    QTest::newRow("gif") << "anim.gif"
                         << "gifload";
}

void TestEncoding::bmpAndGifKeepTheirFormat()
{
    QFETCH(QString, sourceName);
    QFETCH(QString, loader);
    BorderConfiguration configuration;
    configuration.outputFormatMode = OutputFormatMode::original;
    const EngineImage image {ImageFixtures::photo(50, 20), WorkingColorSpace::srgbProfile()};
    const WrittenOutput written = writeOutput(image, readableSource(path(sourceName)), {}, configuration);
    // The original mode must not turn these into PNG, neither in the name nor, as the loader shows
    // below, in the content.
    QCOMPARE(QFileInfo(written.url.fileName()).suffix(), QFileInfo(sourceName).suffix());
    const vips::VImage output = opened(written.url.toLocalFile());
    QVERIFY2(field(output, "vips-loader").startsWith(loader), qPrintable(field(output, "vips-loader")));
    QCOMPARE(output.width(), 50);
    QCOMPARE(output.height(), 20);
}

// Calls the BMP writer directly, without the choice of encoder in front of it. At three bytes a
// pixel a row has 111 bytes and is padded to 112; a missed pad byte would shift each following
// row.
void TestEncoding::bmpFallbackWriter()
{
    const vips::VImage picture = ImageFixtures::photo(37, 130); // odd width: rows are padded
    writeBmpFile(picture, path("fallback.bmp"));
    const vips::VImage output = opened(path("fallback.bmp"));
    QCOMPARE(output.width(), 37);
    QCOMPARE(output.height(), 130);
    // The first row, the last column, the last row and a point inside: together they show rows in
    // the wrong order, shifted rows and swapped colour channels.
    for (const QPoint point : {QPoint(0, 0), QPoint(36, 0), QPoint(5, 129), QPoint(20, 70)}) {
        const std::vector<double> expected = picture.getpoint(point.x(), point.y());
        const std::vector<double> actual = output.getpoint(point.x(), point.y());
        for (int band = 0; band < 3; ++band)
            QCOMPARE(actual[band], expected[band]);
    }
}

// The limit is raised to at least 200, then divided by a zoom of at most 4. With no limit, the
// canvas's own long edge is divided instead. The picture never grows, and the short edge follows
// in proportion.
void TestEncoding::outputSizeLimit_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<int>("maxLongEdge");
    QTest::addColumn<double>("zoom"); // 0: no transform
    QTest::addColumn<bool>("preserve");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("limit floors at 200") << QSize(4000, 3000) << 150 << 0.0 << true << QSize(200, 150);
    QTest::newRow("limit above the size keeps it")
        << QSize(4000, 3000) << 5000 << 0.0 << true << QSize(4000, 3000);
    QTest::newRow("no limit keeps it") << QSize(4000, 3000) << 0 << 0.0 << true << QSize(4000, 3000);
    QTest::newRow("zoom 2 halves the canvas") << QSize(4000, 3000) << 0 << 2.0 << true << QSize(2000, 1500);
    QTest::newRow("zoom 2 without preserving") << QSize(4000, 3000) << 0 << 2.0 << false << QSize(4000, 3000);
    // 3000 / 2 gives a long edge of 1500, and 3000 x 1500 / 4000 gives 1125.
    QTest::newRow("zoom divides the limit") << QSize(4000, 3000) << 3000 << 2.0 << true << QSize(1500, 1125);
    QTest::newRow("zoom beyond 4 counts as 4") << QSize(4000, 3000) << 0 << 6.0 << true << QSize(1000, 750);
    // The zoom has to exceed 1 by more than a rounding error, or a picture at rest would be
    // resampled for nothing.
    QTest::newRow("zoom just above 1 does nothing")
        << QSize(4000, 3000) << 0 << 1.00005 << true << QSize(4000, 3000);
    // 333 x 500 / 1001 is 166.3, rounded to 166.
    QTest::newRow("portrait, rounded sizes") << QSize(333, 1001) << 500 << 0.0 << true << QSize(166, 500);
    // 2 x 300 / 3000 is 0.2, which would round to an impossible height of 0.
    QTest::newRow("thin strip keeps one pixel") << QSize(3000, 2) << 300 << 0.0 << true << QSize(300, 1);
}

void TestEncoding::outputSizeLimit()
{
    QFETCH(QSize, canvas);
    QFETCH(int, maxLongEdge);
    QFETCH(double, zoom);
    QFETCH(bool, preserve);
    QFETCH(QSize, expected);
    BorderConfiguration configuration;
    configuration.outputMaxLongEdge = maxLongEdge;
    configuration.preserveSharpnessOnCrop = preserve;
    // A zoom of 0 leaves the transform unset, which is a different case from a transform with a
    // zoom of 1.
    if (zoom > 0)
        configuration.contentTransform = ImageContentTransform {zoom, 0, 0};
    const vips::VImage pixels
        = vips::VImage::black(canvas.width(), canvas.height(), vips::VImage::option()->set("bands", 3))
              .cast(VIPS_FORMAT_UCHAR)
              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    const EngineImage out
        = downscaleAndSharpenIfNeeded({pixels, WorkingColorSpace::srgbProfile()}, configuration, {});
    QCOMPARE(QSize(out.width(), out.height()), expected);
    // Resampling must hand back the sample format it was given.
    QCOMPARE(out.pixels.format(), VIPS_FORMAT_UCHAR);
}

void TestEncoding::sharpeningOnlyAfterADownscale()
{
    // A hard vertical edge: sharpening overshoots beside it, plain resampling hardly does.
    const vips::VImage x = vips::VImage::xyz(800, 400).extract_band(0);
    const vips::VImage edge
        = vips::VImage::bandjoin({(x > 400).ifthenelse(200, 60), x * 0 + 128, x * 0 + 128});
    const EngineImage image {
        edge.cast(VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)),
        WorkingColorSpace::srgbProfile()};
    BorderConfiguration configuration;
    configuration.outputMaxLongEdge = 400;
    // How far the brightest pixel of the first band rises above 200, the bright side of the edge.
    const auto overshoot = [&](bool sharpen) {
        configuration.sharpenAfterDownscale = sharpen;
        const EngineImage out = downscaleAndSharpenIfNeeded(image, configuration, {});
        // QCOMPARE leaves its function with a bare return, which a lambda returning a number
        // cannot contain, so it gets a lambda of its own. A mismatch is recorded as a failure, but
        // the measurement still goes on.
        [&] { QCOMPARE(QSize(out.width(), out.height()), QSize(400, 200)); }();
        return out.pixels.extract_band(0).max() - 200;
    };
    const double plain = overshoot(false);
    const double sharp = overshoot(true);
    QVERIFY2(
        sharp > plain + 5, qPrintable(QString("overshoot %1 plain, %2 sharpened").arg(plain).arg(sharp)));

    // Without a downscale nothing happens, sharpening included.
    configuration.outputMaxLongEdge = 0;
    configuration.sharpenAfterDownscale = true;
    const EngineImage same = downscaleAndSharpenIfNeeded(image, configuration, {});
    // The same underlying image must come back, which also rules out a sharpened copy.
    QCOMPARE(same.pixels.get_image(), image.pixels.get_image());
}

void TestEncoding::transparentEdgesDoNotDarkenWhenScaled()
{
    // White where opaque, black where transparent: resampling unpremultiplied values would pull
    // the black into the opaque edge.
    const vips::VImage x = vips::VImage::xyz(1000, 500).extract_band(0);
    // A comparison in libvips gives 255 or 0, and 65535 / 255 = 257 stretches that to full 16-bit
    // alpha. The edge after x = 502 is no multiple of 4, so at a scale of one quarter an output
    // pixel mixes both sides.
    const vips::VImage alpha = (x > 502) * (65535.0 / 255.0);
    const vips::VImage colour = alpha;
    const vips::VImage rgba
        = vips::VImage::bandjoin({colour, colour, colour, alpha})
              .cast(VIPS_FORMAT_USHORT)
              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
    BorderConfiguration configuration;
    configuration.outputMaxLongEdge = 250;
    const EngineImage out
        = downscaleAndSharpenIfNeeded({rgba, WorkingColorSpace::srgbProfile()}, configuration, {});
    QCOMPARE(out.pixels.bands(), 4);
    QCOMPARE(out.pixels.format(), VIPS_FORMAT_USHORT);
    // Every pixel with any coverage is still white.
    const vips::VImage covered = (out.pixels.extract_band(3) > 2000);
    // Pixels with hardly any coverage are replaced by white, so they cannot set the minimum;
    // dividing by a tiny alpha leaves too few digits to judge them. Scaled without premultiplying,
    // the mixed edge pixels would fall far below 65000.
    const double darkest = covered.ifthenelse(out.pixels.extract_band(0), 65535).min();
    QVERIFY2(darkest > 65000, qPrintable(QString::number(darkest)));
}

void TestEncoding::quickLookAndExportFiles()
{
    const EngineImage deep {ImageFixtures::photo(64, 40, true), WorkingColorSpace::srgbProfile()};
    BorderConfiguration configuration;
    configuration.outputFormatMode = OutputFormatMode::heic; // no say over these two
    const SourceInfo source = readableSource(path("source.png"));

    const QUrl look = QUrl::fromLocalFile(path("look-copy.jpg"));
    writeImageFile(deep, look, source, configuration, true);
    writeImageFile(deep, look, source, configuration, true); // a refreshed copy replaces the old one
    // The file is a JPEG although the configuration asks for HEIC: here the destination's
    // extension decides.
    QCOMPARE(field(opened(look.toLocalFile()), "vips-loader"), "jpegload");

    const QUrl shared = QUrl::fromLocalFile(path("shared.tiff"));
    // An export, not a Quick Look copy: the extension alone makes it a TIFF, and 16 bits are kept.
    writeImageFile(deep, shared, source, configuration, false);
    const vips::VImage exported = opened(shared.toLocalFile());
    QCOMPARE(field(exported, "vips-loader"), "tiffload");
    QCOMPARE(exported.format(), VIPS_FORMAT_USHORT);
    // No working file named .qvl-* may stay behind. Such names are hidden, so entryList would skip
    // them without QDir::Hidden. The folder is shared, so leftovers of earlier tests would show
    // here as well.
    QCOMPARE(QDir(m_folder.path()).entryList({".qvl-*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestEncoding::exportIntoMissingFolderFails()
{
    const EngineImage image {ImageFixtures::photo(20, 20), WorkingColorSpace::srgbProfile()};
    try {
        writeImageFile(image, QUrl::fromLocalFile(path("no/such/folder/out.png")),
            readableSource(path("s.png")), {}, false);
        // Reached only when nothing was thrown; without it a write that wrongly succeeds would
        // pass unnoticed.
        QFAIL("the write succeeded");
    } catch (const ProcessorError& error) {
        QCOMPARE(error.kind(), ProcessorError::Kind::encodeFailed);
        // The error names the file alone, without the folders before it.
        QCOMPARE(error.text(), "out.png");
        // The user learns why, in the system's words.
        QCOMPARE(error.reason(), qt_error_string(ENOENT));
        // The reason must also reach the message shown to the user, not just the error object.
        QVERIFY(error.localizedDescription().contains(qt_error_string(ENOENT)));
    }
}

void TestEncoding::outputNameTooLongSaysSo()
{
    // A name the file system takes, whose output name ("...-border-...") it no longer does.
    const QString name = QString(250, QLatin1Char('n')) + QStringLiteral(".png");
    ImageFixtures::photo(20, 20).pngsave(QFile::encodeName(path(name)).constData());
    BorderConfiguration configuration;
    configuration.appendBorderInfoToFilename = true;
    try {
        // Runs the whole processor, from loading to writing, so the failure has to keep its reason
        // through all the layers above the write.
        BorderProcessor().processDetailed({QUrl::fromLocalFile(path(name))}, configuration);
        QFAIL("the write succeeded");
    } catch (const ProcessorError& error) {
        QCOMPARE(error.kind(), ProcessorError::Kind::encodeFailed);
        // The system's own reason must survive, not a general message about encoding.
        QCOMPARE(error.reason(), qt_error_string(ENAMETOOLONG));
        QCOMPARE(error.localizedDescription(),
            L10n::tf(L10nKey::errEncodeFailedReasonFmt, error.text(), qt_error_string(ENAMETOOLONG)));
    }
    // Nothing half-written is left behind.
    QCOMPARE(
        QDir(path(".")).entryList({QStringLiteral(".qvl-*")}, QDir::Files | QDir::Hidden), QStringList());
}

// QImage and QColorSpace work without a GUI application, so the plain core application is enough.
QTEST_GUILESS_MAIN(TestEncoding)
#include "TestEncoding.moc"
