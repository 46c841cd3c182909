/*
 * Checks the toggle glyphs' geometry against plain numbers, and their painters by drawing into
 * transparent images and reading the pixels back. The icons go through one function type, so each
 * paint() meets the same checks in both colour schemes. ToggleGlyph::centredSquare() is tested by
 * itself and then serves as the reference for where an icon may draw and where the shadow box
 * sits, so a change to it moves those expectations too.
 */
#include "BeveledToggleIcon.h"
#include "DiamondToggleShape.h"
#include "DropdownArrowDown.h"
#include "OuterStraightToggleIcon.h"
#include "ShadowToggleIcon.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

using GlyphPainter = std::function<void(QPainter&, const QRectF&, ColorScheme)>;
// Lets QTest store a painter in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(GlyphPainter)

// The drawn glyphs: their shapes' corners, a square centred in any area, a shadow box of fixed size.
class TestToggleGlyphs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shapesRunThroughTheirCorners();
    void theSquareIsCentredInAnyArea_data();
    void theSquareIsCentredInAnyArea();
    void iconsDrawOnlyInsideTheirCentredSquare_data();
    void iconsDrawOnlyInsideTheirCentredSquare();
    void theShadowBoxKeepsItsSizeAtEverySize_data();
    void theShadowBoxKeepsItsSizeAtEverySize();
};

// Lists the path's elements in drawing order. A curve would add its control points, so the result
// equals the corners only for straight-sided shapes.
static QList<QPointF> corners(const QPainterPath& path)
{
    QList<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points << QPointF(path.elementAt(i));
    return points;
}

void TestToggleGlyphs::shapesRunThroughTheirCorners()
{
    // Spans x from 10 to 50 and y from 20 to 40, with its centre at (30, 30). The mid() calls
    // below drop whatever element closes the path.
    const QRectF r(10, 20, 40, 20);
    // Diamond: top middle, right middle, bottom middle, left middle, closed.
    QCOMPARE(corners(DiamondToggleShape::path(r)).mid(0, 4),
        (QList<QPointF> {{30, 20}, {50, 30}, {30, 40}, {10, 30}}));
    // Arrow: tip in the middle of the bottom side, base along the top side.
    QCOMPARE(corners(DropdownArrowDown::path(r)).mid(0, 3), (QList<QPointF> {{30, 40}, {10, 20}, {50, 20}}));
    // The point lies just under the wide base. The next one is beside the tip: at y = 38 the arrow
    // only reaches from x = 28 to 32, so 12 is outside.
    QVERIFY(DropdownArrowDown::path(r).contains(QPointF(30, 22)));
    QVERIFY(!DropdownArrowDown::path(r).contains(QPointF(12, 38)));
}

void TestToggleGlyphs::theSquareIsCentredInAnyArea_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QRectF>("square");
    QTest::newRow("square stays") << QRectF(0, 0, 14, 14) << QRectF(0, 0, 14, 14);
    // The side is the shorter dimension and the spare length is split evenly: (40 - 14) / 2 = 13
    // from the left here, 5 + (45 - 15) / 2 = 20 from the top in the next row.
    QTest::newRow("wide area") << QRectF(0, 0, 40, 14) << QRectF(13, 0, 14, 14);
    QTest::newRow("tall area") << QRectF(5, 5, 15, 45) << QRectF(5, 20, 15, 15);
    // A zero width gives a zero side, which leaves an empty rectangle halfway down, at y = 5.
    QTest::newRow("empty area") << QRectF(0, 0, 0, 10) << QRectF(0, 5, 0, 0);
}

void TestToggleGlyphs::theSquareIsCentredInAnyArea()
{
    QFETCH(QRectF, area);
    QFETCH(QRectF, square);
    QCOMPARE(ToggleGlyph::centredSquare(area), square);
}

void TestToggleGlyphs::iconsDrawOnlyInsideTheirCentredSquare_data()
{
    QTest::addColumn<GlyphPainter>("paint");
    QTest::addColumn<QSize>("size");
    QTest::newRow("beveled, wide") << GlyphPainter(&BeveledToggleIcon::paint) << QSize(60, 14);
    QTest::newRow("outer straight, wide") << GlyphPainter(&OuterStraightToggleIcon::paint) << QSize(60, 14);
    QTest::newRow("outer straight, tall") << GlyphPainter(&OuterStraightToggleIcon::paint) << QSize(14, 60);
    QTest::newRow("shadow, tall") << GlyphPainter(&ShadowToggleIcon::paint) << QSize(15, 60);
}

void TestToggleGlyphs::iconsDrawOnlyInsideTheirCentredSquare()
{
    QFETCH(GlyphPainter, paint);
    QFETCH(QSize, size);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels; after this fill, alpha above zero means that the
        // icon drew there.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            paint(painter, QRectF(QPointF(), size), scheme);
        }
        // Rounds outward, so pixels the square covers only in part count as inside. For 60 by 14
        // that is columns 23 to 36; for 15 by 60 the square runs from y = 22.5 to 37.5 and rows 22
        // to 37 are allowed.
        const QRect square = ToggleGlyph::centredSquare(QRectF(QPointF(), size)).toAlignedRect();
        int inside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool drawn = qAlpha(image.pixel(x, y)) > 0;
                if (square.contains(x, y))
                    inside += drawn;
                else
                    QVERIFY2(!drawn, qPrintable(QString("drawn at %1,%2").arg(x).arg(y)));
            }
        }
        // A painter that drew nothing would otherwise pass the check above.
        QVERIFY(inside > 0);
        // Symmetric shapes stay centred: as much ink left of the middle as right of it.
        if (size.width() > size.height()) {
            // Summing alpha weighs antialiased pixels by their coverage. The halves may differ by
            // 2 percent of the total. The shadow icon, whose boxes sit off centre, has only a tall
            // row and skips this.
            int left = 0, right = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    (x < image.width() / 2 ? left : right) += qAlpha(image.pixel(x, y));
            QVERIFY(std::abs(left - right) <= (left + right) / 50);
        }
    }
}

void TestToggleGlyphs::theShadowBoxKeepsItsSizeAtEverySize_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::newRow("its own 15 points") << QRectF(0, 0, 15, 15);
    QTest::newRow("large") << QRectF(0, 0, 60, 60);
    QTest::newRow("wide") << QRectF(0, 0, 80, 15);
}

void TestToggleGlyphs::theShadowBoxKeepsItsSizeAtEverySize()
{
    QFETCH(QRectF, area);
    const QRectF box = ShadowToggleIcon::boxRect(area);
    const QRectF shadow = ShadowToggleIcon::shadowRect(area);
    QCOMPARE(box.size(), QSizeF(10.4, 9.6));
    QCOMPARE(shadow.size(), QSizeF(10.4, 9.6));
    // For the 80 by 15 area the square's centre is (40, 7.5), which puts the box at (39, 6.5) and
    // its shadow at (42.2, 9.7). The offsets, like the sizes, do not scale with the area.
    const QPointF centre = ToggleGlyph::centredSquare(area).center();
    QCOMPARE(box.center(), centre + QPointF(-1, -1));
    QCOMPARE(shadow.center(), centre + QPointF(2.2, 2.2));
}

QTEST_MAIN(TestToggleGlyphs)
#include "TestToggleGlyphs.moc"
