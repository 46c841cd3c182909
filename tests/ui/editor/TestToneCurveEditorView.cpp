#include "PointerEvents.h"
#include "Theme.h"
#include "ToneCurveEditorView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using Points = QList<ToneCurvePoint>;
Q_DECLARE_METATYPE(Points)

namespace {

// The editor is 200 x 100, so a level of 0.25 is 50 points across and 25 points up.
constexpr int width = 200;
constexpr int height = 100;

// A place given with y upward, as the curve's levels run, turned into the widget's coordinates.
QPoint at(double x, double yUp)
{
    return QPoint(int(std::lround(x)), int(std::lround(height - yUp)));
}

void send(QWidget* widget, QEvent::Type type, const QPointF& position, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, position, widget->mapToGlobal(position), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void press(QWidget* widget, const QPointF& position)
{
    send(widget, QEvent::MouseButtonPress, position, Qt::LeftButton);
}

void drag(QWidget* widget, const QPointF& position)
{
    send(widget, QEvent::MouseMove, position, Qt::LeftButton);
}

void release(QWidget* widget, const QPointF& position)
{
    send(widget, QEvent::MouseButtonRelease, position, Qt::NoButton);
}

Points lastReported(const QSignalSpy& spy)
{
    return spy.last().at(0).value<Points>();
}

} // namespace

// The tone-curve editor: which point a press takes, what a drag and a double-click store, and the
// curve it draws through the points.
class TestToneCurveEditorView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup()
    {
        m_view.reset();
        Theme::current().setScheme(ColorScheme::light);
    }

    void aPressTakesTheNearestPointWithinSixteen_data();
    void aPressTakesTheNearestPointWithinSixteen();
    void draggingMovesOnlyTheLevel_data();
    void draggingMovesOnlyTheLevel();
    void everyDragStepIsReported();
    void aDoubleClickPutsThePointBackOnTheDiagonal();
    void aDoubleClickOnEmptySpaceReportsNothing();
    void aPressAndReleaseReportsTheUnchangedListOnce();
    void aFlatViewComputesWithAHeightOfOne();
    void curvesOfAnotherLengthNeverReadPastTheirEnd();
    void pointsFromElsewhereReportNothing();
    void theCurvePassesThroughEveryPoint();
    void fewerThanTwoPointsMakeNoCurve();

private:
    std::unique_ptr<ToneCurveEditorView> m_view;
};

void TestToneCurveEditorView::init()
{
    // The editor is built on its own here, as it looks in a dark appearance.
    Theme::current().setScheme(ColorScheme::dark);
    m_view = std::make_unique<ToneCurveEditorView>();
    m_view->setFixedSize(width, height);
}

void TestToneCurveEditorView::aPressTakesTheNearestPointWithinSixteen_data()
{
    QTest::addColumn<QPointF>("pressUp");
    QTest::addColumn<int>("taken");
    // The middle point sits at (100, 50).
    QTest::newRow("15.9 points away") << QPointF(100, 50 + 15.9) << 2;
    QTest::newRow("16 points away") << QPointF(100, 50 + 16) << -1;
    QTest::newRow("beside the first point") << QPointF(6, 3) << 0;
    QTest::newRow("nearer the second than the middle") << QPointF(60, 30) << 1;
    QTest::newRow("on empty space") << QPointF(100, 90) << -1;
}

void TestToneCurveEditorView::aPressTakesTheNearestPointWithinSixteen()
{
    QFETCH(QPointF, pressUp);
    QFETCH(int, taken);
    QSignalSpy reported(m_view.get(), &ToneCurveEditorView::pointsChanged);
    press(m_view.get(), QPointF(pressUp.x(), height - pressUp.y()));
    QCOMPARE(m_view->draggingIndex().value_or(-1), taken);
    // A press alone moves nothing; a drag without a taken point does nothing.
    QCOMPARE(reported.count(), 0);
    drag(m_view.get(), at(100, 10));
    QCOMPARE(reported.count(), taken < 0 ? 0 : 1);
}

void TestToneCurveEditorView::draggingMovesOnlyTheLevel_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<ToneCurvePoint>("stored");
    QTest::newRow("middle far above") << 2 << at(160, 400) << ToneCurvePoint {0.5, 1};
    QTest::newRow("middle far below") << 2 << at(20, -300) << ToneCurvePoint {0.5, 0};
    QTest::newRow("middle sideways") << 2 << at(190, 70) << ToneCurvePoint {0.5, 0.7};
    QTest::newRow("first keeps its x") << 0 << at(80, 30) << ToneCurvePoint {0, 0.3};
    QTest::newRow("last keeps its x") << 4 << at(10, 40) << ToneCurvePoint {1, 0.4};
}

void TestToneCurveEditorView::draggingMovesOnlyTheLevel()
{
    QFETCH(int, index);
    QFETCH(QPoint, to);
    QFETCH(ToneCurvePoint, stored);
    const ToneCurvePoint grabbed = ToneCurvePoint::neutralPoints().at(index);
    QSignalSpy reported(m_view.get(), &ToneCurveEditorView::pointsChanged);
    press(m_view.get(), at(grabbed.x * width, grabbed.y * height));
    drag(m_view.get(), to);
    release(m_view.get(), to);
    Points expected = ToneCurvePoint::neutralPoints();
    expected[index] = stored;
    QCOMPARE(lastReported(reported), expected);
    QCOMPARE(m_view->points(), expected);
    QVERIFY(!m_view->draggingIndex());
}

void TestToneCurveEditorView::everyDragStepIsReported()
{
    QSignalSpy reported(m_view.get(), &ToneCurveEditorView::pointsChanged);
    press(m_view.get(), at(150, 75));
    drag(m_view.get(), at(150, 80));
    drag(m_view.get(), at(150, 90));
    QCOMPARE(reported.count(), 2);
    QCOMPARE(lastReported(reported).at(3), (ToneCurvePoint {0.75, 0.9}));
    release(m_view.get(), at(150, 90));
    // The release reports the list once more.
    QCOMPARE(reported.count(), 3);
}

void TestToneCurveEditorView::aDoubleClickPutsThePointBackOnTheDiagonal()
{
    Points bent = ToneCurvePoint::neutralPoints();
    bent[3] = {0.75, 0.9};
    bent[1] = {0.25, 0.1};
    m_view->setPoints(bent);
    QSignalSpy reported(m_view.get(), &ToneCurveEditorView::pointsChanged);
    doubleClick(m_view.get(), at(150, 90));
    Points expected = bent;
    expected[3] = {0.75, 0.75};
    QCOMPARE(lastReported(reported), expected);
    // A double-click never starts a drag.
    QVERIFY(!m_view->draggingIndex());
    const qsizetype count = reported.count();
    drag(m_view.get(), at(150, 10));
    QCOMPARE(reported.count(), count);
}

void TestToneCurveEditorView::aDoubleClickOnEmptySpaceReportsNothing()
{
    QSignalSpy reported(m_view.get(), &ToneCurveEditorView::pointsChanged);
    doubleClick(m_view.get(), at(100, 95));
    QCOMPARE(reported.count(), 0);
    QCOMPARE(m_view->points(), ToneCurvePoint::neutralPoints());
}

void TestToneCurveEditorView::aPressAndReleaseReportsTheUnchangedListOnce()
{
    QSignalSpy reported(m_view.get(), &ToneCurveEditorView::pointsChanged);
    press(m_view.get(), at(50, 25));
    release(m_view.get(), at(50, 25));
    QCOMPARE(reported.count(), 1);
    QCOMPARE(lastReported(reported), ToneCurvePoint::neutralPoints());
}

void TestToneCurveEditorView::aFlatViewComputesWithAHeightOfOne()
{
    m_view->setFixedSize(width, 1);
    QSignalSpy reported(m_view.get(), &ToneCurveEditorView::pointsChanged);
    // At a height of 1 every point lies within a point of the line; the middle one is at x 100.
    press(m_view.get(), QPointF(100, 0.5));
    QCOMPARE(m_view->draggingIndex(), std::optional<int>(2));
    drag(m_view.get(), QPointF(100, 0.6)); // 0.4 up from the bottom edge
    QCOMPARE(lastReported(reported).at(2).y, 0.4);
    m_view->setFixedSize(width, 0);
    drag(m_view.get(), QPointF(100, -0.25)); // 0.25 up, over a height taken as 1
    QCOMPARE(lastReported(reported).at(2).y, 0.25);
}

void TestToneCurveEditorView::curvesOfAnotherLengthNeverReadPastTheirEnd()
{
    // Seven points: the sixth has no neutral counterpart; it goes back to the diagonal at its own
    // x, and keeps its x while dragged.
    const Points seven {{0, 0.1}, {0.1, 0.3}, {0.3, 0.2}, {0.5, 0.5}, {0.7, 0.6}, {0.9, 0.6}, {1, 0.9}};
    m_view->setPoints(seven);
    QSignalSpy reported(m_view.get(), &ToneCurveEditorView::pointsChanged);
    doubleClick(m_view.get(), at(180, 60));
    QCOMPARE(lastReported(reported).at(5), (ToneCurvePoint {0.9, 0.9}));
    press(m_view.get(), at(60, 20));
    drag(m_view.get(), at(10, 80));
    QCOMPARE(lastReported(reported).at(2), (ToneCurvePoint {0.3, 0.8}));
    release(m_view.get(), at(10, 80));

    // One point: a drag moves it; no curve is drawn through it, and painting does not fail.
    m_view->setPoints({{0.5, 0.5}});
    press(m_view.get(), at(100, 50));
    drag(m_view.get(), at(100, 70));
    QCOMPARE(lastReported(reported), (Points {{0.5, 0.7}}));
    release(m_view.get(), at(100, 70));
    m_view->setPoints({});
    doubleClick(m_view.get(), at(100, 50));
    QCOMPARE(lastReported(reported), (Points {{0.5, 0.7}}));
    QVERIFY(!m_view->grab().isNull());
}

void TestToneCurveEditorView::pointsFromElsewhereReportNothing()
{
    QSignalSpy reported(m_view.get(), &ToneCurveEditorView::pointsChanged);
    const Points matte {{0, 0.07}, {0.25, 0.29}, {0.5, 0.52}, {0.75, 0.76}, {1, 0.94}};
    m_view->setPoints(matte);
    QCOMPARE(m_view->points(), matte);
    QCOMPARE(reported.count(), 0);
}

void TestToneCurveEditorView::theCurvePassesThroughEveryPoint()
{
    const QList<QPointF> places {{0, 0}, {50, 17}, {100, 50}, {150, 83}, {200, 100}};
    const QPainterPath path = ToneCurveEditorView::catmullRom(places);
    QCOMPARE(path.elementCount(), 1 + 3 * 4); // a move and four cubic segments
    for (int segment = 0; segment <= 4; ++segment) {
        const QPainterPath::Element element = path.elementAt(segment == 0 ? 0 : 3 * segment);
        QCOMPARE(QPointF(element), places.at(segment));
    }
    // The first control point uses the first point twice: p0 + (p1 - p0) / 6.
    QCOMPARE(QPointF(path.elementAt(1)), QPointF(50.0 / 6, 17.0 / 6));
    // Inner tangents run from the neighbours: p1 + (p2 - p0) / 6.
    QCOMPARE(QPointF(path.elementAt(4)), QPointF(50 + 100.0 / 6, 17 + 50.0 / 6));
    // The neutral curve is the straight diagonal.
    const QPainterPath straight
        = ToneCurveEditorView::catmullRom({{0, 0}, {50, 25}, {100, 50}, {150, 75}, {200, 100}});
    for (int i = 0; i < straight.elementCount(); ++i)
        QCOMPARE(straight.elementAt(i).y * 2, straight.elementAt(i).x);
}

void TestToneCurveEditorView::fewerThanTwoPointsMakeNoCurve()
{
    QVERIFY(ToneCurveEditorView::catmullRom({}).isEmpty());
    QVERIFY(ToneCurveEditorView::catmullRom({{10, 10}}).isEmpty());
    QCOMPARE(ToneCurveEditorView::catmullRom({{0, 0}, {10, 10}}).elementCount(), 4);
}

QTEST_MAIN(TestToneCurveEditorView)
#include "TestToneCurveEditorView.moc"
