/*
 * Checks ColorExtractor::extract, which reduces a picture to seven colours or to nothing, first on
 * images in memory and then on files. Most images are 64 x 64, the size of the extractor's own
 * bitmap, so a drawn pixel stays one sample and the expected colours can be counted by hand. A
 * function ending in _data supplies the rows for the test of the same name. The file tests write
 * into one temporary folder that lasts for the whole run, so their file names must differ from
 * each other.
 */
#include "ColorExtractor.h"
#include "VipsRuntime.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <vips/vips8>

using Result = ColorExtractor::Result;

namespace {

// Paired by index with the list from Result::all, so the order must match it. A wrong order would
// not change which checks pass, but failures would name the wrong field.
const QStringList fieldNames {"dominant", "vibrant", "light", "dark", "edge", "average", "intense"};

// A new QImage holds undefined pixels until it is filled. The default format stores colour and
// alpha separately, so a translucent colour goes in without being darkened first.
QImage filled(QSize size, const QColor& color, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

// Differences in 8-bit steps: the colours go through 8-bit pixels, so that is their precision.
bool near(const QColor& actual, const QColor& expected, double steps)
{
    // One step is 1/255, and the small addend absorbs floating-point error. Alpha gets no
    // tolerance: an extracted colour has to be fully opaque, even when the picture was
    // translucent.
    const double tolerance = steps / 255.0 + 1e-6;
    return std::abs(actual.redF() - expected.redF()) <= tolerance
        && std::abs(actual.greenF() - expected.greenF()) <= tolerance
        && std::abs(actual.blueF() - expected.blueF()) <= tolerance && actual.alphaF() == 1.0;
}

// The actual colour is printed with two decimals on the 0 to 255 scale, because tolerances go down
// to half a step and whole numbers could make a failing pair look equal.
QByteArray describe(const QString& field, const QColor& actual, const QColor& expected)
{
    return QStringLiteral("%1 is (%2, %3, %4, alpha %5), expected (%6, %7, %8)")
        .arg(field)
        .arg(actual.redF() * 255, 0, 'f', 2)
        .arg(actual.greenF() * 255, 0, 'f', 2)
        .arg(actual.blueF() * 255, 0, 'f', 2)
        .arg(actual.alphaF())
        .arg(expected.red())
        .arg(expected.green())
        .arg(expected.blue())
        .toUtf8();
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in and reports
// that line; inside a helper it would end just the helper. The colours are evaluated twice, so
// don't pass expressions with side effects.
#define COMPARE_COLOR(field, actual, expected, steps)                                                        \
    QVERIFY2(near(actual, expected, steps), describe(field, actual, expected).constData())

// A 64 x 64 canvas, drawn onto the extractor's bitmap without scaling.
QImage canvas(const QColor& background)
{
    return filled(QSize(64, 64), background);
}

// vips chooses the file format from the path's suffix. This route serves the pictures that QImage
// is not used for here: grey with alpha, another profile, and CMYK.
void writeWithVips(const vips::VImage& image, const QString& path)
{
    image.write_to_file(QFile::encodeName(path).constData());
}

} // namespace

class TestColorExtractor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void needsAnOpaqueEnoughPixel_data();
    void needsAnOpaqueEnoughPixel();
    void oneColourGivesItForEveryField_data();
    void oneColourGivesItForEveryField();
    void greyImagesFallBackToTheFirstSample_data();
    void greyImagesFallBackToTheFirstSample();
    void picksBySaturationAndValue();
    void dominantIsTheFullestBucket_data();
    void dominantIsTheFullestBucket();
    void edgeComesFromTheOuterRing_data();
    void edgeComesFromTheOuterRing();
    void fileGivesItsColours_data();
    void fileGivesItsColours();
    void unusableFileGivesNone_data();
    void unusableFileGivesNone();

private:
    // Created with the test object and deleted with it, so files written by a data function still
    // exist when its rows run.
    QTemporaryDir m_folder;
};

void TestColorExtractor::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(VipsRuntime::ensureStarted());
}

// The limit is an alpha of 0.1, which falls between two 8-bit values: 25 / 255 = 0.098 is refused
// and 26 / 255 = 0.102 is accepted.
void TestColorExtractor::needsAnOpaqueEnoughPixel_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("hasColours");

    QTest::newRow("no image") << QImage() << false;
    QTest::newRow("fully transparent") << canvas(Qt::transparent) << false;
    QTest::newRow("alpha 0.1 or less everywhere") << canvas(QColor(200, 30, 30, 25)) << false;
    QTest::newRow("alpha just above 0.1") << canvas(QColor(200, 30, 30, 26)) << true;
    // One usable pixel among 4096 must be enough, so the limit applies to single pixels and not to
    // the average alpha.
    QImage onePixel = canvas(Qt::transparent);
    onePixel.setPixelColor(30, 30, Qt::blue);
    QTest::newRow("one opaque pixel") << onePixel << true;
}

void TestColorExtractor::needsAnOpaqueEnoughPixel()
{
    QFETCH(QImage, image);
    QFETCH(bool, hasColours);
    QCOMPARE(ColorExtractor::extract(image).has_value(), hasColours);
}

void TestColorExtractor::oneColourGivesItForEveryField_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QColor>("expected");

    QTest::newRow("opaque orange") << canvas(QColor(230, 120, 30)) << QColor(230, 120, 30);
    // Scaling a picture of one colour cannot mix in another, so sizes other than 64 x 64 can be
    // tested here with an exact expectation. This one has to grow and the next one has to shrink.
    QTest::newRow("stretched from a strip")
        << filled(QSize(10, 3), QColor(20, 90, 160)) << QColor(20, 90, 160);
    QTest::newRow("larger than the bitmap")
        << filled(QSize(500, 120), QColor(5, 250, 128)) << QColor(5, 250, 128);
    QTest::newRow("grey") << filled(QSize(64, 64), QColor(77, 77, 77), QImage::Format_Grayscale8)
                          << QColor(77, 77, 77);
    // Un-premultiplying gives back the colour, not the colour darkened by its alpha.
    QTest::newRow("translucent red") << canvas(QColor(255, 0, 0, 51)) << QColor(255, 0, 0);
    // Premultiplied in 8 bits, 200 at alpha 128 is stored as 100 and comes back as 100 * 255 / 128
    // = 199.2. That loss is why the test allows a whole step.
    QTest::newRow("half transparent") << canvas(QColor(200, 100, 50, 128)) << QColor(200, 100, 50);
    // Components above alpha are not valid premultiplied pixels; they must not pass white.
    QImage overbright(64, 64, QImage::Format_RGBA8888_Premultiplied);
    overbright.fill(Qt::transparent);
    for (int y = 0; y < 64; ++y) {
        // The bytes are written directly, in the order red, green, blue, alpha, because
        // setPixelColor would premultiply and could not produce such a pixel.
        uchar* row = overbright.scanLine(y);
        for (int x = 0; x < 64; ++x) {
            // With alpha 40, red would come back as 200 / 40 = 5 and must be limited to 1, while
            // green gives 10 / 40 = 0.25.
            row[4 * x] = 200;
            row[4 * x + 1] = 10;
            row[4 * x + 2] = 0;
            row[4 * x + 3] = 40;
        }
    }
    QTest::newRow("components above alpha clamp to one")
        << overbright << QColor::fromRgbF(1.0f, 10 / 40.0f, 0.0f);
}

void TestColorExtractor::oneColourGivesItForEveryField()
{
    QFETCH(QImage, image);
    QFETCH(QColor, expected);
    const std::optional<Result> result = ColorExtractor::extract(image);
    QVERIFY(result);
    const QList<QColor> colours = result->all();
    // Checked before the loop, which uses the same index in fieldNames and would otherwise run
    // past its seven entries.
    QCOMPARE(colours.size(), 7);
    for (int i = 0; i < colours.size(); ++i)
        COMPARE_COLOR(fieldNames[i], colours[i], expected, 1.0);
}

void TestColorExtractor::greyImagesFallBackToTheFirstSample_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QColor>("vibrant");
    QTest::addColumn<QColor>("dark");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("intense");

    // The first sample is too dark to be vibrant; the second is the first in the vibrant range.
    QImage greys = canvas(QColor(77, 77, 77));
    greys.setPixelColor(0, 0, QColor(25, 25, 25));
    // 128 / 255 = 0.50 is the first sample inside the vibrant range, since the 25 before it is
    // just 0.098. With no saturation to tell the greys apart, the earliest one in range wins over
    // the 77 that fills the rest.
    greys.setPixelColor(1, 0, QColor(128, 128, 128));
    greys.setPixelColor(20, 20, QColor(230, 230, 230));
    QTest::newRow("greys") << greys << QColor(128, 128, 128) << QColor(25, 25, 25) << QColor(230, 230, 230)
                           << QColor(25, 25, 25);

    // Nothing lies strictly between 0.2 and 0.95: everything falls back to the first sample but light.
    QImage blackAndWhite = canvas(Qt::white);
    // Starts at column 0, so the first sample is black although nearly the whole canvas is white.
    // Falling back to the most common colour would give white and fail.
    for (int x = 0; x < 64; x += 2)
        blackAndWhite.setPixelColor(x, 0, Qt::black);
    // 51 / 255 is exactly 0.2, the lower bound itself, which does not count as inside the range.
    blackAndWhite.setPixelColor(5, 5, QColor(51, 51, 51));
    QTest::newRow("only black, white and 0.2")
        << blackAndWhite << QColor(Qt::black) << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::black);

    // Saturation divides by the largest component, which is 0 for black, so this row also makes
    // sure that the division does not spoil a result.
    QTest::newRow("all black") << canvas(Qt::black) << QColor(Qt::black) << QColor(Qt::black)
                               << QColor(Qt::black) << QColor(Qt::black);
}

void TestColorExtractor::greyImagesFallBackToTheFirstSample()
{
    QFETCH(QImage, image);
    QFETCH(QColor, vibrant);
    QFETCH(QColor, dark);
    QFETCH(QColor, light);
    QFETCH(QColor, intense);
    const std::optional<Result> result = ColorExtractor::extract(image);
    QVERIFY(result);
    COMPARE_COLOR("vibrant", result->vibrant, vibrant, 0.5);
    COMPARE_COLOR("dark", result->dark, dark, 0.5);
    COMPARE_COLOR("light", result->light, light, 0.5);
    COMPARE_COLOR("intense", result->intense, intense, 0.5);
}

// Saturation is the spread of the components divided by the largest: (230 - 26) / 230 = 0.887 for
// the first vivid red, 0.727 for the paler red and 1 for pure red. Pure red has value 1, above the
// vibrant limit of 0.95, so it can win intense but not vibrant. Pixels are read row by row, so the
// column decides which of two equals comes first.
void TestColorExtractor::picksBySaturationAndValue()
{
    QImage image = canvas(QColor(128, 128, 128));
    image.setPixelColor(0, 0, Qt::white);
    image.setPixelColor(1, 0, Qt::black);
    image.setPixelColor(10, 10, QColor(230, 26, 26)); // vivid, in the vibrant range
    image.setPixelColor(11, 10, QColor(255, 0, 0)); // more saturated, but too bright to be vibrant
    image.setPixelColor(12, 10, QColor(51, 26, 13)); // a dark brown
    image.setPixelColor(13, 10, QColor(0, 0, 5)); // darker still, and coloured
    image.setPixelColor(14, 10, QColor(220, 60, 60)); // less saturated than the first vivid red
    // The spread and the largest component match the vivid red's, so this is a true tie, and the
    // earlier pixel has to keep its place.
    image.setPixelColor(15, 10, QColor(26, 230, 26)); // exactly as saturated, but later

    const std::optional<Result> result = ColorExtractor::extract(image);
    QVERIFY(result);
    COMPARE_COLOR("vibrant", result->vibrant, QColor(230, 26, 26), 0.5);
    // The near-black blue (0, 0, 5) also has saturation 1 but comes two pixels later, so this too
    // is decided by order.
    COMPARE_COLOR("intense", result->intense, QColor(255, 0, 0), 0.5);
    // The black pixel at (1, 0) is darker still but has no saturation, so the darkest coloured
    // sample is expected to win over it.
    COMPARE_COLOR("dark", result->dark, QColor(0, 0, 5), 0.5);
    // White comes first and pure red later, at the same value: the first stays.
    COMPARE_COLOR("light", result->light, QColor(Qt::white), 0.5);
}

void TestColorExtractor::dominantIsTheFullestBucket_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QColor>("dominant");

    // Two reds in one bucket fill 40 rows; their mean is the colour, not either of them.
    QImage reds = canvas(QColor(0, 0, 255));
    // 40 rows of reds are 2560 pixels against 1536 of blue. Each row holds 32 pixels of either
    // red, so the mean is exactly halfway: 205, 15, 15.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 64; ++x)
            reds.setPixelColor(x, y, x % 2 ? QColor(210, 20, 20) : QColor(200, 10, 10));
    }
    QTest::newRow("mean of the fullest bucket") << reds << QColor(205, 15, 15);

    // Red comes first in reading order, blue has the lower key: the choice must not depend on order.
    QImage halves = canvas(QColor(0, 0, 255));
    // 32 rows of each colour, 2048 pixels on both sides, make an exact tie.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x)
            halves.setPixelColor(x, y, QColor(255, 0, 0));
    }
    QTest::newRow("equally full: the lowest key") << halves << QColor(0, 0, 255);
    // Flipped top to bottom, so blue is now read first. The same answer in both rows shows that
    // neither the first nor the last bucket met is favoured.
    QTest::newRow("equally full, mirrored") << halves.mirrored(false, true) << QColor(0, 0, 255);
}

void TestColorExtractor::dominantIsTheFullestBucket()
{
    QFETCH(QImage, image);
    QFETCH(QColor, dominant);
    const std::optional<Result> result = ColorExtractor::extract(image);
    QVERIFY(result);
    COMPARE_COLOR("dominant", result->dominant, dominant, 0.5);
}

void TestColorExtractor::edgeComesFromTheOuterRing_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QColor>("edge");
    QTest::addColumn<QColor>("average");

    QImage ring = canvas(QColor(255, 0, 0));
    {
        // The inner block ends the painter's life, so drawing is finished before the image is
        // copied into the table.
        QPainter painter(&ring);
        // Leaves a border one pixel wide: 64 * 64 - 62 * 62 = 252. If the edge were sampled any
        // deeper, blue would mix into it and the row would fail.
        painter.fillRect(1, 1, 62, 62, QColor(0, 0, 255));
    }
    // 252 ring pixels of red and 3844 of blue.
    QTest::newRow("opaque ring") << ring << QColor(255, 0, 0)
                                 << QColor::fromRgbF(252 / 4096.0f, 0.0f, 3844 / 4096.0f);

    QImage margin = canvas(Qt::transparent);
    {
        QPainter painter(&margin);
        // The two blocks cover columns 1 to 31 and 32 to 62, 1922 pixels each, so the average is
        // half red and half blue. Counting the transparent border as black would pull it down to
        // 0.47.
        painter.fillRect(1, 1, 31, 62, QColor(255, 0, 0));
        painter.fillRect(32, 1, 31, 62, QColor(0, 0, 255));
    }
    QTest::newRow("transparent margin: the average stands in")
        << margin << QColor::fromRgbF(0.5f, 0.0f, 0.5f) << QColor::fromRgbF(0.5f, 0.0f, 0.5f);
}

void TestColorExtractor::edgeComesFromTheOuterRing()
{
    QFETCH(QImage, image);
    QFETCH(QColor, edge);
    QFETCH(QColor, average);
    const std::optional<Result> result = ColorExtractor::extract(image);
    QVERIFY(result);
    COMPARE_COLOR("edge", result->edge, edge, 0.5);
    COMPARE_COLOR("average", result->average, average, 0.5);
}

// Writes one file for each format as its row is built. A QVERIFY that fails here leaves the
// function at once. The tolerance is a column because the formats lose different amounts on the
// way.
void TestColorExtractor::fileGivesItsColours_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<double>("tolerance");

    const QColor orange(230, 120, 30);
    const QString rgb = m_folder.filePath("rgb.png");
    // Format_RGB32 has no alpha, so this file takes the path without transparency, unlike the half
    // transparent one below.
    QVERIFY(filled(QSize(40, 30), orange, QImage::Format_RGB32).save(rgb));
    QTest::newRow("8-bit PNG") << rgb << orange << 1.0;

    const QString large = m_folder.filePath("large.png");
    QVERIFY(filled(QSize(900, 300), orange, QImage::Format_RGB32).save(large));
    QTest::newRow("larger than the thumbnail") << large << orange << 1.0;

    // Transparent pixels must stay transparent through loading, or the left half would count as black.
    // 64 x 64, so no scaling blends the two halves at their border.
    QImage halfImage = filled(QSize(64, 64), Qt::transparent);
    {
        QPainter painter(&halfImage);
        painter.fillRect(32, 0, 32, 64, QColor(40, 200, 90));
    }
    const QString half = m_folder.filePath("half.png");
    QVERIFY(halfImage.save(half));
    QTest::newRow("PNG, left half transparent") << half << QColor(40, 200, 90) << 1.0;

    const QString deep = m_folder.filePath("deep.png");
    // These components are exact at both depths, 0.2 being 13107 of 65535 and 51 of 255, so
    // reducing the file to 8 bits costs nothing.
    QVERIFY(filled(QSize(16, 16), QColor::fromRgbF(0.2f, 0.4f, 0.6f), QImage::Format_RGBA64).save(deep));
    QTest::newRow("16-bit PNG") << deep << QColor::fromRgbF(0.2f, 0.4f, 0.6f) << 1.0;

    const QString grey = m_folder.filePath("grey.png");
    QVERIFY(filled(QSize(16, 16), QColor(90, 90, 90), QImage::Format_Grayscale8).save(grey));
    QTest::newRow("grey PNG") << grey << QColor(90, 90, 90) << 1.0;

    // 16-bit grey with alpha: depth, colour space and alpha all need converting.
    const vips::VImage greyAlpha
        = vips::VImage::black(16, 16, vips::VImage::option()->set("bands", 2))
              .cast(VIPS_FORMAT_USHORT)
              .new_from_image({40000, 65535})
              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
    // The constant image takes its size and sample type from the one it is made from, which is why
    // the cast to 16 bits comes first: 40000 does not fit into 8 bits. It corresponds to about
    // 155.6 on the 8-bit scale, so rounding either way stays within one step.
    const QString greyAlphaPath = m_folder.filePath("grey-alpha16.png");
    writeWithVips(greyAlpha, greyAlphaPath);
    QTest::newRow("16-bit grey PNG with alpha")
        << greyAlphaPath << QColor::fromRgbF(40000 / 65535.0f, 40000 / 65535.0f, 40000 / 65535.0f) << 1.0;

    // Pixels in another profile must be converted, not read as if they were sRGB.
    const vips::VImage p3
        = vips::VImage::black(24, 24, vips::VImage::option()->set("bands", 3))
              .new_from_image({double(orange.red()), double(orange.green()), double(orange.blue())})
              .cast(VIPS_FORMAT_UCHAR)
              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
              .icc_transform("p3", vips::VImage::option()->set("input_profile", "srgb"));
    // The pixels now hold Display P3 numbers for the same orange, and the profile travels with the
    // file. Two 8-bit conversions, one here and one on loading, account for the tolerance of 2.
    const QString p3Path = m_folder.filePath("display-p3.png");
    writeWithVips(p3, p3Path);
    QTest::newRow("PNG in Display P3") << p3Path << orange << 2.0;

    const QString jpeg = m_folder.filePath("photo.jpg");
    // JPEG is lossy even at quality 95, hence the wider tolerance than for the PNG files.
    QVERIFY(filled(QSize(48, 32), orange, QImage::Format_RGB32).save(jpeg, "JPEG", 95));
    QTest::newRow("JPEG") << jpeg << orange << 3.0;

    // CMYK pixels read as if they were RGBA would give a wholly different colour.
    const QColor slate(120, 140, 160);
    // A muted colour is used because print colour spaces cannot hold many strong ones, and a
    // clipped colour would not come back. Conversion both ways plus JPEG loss explains the
    // tolerance of 8.
    const vips::VImage cmyk
        = vips::VImage::black(24, 24, vips::VImage::option()->set("bands", 3))
              .new_from_image({double(slate.red()), double(slate.green()), double(slate.blue())})
              .cast(VIPS_FORMAT_UCHAR)
              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
              .icc_transform("cmyk", vips::VImage::option()->set("input_profile", "srgb"));
    const QString cmykPath = m_folder.filePath("cmyk.jpg");
    writeWithVips(cmyk, cmykPath);
    QTest::newRow("CMYK JPEG") << cmykPath << slate << 8.0;
}

void TestColorExtractor::fileGivesItsColours()
{
    QFETCH(QString, path);
    QFETCH(QColor, expected);
    QFETCH(double, tolerance);
    const std::optional<Result> result = ColorExtractor::extract(QUrl::fromLocalFile(path));
    QVERIFY(result);
    // The pictures have one visible colour each, so the seven fields must agree on it. In the half
    // transparent file a single field that counted clear pixels would stand out.
    const QList<QColor> colours = result->all();
    for (int i = 0; i < colours.size(); ++i)
        COMPARE_COLOR(fieldNames[i], colours[i], expected, tolerance);
}

void TestColorExtractor::unusableFileGivesNone_data()
{
    QTest::addColumn<QUrl>("url");

    QTest::newRow("missing file") << QUrl::fromLocalFile(m_folder.filePath("missing.png"));
    // The folder exists, so a check for mere existence would let it through; it still cannot be
    // read as a picture.
    QTest::newRow("a folder") << QUrl::fromLocalFile(m_folder.path());
    QTest::newRow("not a file URL") << QUrl("https://example.org/photo.png");

    const QString text = m_folder.filePath("text.jpg");
    {
        // The block closes the file, which flushes the text to disk before anything tries to read
        // it.
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a photo at all\n");
    }
    QTest::newRow("text named .jpg") << QUrl::fromLocalFile(text);

    const QString whole = m_folder.filePath("whole.png");
    QVERIFY(filled(QSize(32, 32), Qt::red).save(whole));
    QFile wholeFile(whole);
    QVERIFY(wholeFile.open(QIODevice::ReadOnly));
    const QString truncated = m_folder.filePath("truncated.png");
    {
        QFile file(truncated);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 20 bytes hold the 8-byte PNG signature, the start of the header chunk and the width, but
        // not the height. The file is thus recognised as PNG and fails afterwards, unlike the text
        // file, which is never recognised at all.
        file.write(wholeFile.read(20));
    }
    QTest::newRow("truncated in its header") << QUrl::fromLocalFile(truncated);

    const QString transparent = m_folder.filePath("transparent.png");
    // A perfectly readable file: loading succeeds, and the answer is still none because no pixel
    // reaches the alpha limit.
    QVERIFY(filled(QSize(20, 20), Qt::transparent).save(transparent));
    QTest::newRow("transparent PNG") << QUrl::fromLocalFile(transparent);

    const vips::VImage clearGrey
        = vips::VImage::black(16, 16, vips::VImage::option()->set("bands", 2))
              .cast(VIPS_FORMAT_USHORT)
              .new_from_image({40000, 0})
              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
    // If converting grey to colour dropped the alpha band, this file would yield a solid grey of
    // 40000 / 65535 where none is expected.
    const QString clearGreyPath = m_folder.filePath("clear-grey16.png");
    writeWithVips(clearGrey, clearGreyPath);
    QTest::newRow("transparent 16-bit grey PNG") << QUrl::fromLocalFile(clearGreyPath);
}

void TestColorExtractor::unusableFileGivesNone()
{
    QFETCH(QUrl, url);
    // Failure is reported by an empty optional, so an exception escaping from extract would fail
    // the row as well.
    QVERIFY(!ColorExtractor::extract(url));
}

// Needs no display, as the images are drawn in memory by QPainter and contain no text.
QTEST_GUILESS_MAIN(TestColorExtractor)
#include "TestColorExtractor.moc"
