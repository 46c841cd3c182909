/*
 * Checks how a picture becomes histogram bins and how the bins are drawn. The arithmetic is tested
 * by calling compute directly: levels are counted per channel, divided by the highest count of the
 * three channels and square-rooted. The update tests run their counts on a pool of their own and
 * call settle, which waits for the workers and then delivers their posted results, so publication
 * happens at a known moment. The view tests draw into an image and read single pixels, or inspect
 * the path that curve returns.
 */
#include "HistogramData.h"
#include "HistogramView.h"
#include "Theme.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <array>
#include <cstddef>
#include <new>

namespace {

QImage filled(const QSize& size, const QColor& color, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

// The bins after every count on `pool` has finished and its result has come back.
void settle(QThreadPool& pool)
{
    pool.waitForDone();
    // This must follow the wait: results arrive as posted events, and one posted after this call
    // would stay undelivered.
    QCoreApplication::sendPostedEvents();
}

bool onlyEntry(const QList<float>& bins, int index, float value)
{
    for (int i = 0; i < bins.size(); ++i) {
        if (std::abs(bins.at(i) - (i == index ? value : 0.0f)) > 1e-6f)
            return false;
    }
    // The size is checked too because the loop accepts an empty list without looking at anything.
    return bins.size() == 256;
}

} // namespace

// The histogram: the size pictures are counted at, the normalised bins of small made-up pictures,
// the background count where the newest request wins, and what the strip draws.
class TestHistogram : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The editor is built on its own here, as it looks in a dark appearance.
    void init() { Theme::current().setScheme(ColorScheme::dark); }
    void cleanup() { Theme::current().setScheme(ColorScheme::light); }
    void picturesAreCountedAtMost512Wide_data();
    void picturesAreCountedAtMost512Wide();
    void oneColourFillsOneBinOfEachChannel_data();
    void oneColourFillsOneBinOfEachChannel();
    void countsShareOneMaximumAndAreSquareRooted();
    void aNullPictureGivesNoBins();
    void fewerBinsGatherNeighbouringLevels();
    void anUpdatePublishesOnTheMainThread();
    void aNullPictureEmptiesAtOnceAndDropsTheRunningCount();
    void twoUpdatesInQuickSuccessionPublishOnlyTheSecond();
    void aCountOutlivingItsHistogramIsDropped();
    void emptyBinsDrawOnlyTheBackground();
    void blackAndWhiteDrawsTheRedBinsInWhite();
    void theCurveEnclosesTheAreaUnderTheBins();
};

void TestHistogram::picturesAreCountedAtMost512Wide_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSize>("counted");
    // The longer side is brought to 512 and the other follows: 4000 * 512 / 6000 = 341.33, counted
    // as 341.
    QTest::newRow("6000 x 4000") << QSize(6000, 4000) << QSize(512, 341);
    QTest::newRow("300 x 200 at its own size") << QSize(300, 200) << QSize(300, 200);
    QTest::newRow("1000 x 1") << QSize(1000, 1) << QSize(512, 1);
    // Here the height is the longer side; 2 * 512 / 4000 = 0.256 would leave no column, so the
    // width is held at 1.
    QTest::newRow("a thin tall strip keeps a column") << QSize(2, 4000) << QSize(1, 512);
    QTest::newRow("exactly 512") << QSize(512, 512) << QSize(512, 512);
}

void TestHistogram::picturesAreCountedAtMost512Wide()
{
    QFETCH(QSize, pixels);
    QFETCH(QSize, counted);
    QCOMPARE(HistogramData::sampleSize(pixels), counted);
}

void TestHistogram::oneColourFillsOneBinOfEachChannel_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("grey 128") << filled({40, 30}, QColor(128, 128, 128)) << 128 << 128 << 128;
    QTest::newRow("a colour") << filled({40, 30}, QColor(200, 40, 7)) << 200 << 40 << 7;
    QTest::newRow("a large picture scaled down")
        << filled({2000, 900}, QColor(10, 250, 90)) << 10 << 250 << 90;
    QTest::newRow("a grey picture") << filled({33, 17}, QColor(77, 77, 77), QImage::Format_Grayscale8) << 77
                                    << 77 << 77;
    QTest::newRow("transparent counts as black") << filled({20, 20}, Qt::transparent) << 0 << 0 << 0;
}

void TestHistogram::oneColourFillsOneBinOfEachChannel()
{
    QFETCH(QImage, image);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const HistogramData::Bins bins = HistogramData::compute(image, 256);
    QVERIFY(onlyEntry(bins.red, red, 1));
    QVERIFY(onlyEntry(bins.green, green, 1));
    QVERIFY(onlyEntry(bins.blue, blue, 1));
}

void TestHistogram::countsShareOneMaximumAndAreSquareRooted()
{
    // 100 pixels: red all 0 (the highest count, 100); green 25 at 10 and 75 at 20; blue 1 at 5.
    QImage image(10, 10, QImage::Format_RGB32);
    for (int i = 0; i < 100; ++i)
        image.setPixelColor(i % 10, i / 10, QColor(0, i < 25 ? 10 : 20, i == 0 ? 5 : 6));
    const HistogramData::Bins bins = HistogramData::compute(image, 256);
    QCOMPARE(bins.red.at(0), 1.0f);
    // sqrt(25 / 100) = 0.5. Against green's own maximum of 75 it would be 0.577, so this also
    // shows that red's 100 is the divisor.
    QCOMPARE(bins.green.at(10), 0.5f);
    QVERIFY(std::abs(bins.green.at(20) - std::sqrt(0.75f)) < 1e-6f);
    QVERIFY(std::abs(bins.blue.at(5) - 0.1f) < 1e-6f);
    QVERIFY(std::abs(bins.blue.at(6) - std::sqrt(0.99f)) < 1e-6f);
    QCOMPARE(bins.green.at(0), 0.0f);
}

void TestHistogram::aNullPictureGivesNoBins()
{
    const HistogramData::Bins bins = HistogramData::compute(QImage(), 256);
    // A null picture gives empty lists, not 256 zeros, so a bin must not be read without checking
    // the size.
    QVERIFY(bins.red.isEmpty() && bins.green.isEmpty() && bins.blue.isEmpty());
}

void TestHistogram::fewerBinsGatherNeighbouringLevels()
{
    // With 4 bins a level v goes to v * 4 / 256: 63 to the first, 64 to the second, 255 to the last.
    QImage image(3, 1, QImage::Format_RGB32);
    // The three pixels are alike, so each channel has its 3 counts in one bin, and 3 of 3 gives 1.
    image.setPixelColor(0, 0, QColor(63, 64, 255));
    image.setPixelColor(1, 0, QColor(63, 64, 255));
    image.setPixelColor(2, 0, QColor(63, 64, 255));
    const HistogramData::Bins bins = HistogramData::compute(image, 4);
    QCOMPARE(bins.red, (QList<float> {1, 0, 0, 0}));
    QCOMPARE(bins.green, (QList<float> {0, 1, 0, 0}));
    QCOMPARE(bins.blue, (QList<float> {0, 0, 0, 1}));
}

void TestHistogram::anUpdatePublishesOnTheMainThread()
{
    QThreadPool pool;
    // The pool is the test's own, so settle waits for this histogram's counts alone; being
    // declared first, it also outlives the histogram.
    HistogramData histogram(nullptr, &pool);
    QSignalSpy published(&histogram, &HistogramData::bBinsChanged);
    histogram.update(filled({64, 48}, QColor(30, 60, 90)));
    // Nothing changes before the result comes back on the main thread.
    QVERIFY(histogram.rBins().isEmpty());
    settle(pool);
    QCOMPARE(published.count(), 1);
    QVERIFY(onlyEntry(histogram.rBins(), 30, 1));
    QVERIFY(onlyEntry(histogram.gBins(), 60, 1));
    QVERIFY(onlyEntry(histogram.bBins(), 90, 1));
}

void TestHistogram::aNullPictureEmptiesAtOnceAndDropsTheRunningCount()
{
    QThreadPool pool;
    HistogramData histogram(nullptr, &pool);
    histogram.update(filled({64, 48}, QColor(30, 60, 90)));
    settle(pool);
    QVERIFY(!histogram.rBins().isEmpty());

    histogram.update(filled({64, 48}, QColor(1, 2, 3)));
    histogram.update(QImage());
    // Checked before settle: the bins are emptied inside update itself, without a trip through the
    // pool.
    QVERIFY(histogram.rBins().isEmpty() && histogram.gBins().isEmpty() && histogram.bBins().isEmpty());
    settle(pool);
    QVERIFY(histogram.rBins().isEmpty());
}

void TestHistogram::twoUpdatesInQuickSuccessionPublishOnlyTheSecond()
{
    QThreadPool pool;
    HistogramData histogram(nullptr, &pool);
    QSignalSpy published(&histogram, &HistogramData::rBinsChanged);
    // The larger picture goes first, so its count may well finish after the second one's;
    // finishing order must not decide what is published.
    histogram.update(filled({900, 600}, QColor(200, 200, 200)));
    histogram.update(filled({64, 48}, QColor(30, 60, 90)));
    settle(pool);
    QCOMPARE(published.count(), 1);
    QVERIFY(onlyEntry(histogram.rBins(), 30, 1));
}

void TestHistogram::aCountOutlivingItsHistogramIsDropped()
{
    // The histogram lives in storage the test keeps, so a late result writing into it would show.
    alignas(HistogramData) std::array<std::byte, sizeof(HistogramData)> storage {};
    QThreadPool pool;
    // Placement new leaves the memory to the array, so the object is ended by an explicit
    // destructor call and never deleted.
    auto* histogram = new (storage.data()) HistogramData(nullptr, &pool);
    histogram->update(filled({900, 600}, QColor(200, 200, 200)));
    // The panel closes while the count runs; its result finds no one to publish to.
    histogram->~HistogramData();
    // Copied after the destructor has run, so its own writes are part of the reference and a later
    // difference points to a late result.
    const auto left = storage;
    settle(pool);
    QVERIFY(storage == left);
}

void TestHistogram::emptyBinsDrawOnlyTheBackground()
{
    HistogramView view;
    view.resize(120, 60);
    Theme::current().setScheme(ColorScheme::light);
    const QImage drawn = view.grab().toImage();
    // The rounded background at grey 0.92, without the border's darker edge.
    const QColor middle = drawn.pixelColor(60, 30);
    // x = 60 is the middle of the top edge, away from the rounded corners.
    const QColor edge = drawn.pixelColor(60, 0);
    QCOMPARE(edge, middle);
}

void TestHistogram::blackAndWhiteDrawsTheRedBinsInWhite()
{
    HistogramView view;
    view.resize(256, 60);
    Theme::current().setScheme(ColorScheme::light);
    view.setBlackAndWhite(true);
    QList<float> full(256, 1.0f);
    QList<float> none(256, 0.0f);
    // Only red has any height, and the pixel read at (128, 30), halfway up, lies inside its
    // full-height area.
    view.setBins(full, none, none);
    const QColor inside = view.grab().toImage().pixelColor(128, 30);
    // White over the light background: lighter than it, and grey, not tinted.
    QVERIFY(inside.lightnessF() > 0.92);
    QCOMPARE(inside.red(), inside.green());
    QCOMPARE(inside.green(), inside.blue());

    view.setBlackAndWhite(false);
    const QColor coloured = view.grab().toImage().pixelColor(128, 30);
    QVERIFY(coloured.red() > coloured.blue());
}

void TestHistogram::theCurveEnclosesTheAreaUnderTheBins()
{
    // Each bin gives a point at the middle of its share of the width: 0.5 * 100 / 2 = 25 and 1.5 *
    // 100 / 2 = 75. Heights are value * 60, so 30 and 60, and the path starts and ends at y = 0.
    const QPainterPath path = HistogramView::curve({0.5f, 1.0f}, QSizeF(100, 60));
    QCOMPARE(QPointF(path.elementAt(0)), QPointF(0, 0));
    QCOMPARE(QPointF(path.elementAt(1)), QPointF(25, 30));
    QCOMPARE(QPointF(path.elementAt(2)), QPointF(75, 60));
    QCOMPARE(QPointF(path.elementAt(3)), QPointF(100, 0));
    QVERIFY(HistogramView::curve({}, QSizeF(100, 60)).isEmpty());
}

QTEST_MAIN(TestHistogram)
#include "TestHistogram.moc"
