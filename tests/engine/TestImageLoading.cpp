/*
 * Checks how a picture file becomes engine pixels: which way up, in which colour space and at
 * which depth. Most tests write a fixture into one temporary folder, pass its URL to
 * loadImagePropertiesAndMetadata and hand the SourceInfo it returns to loadImage or loadThumbnail.
 * The loaded pixels and profile are then compared with what the file itself stores. The tests for
 * scaling and display need no file and fill in an EngineImage by hand.
 */
#include "BorderProcessor+Load.h"
#include "ImageFixtures.h"
#include "ProcessorError.h"
#include "WorkingColorSpace.h"

#include <QTemporaryDir>
#include <QTest>

using namespace BorderStages;

// Qt Test runs a slot whose name ends in _data first and then calls the slot it belongs to once
// for each row.
class TestImageLoading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void orientationSixComesOutUpright();
    void uprightJpegStaysAsDecoded();
    void embeddedRGBProfileIsTheWorkingSpace_data();
    void embeddedRGBProfileIsTheWorkingSpace();
    void greyAndCmykBecomeSRGB();
    void depthFollowsThePreserveRule_data();
    void depthFollowsThePreserveRule();
    void onlyTiffDepthCountsAsHighBitDepth();
    void notAnImageFailsNamingTheFile();
    void thumbnailIsUprightAndNeverEnlarged();
    void downscaleRoundsAndKeepsDepth();
    void displayImageIsSRGB();

private:
    // Shared by the whole run. Tests with data rows reuse a file name from row to row, so no row
    // may rely on a file from an earlier one.
    QTemporaryDir m_folder;
};

void TestImageLoading::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, so they need not check the folder
    // again.
    QVERIFY(m_folder.isValid());
}

void TestImageLoading::orientationSixComesOutUpright()
{
    const QString path = ImageFixtures::jpeg(m_folder.path(), "rotated.jpg", 120, 80, 6);
    const SourceInfo source = loadImagePropertiesAndMetadata(QUrl::fromLocalFile(path));
    QCOMPARE(source.orientation, 6);
    // SourceInfo describes the file as stored, before any turn: 120 wide here, while the loaded
    // image below is 80 by 120.
    QCOMPARE(source.width, 120);
    const EngineImage image = loadImage(source, false);
    QCOMPARE(image.width(), 80);
    QCOMPARE(image.height(), 120);
    // Orientation 6 turns the picture a quarter clockwise: the stored bottom-left corner (dark red,
    // bright green) becomes the top-left one.
    const std::vector<double> topLeft = image.pixels.getpoint(0, 0);
    // Row 79 is the last of the 80 stored rows. A quarter turn the other way would bring the
    // stored top-right corner to (0, 0) instead.
    const std::vector<double> storedBottomLeft = ImageFixtures::pixelAt(path, 0, 79);
    for (int band = 0; band < 3; ++band)
        QVERIFY(std::abs(topLeft[band] - storedBottomLeft[band]) < 6);
}

void TestImageLoading::uprightJpegStaysAsDecoded()
{
    const QString path = ImageFixtures::jpeg(m_folder.path(), "plain.jpg", 64, 48);
    const EngineImage image = loadImage(loadImagePropertiesAndMetadata(QUrl::fromLocalFile(path)), false);
    QCOMPARE(image.width(), 64);
    QCOMPARE(image.pixels.bands(), 3);
    QVERIFY(!image.isDeep());
    // The fixture was given no profile, so sRGB is the working space.
    QCOMPARE(image.workingProfile, WorkingColorSpace::srgbProfile());
    // Exact equality is right here, because neither a turn nor a colour conversion touches the
    // pixels.
    QCOMPARE(image.pixels.getpoint(10, 10), ImageFixtures::pixelAt(path, 10, 10));
}

void TestImageLoading::embeddedRGBProfileIsTheWorkingSpace_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::newRow("Display P3") << ImageFixtures::displayP3Profile();
    QTest::newRow("Adobe RGB") << ImageFixtures::adobeRGBProfile();
}

void TestImageLoading::embeddedRGBProfileIsTheWorkingSpace()
{
    QFETCH(QByteArray, profile);
    const QString path = ImageFixtures::jpeg(m_folder.path(), "wide.jpg", 64, 48, 1, profile);
    const SourceInfo source = loadImagePropertiesAndMetadata(QUrl::fromLocalFile(path));
    const EngineImage image = loadImage(source, false);
    // Without this check the next one would also pass if both profiles were empty.
    QVERIFY(!source.iccProfile.isEmpty());
    QCOMPARE(image.workingProfile, source.iccProfile);
    QVERIFY(image.workingProfile != WorkingColorSpace::srgbProfile());
    // The numbers stay those of the file: no conversion at load.
    QCOMPARE(image.pixels.getpoint(30, 20), ImageFixtures::pixelAt(path, 30, 20));
}

void TestImageLoading::greyAndCmykBecomeSRGB()
{
    const QString grey = ImageFixtures::greyPng(m_folder.path(), "grey.png", 40, 30);
    const EngineImage greyImage = loadImage(loadImagePropertiesAndMetadata(QUrl::fromLocalFile(grey)), true);
    QCOMPARE(greyImage.pixels.bands(), 3);
    QCOMPARE(greyImage.workingProfile, WorkingColorSpace::srgbProfile());
    const std::vector<double> value = greyImage.pixels.getpoint(5, 20);
    // Three equal bands are a neutral grey, and the last check pins its level to the one stored in
    // the file.
    QCOMPARE(value[0], value[1]);
    QCOMPARE(value[1], value[2]);
    QCOMPARE(value[0], ImageFixtures::pixelAt(grey, 5, 20)[0]);

    const QString cmyk = ImageFixtures::cmykJpeg(m_folder.path(), "cmyk.jpg", 40, 30);
    const EngineImage cmykImage = loadImage(loadImagePropertiesAndMetadata(QUrl::fromLocalFile(cmyk)), false);
    QCOMPARE(cmykImage.pixels.bands(), 3);
    QCOMPARE(cmykImage.workingProfile, WorkingColorSpace::srgbProfile());
    // The photo's red-to-the-right gradient survives the round trip through CMYK.
    QVERIFY(cmykImage.pixels.getpoint(39, 0)[0] > cmykImage.pixels.getpoint(0, 0)[0] + 100);
}

void TestImageLoading::depthFollowsThePreserveRule_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("preserve");
    QTest::addColumn<bool>("deep");
    QTest::newRow("16-bit TIFF kept") << "tiff" << true << true;
    // Preserving is off, yet the result is still deep: the flag alone does not bring an upright
    // TIFF down to 8 bits.
    QTest::newRow("16-bit TIFF upright, not preserved, stays as decoded") << "tiff" << false << true;
    QTest::newRow("16-bit PNG kept") << "png" << true << true;
    // Asking to preserve depth does not add any.
    QTest::newRow("8-bit JPEG preserved stays 8-bit") << "jpeg" << true << false;
}

void TestImageLoading::depthFollowsThePreserveRule()
{
    QFETCH(QString, kind);
    QFETCH(bool, preserve);
    QFETCH(bool, deep);
    QString path;
    if (kind == "tiff")
        path = ImageFixtures::tiff16(m_folder.path(), "deep.tif", 40, 30);
    else if (kind == "png")
        path = ImageFixtures::png16(m_folder.path(), "deep.png", 40, 30);
    else
        path = ImageFixtures::jpeg(m_folder.path(), "flat.jpg", 40, 30);
    const EngineImage image = loadImage(loadImagePropertiesAndMetadata(QUrl::fromLocalFile(path)), preserve);
    QCOMPARE(image.isDeep(), deep);
}

void TestImageLoading::onlyTiffDepthCountsAsHighBitDepth()
{
    const SourceInfo tiff = loadImagePropertiesAndMetadata(
        QUrl::fromLocalFile(ImageFixtures::tiff16(m_folder.path(), "d.tif", 8, 8)));
    const SourceInfo png = loadImagePropertiesAndMetadata(
        QUrl::fromLocalFile(ImageFixtures::png16(m_folder.path(), "d.png", 8, 8)));
    QVERIFY(sourceLikelyHighBitDepth(tiff));
    QVERIFY(!sourceLikelyHighBitDepth(png)); // 16 alone is a whole number of bytes
    // Only the sample depth differs from the PNG refused above. 12 bits do not fill whole bytes,
    // so this record counts as deep without being a TIFF.
    SourceInfo twelve = png;
    twelve.bitsPerSample = 12;
    QVERIFY(sourceLikelyHighBitDepth(twelve));
    SourceInfo invalid;
    // EXIF orientations run from 1 to 8; a value outside that range is taken as 1, upright.
    invalid.orientation = 0;
    QCOMPARE(sourceOrientation(invalid), 1);
}

void TestImageLoading::notAnImageFailsNamingTheFile()
{
    const QString text = ImageFixtures::textFileNamedJpeg(m_folder.path(), "notes.jpg");
    // Reading the properties of a file that is no image does not throw. It only clears the
    // readable flag, and the exception comes from loadImage.
    const SourceInfo source = loadImagePropertiesAndMetadata(QUrl::fromLocalFile(text));
    QVERIFY(!source.readable);
    try {
        loadImage(source, false);
        QFAIL("a text file loaded as an image");
    } catch (const ProcessorError& error) {
        QCOMPARE(error.kind(), ProcessorError::Kind::loadFailed);
        QCOMPARE(error.text(), QStringLiteral("notes.jpg"));
    }
    const SourceInfo missing
        = loadImagePropertiesAndMetadata(QUrl::fromLocalFile(m_folder.filePath("gone.jpg")));
    QVERIFY_THROWS_EXCEPTION(ProcessorError, loadImage(missing, false));
}

void TestImageLoading::thumbnailIsUprightAndNeverEnlarged()
{
    // The limit applies to the longer side after the turn: 400 x 200 stored is 200 x 400 upright,
    // and fitting 400 into 100 divides both sides by 4, giving 50 x 100.
    const QString rotated = ImageFixtures::jpeg(m_folder.path(), "thumb.jpg", 400, 200, 6);
    const EngineImage small
        = loadThumbnail(loadImagePropertiesAndMetadata(QUrl::fromLocalFile(rotated)), 100);
    QCOMPARE(small.width(), 50);
    QCOMPARE(small.height(), 100);
    const QString tiny = ImageFixtures::jpeg(m_folder.path(), "tiny.jpg", 60, 40);
    const EngineImage same = loadThumbnail(loadImagePropertiesAndMetadata(QUrl::fromLocalFile(tiny)), 1000);
    QCOMPARE(same.width(), 60);
    QCOMPARE(same.height(), 40);
}

void TestImageLoading::downscaleRoundsAndKeepsDepth()
{
    EngineImage image;
    image.pixels = ImageFixtures::photo(1001, 333, true);
    image.workingProfile = WorkingColorSpace::srgbProfile();
    const EngineImage scaled = downscaled(image, 500);
    QCOMPARE(scaled.width(), 500);
    QCOMPARE(scaled.height(), 166); // 333 x 500 / 1001 = 166.33
    QVERIFY(scaled.isDeep());
    // The limit of 2000 lies above the width of 1001, so the picture keeps its size.
    QCOMPARE(downscaled(image, 2000).width(), 1001);
}

void TestImageLoading::displayImageIsSRGB()
{
    EngineImage image;
    image.pixels = ImageFixtures::photo(20, 10, true);
    image.workingProfile = WorkingColorSpace::srgbProfile();
    const QImage shown = displayImage(image);
    QCOMPARE(shown.size(), QSize(20, 10));
    // Column 19 is the last of 20, where red is at its full 16-bit value; it has to arrive as the
    // full 8-bit value.
    QCOMPARE(qRed(shown.pixel(19, 0)), 255);
    QCOMPARE(qAlpha(shown.pixel(0, 0)), 255);

    // A wide-gamut picture is shown in sRGB: full P3 red is more red than sRGB can show, so it
    // clips, and its green and blue stay near zero.
    EngineImage wide;
    // Makes a 4 x 4 picture with the same three band values everywhere. The copy changes only the
    // interpretation tag, so that the bands are read as RGB; the numbers stay as they are.
    wide.pixels = vips::VImage::black(4, 4)
                      .new_from_image({255, 0, 0})
                      .cast(VIPS_FORMAT_UCHAR)
                      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    wide.workingProfile = ImageFixtures::displayP3Profile();
    const QImage shownWide = displayImage(wide);
    QCOMPARE(qRed(shownWide.pixel(1, 1)), 255);
    QVERIFY(qGreen(shownWide.pixel(1, 1)) < 40);
}

// QImage works without a GUI application, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(TestImageLoading)
#include "TestImageLoading.moc"
