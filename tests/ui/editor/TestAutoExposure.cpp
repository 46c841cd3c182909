#include "AutoExposure.h"

#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

// A grey whose Rec. 709 luminance is `level` (grey has r = g = b = luminance).
QColor grey(double level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

// Bands of grey from left to right, each a share of the width: the sample keeps each band's share of
// its 80 columns, so the percentiles fall into known bands.
QImage bands(const QList<std::pair<double, double>>& levelAndShare, QSize size = QSize(800, 400))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    double x = 0;
    for (const auto& [level, share] : levelAndShare) {
        const double w = share * size.width();
        painter.fillRect(QRectF(x, 0, w, size.height()), grey(level));
        x += w;
    }
    return image;
}

} // namespace

// The automatic exposure's proposals: exposure from the median, shadows from the darkest tenth and
// highlights from the brightest tenth, each limited to its adjustment's range.
class TestAutoExposure : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void proposals_data();
    void proposals();
    void tooDarkOrMissingGivesNothing_data();
    void tooDarkOrMissingGivesNothing();
    void theAspectIsIgnored();
    void transparentPixelsCountAsBlack();
    void percentileIndexes_data();
    void percentileIndexes();
};

void TestAutoExposure::proposals_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<double>("exposure");
    QTest::addColumn<double>("shadows");
    QTest::addColumn<double>("highlights");

    // Exactly representable greys: 8-bit levels read back as level / 255.
    const double half = 128 / 255.0;
    QTest::newRow("even mid grey") << bands({{half, 1}}) << std::log2(0.46 / half) << (0.06 - half) * 120
                                   << (0.88 - half) * 120;
    const double dark = 59 / 255.0; // 0.2314, about half the target
    QTest::newRow("dark photo brightens by about a stop")
        << bands({{dark, 1}}) << std::log2(0.46 / dark) << (0.06 - dark) * 120 << (0.88 - dark) * 120;
    // Black tenth, white tenth, mid grey between: the shadows and highlights read the outer bands.
    QTest::newRow("black and white ends")
        << bands({{0, 0.2}, {half, 0.6}, {1, 0.2}}) << std::log2(0.46 / half) << 7.2 << -14.4;
    QTest::newRow("bright photo: exposure and shadows at their limits")
        << bands({{1, 1}}) << std::log2(0.46) << -80.0 << -14.4;
    const double faint = 1 / 255.0; // 0.0039: above the darkness limit
    QTest::newRow("nearly black photo: exposure at +2.5, highlights at +80")
        << bands({{faint, 1}}) << 2.5 << (0.06 - faint) * 120 << 80.0;
}

void TestAutoExposure::proposals()
{
    QFETCH(QImage, image);
    QFETCH(double, exposure);
    QFETCH(double, shadows);
    QFETCH(double, highlights);
    const std::optional<AutoToneResult> result = AutoExposure::analyze(image);
    QVERIFY(result);
    QVERIFY2(std::abs(result->exposure - exposure) < 1e-6, qPrintable(QString::number(result->exposure)));
    QVERIFY2(std::abs(result->shadows - shadows) < 1e-6, qPrintable(QString::number(result->shadows)));
    QVERIFY2(
        std::abs(result->highlights - highlights) < 1e-6, qPrintable(QString::number(result->highlights)));
}

void TestAutoExposure::tooDarkOrMissingGivesNothing_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("no image") << QImage();
    QTest::newRow("black") << bands({{0, 1}});
    // More than half the pixels black: the median is black whatever the rest.
    QTest::newRow("black median under a bright tenth") << bands({{0, 0.6}, {1, 0.4}});
}

void TestAutoExposure::tooDarkOrMissingGivesNothing()
{
    QFETCH(QImage, image);
    QVERIFY(!AutoExposure::analyze(image));
}

void TestAutoExposure::theAspectIsIgnored()
{
    // A long strip whose left half is black and right half white, squeezed into the square sample,
    // keeps its halves: the median falls at the first white column.
    const QImage strip = bands({{0, 0.5}, {1, 0.5}}, QSize(4000, 100));
    const std::optional<AutoToneResult> result = AutoExposure::analyze(strip);
    QVERIFY(result);
    QVERIFY(std::abs(result->exposure - std::log2(0.46)) < 1e-6);
    QVERIFY(std::abs(result->shadows - 7.2) < 1e-6);
    QVERIFY(std::abs(result->highlights + 14.4) < 1e-6);
}

void TestAutoExposure::transparentPixelsCountAsBlack()
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QVERIFY(!AutoExposure::analyze(image));
}

void TestAutoExposure::percentileIndexes_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<double>("expected");
    QTest::newRow("median of 6400 is element 3200") << 0.5 << 3200.0;
    QTest::newRow("tenth is element 640") << 0.1 << 640.0;
    QTest::newRow("ninetieth is element 5760") << 0.9 << 5760.0;
    QTest::newRow("one is the last element") << 1.0 << 6399.0;
    QTest::newRow("below zero is the first") << -0.5 << 0.0;
}

void TestAutoExposure::percentileIndexes()
{
    QFETCH(double, q);
    QFETCH(double, expected);
    QList<double> sorted;
    for (int i = 0; i < 6400; ++i)
        sorted.append(i);
    QCOMPARE(AutoExposure::percentile(sorted, q), expected);
}

QTEST_MAIN(TestAutoExposure)
#include "TestAutoExposure.moc"
