/*
 * Checks the placement arithmetic alone: rectangles and sizes go in and an origin comes out, with
 * no window or real screen involved. One function derives a first position from the host window,
 * the other brings a stored position back onto a screen that exists. The coordinates span the
 * whole desktop with y growing downwards, so a second screen starts at x = 1920.
 */
#include "ColorPanelPlacement.h"

#include <QTest>

#include <optional>

// Where the colour panel opens: beside its window by default, where it was left otherwise, and
// always on a screen.
class TestColorPanelPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultOrigin_data();
    void defaultOrigin();
    void restoredOrigin_data();
    void restoredOrigin();
};

using OptionalRect = std::optional<QRect>;
using OptionalPoint = std::optional<QPoint>;

void TestColorPanelPlacement::defaultOrigin_data()
{
    QTest::addColumn<QRect>("visible");
    QTest::addColumn<QRect>("host");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QPoint>("origin");
    const QRect screen(0, 0, 1920, 1080);
    // x is 1000 + 400 - 250 = 1150, and y is 100 + 20 = 120.
    QTest::newRow("right edges aligned, 20 below the top")
        << screen << QRect(1000, 100, 400, 600) << QSize(250, 300) << QPoint(1150, 120);
    // Aligning the right edges would give 200 - 250 = -50, so the left margin of 20 takes over.
    QTest::newRow("kept 20 from the left edge")
        << screen << QRect(0, 100, 200, 600) << QSize(250, 300) << QPoint(20, 120);
    // 20 below the host's top would be 920, but the lowest origin that fits is 1080 - 300 - 20 =
    // 760.
    QTest::newRow("kept 20 above the bottom")
        << screen << QRect(1000, 900, 400, 600) << QSize(250, 300) << QPoint(1150, 760);
    // Both margins cannot hold here. Across, the right one wins with 200 - 250 - 20 = -70; down,
    // the top one wins with 20 over 200 - 300 - 20 = -120. The order in which the limits apply
    // decides this.
    QTest::newRow("too small a screen keeps the right margin and the top")
        << QRect(0, 0, 200, 200) << QRect(0, 0, 200, 200) << QSize(250, 300) << QPoint(-70, 20);
    QTest::newRow("a second screen") << QRect(1920, 30, 1280, 1024) << QRect(2000, 30, 600, 400)
                                     << QSize(250, 300) << QPoint(2350, 50);
}

void TestColorPanelPlacement::defaultOrigin()
{
    QFETCH(QRect, visible);
    QFETCH(QRect, host);
    QFETCH(QSize, panel);
    QFETCH(QPoint, origin);
    QCOMPARE(ColorPanelPlacement::defaultOrigin(visible, host, panel), origin);
}

void TestColorPanelPlacement::restoredOrigin_data()
{
    QTest::addColumn<QPointF>("stored");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<OptionalRect>("hostScreen");
    QTest::addColumn<OptionalRect>("mainScreen");
    QTest::addColumn<OptionalPoint>("origin");
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    // The panel is 250 x 300 throughout.
    QTest::newRow("on a screen, kept as it was")
        << QPointF(500, 400) << QList<QRect> {left, right} << OptionalRect(left) << OptionalRect(left)
        << OptionalPoint(QPoint(500, 400));
    // The stored point chooses the screen, not the host window, which is on the left one. x is
    // held at 2934, and y moves from 5 to 16.
    QTest::newRow("on the second screen, near its edge pulled 16 in")
        << QPointF(3150, 5) << QList<QRect> {left, right} << OptionalRect(left) << OptionalRect(left)
        << OptionalPoint(QPoint(1920 + 1280 - 250 - 16, 16));
    // 5000 lies on no screen, so x is held at 1654 on the host's screen, while y = 400 fits and
    // stays.
    QTest::newRow("a screen that is gone: onto the host window's screen")
        << QPointF(5000, 400) << QList<QRect> {left} << OptionalRect(left) << OptionalRect(left)
        << OptionalPoint(QPoint(1920 - 250 - 16, 400));
    QTest::newRow("no host screen: onto the main screen")
        << QPointF(-3000, -3000) << QList<QRect> {right} << OptionalRect() << OptionalRect(right)
        << OptionalPoint(QPoint(1920 + 16, 16));
    // 1e300 fits no int, so the limits have to apply before the number is converted.
    QTest::newRow("an absurd stored number is held on the screen")
        << QPointF(1e300, -1e300) << QList<QRect> {left} << OptionalRect(left) << OptionalRect(left)
        << OptionalPoint(QPoint(1920 - 250 - 16, 16));
    // The empty result differs from the point (0, 0), which would be a real position.
    QTest::newRow("no screen at all: not placed")
        << QPointF(100, 100) << QList<QRect> {} << OptionalRect() << OptionalRect() << OptionalPoint();
}

void TestColorPanelPlacement::restoredOrigin()
{
    QFETCH(QPointF, stored);
    QFETCH(QList<QRect>, screens);
    QFETCH(OptionalRect, hostScreen);
    QFETCH(OptionalRect, mainScreen);
    QFETCH(OptionalPoint, origin);
    QCOMPARE(ColorPanelPlacement::restoredOrigin(stored, QSize(250, 300), screens, hostScreen, mainScreen),
        origin);
}

QTEST_MAIN(TestColorPanelPlacement)
#include "TestColorPanelPlacement.moc"
