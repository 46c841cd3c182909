/*
 * Checks when a measured content height becomes a posted one, and how the panel's sizes are worked
 * out. A case writes measuredContentHeight into the PanelState, calls
 * publishPreferredHeightIfNeeded() and reads what the notification hub handed to m_posted. The
 * time of the last unforced post sits in the same PanelState, so the cases can read it back, and
 * time between posts passes on the fixture's m_clock. The window height, the preview area and the
 * crop share are tested by calling PanelSizes directly with plain numbers.
 */
#include "AppSettings.h"
#include "ModelTestFixture.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PanelHeightPublisher.h"
#include "PanelState.h"

#include <QTest>

using Measure = PanelState::Measure;

// The height the panel posts to its popover: forced posts on showing, rate-limited posts while it
// measures itself, none at all in the detached window; and the sizes bounded by the screen.
class TestPanelHeightPublisher : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { tearDownModelTest(); }

    void boundsTheWindowHeight_data();
    void boundsTheWindowHeight();
    void fitsThePreviewArea_data();
    void fitsThePreviewArea();

    void namesTheSharpCropShare_data();
    void namesTheSharpCropShare();
    void theDetachedWindowPostsNothing();
    void aForcedPostSkipsOnlyTinyChanges();
    void unforcedPostsAreHeldBack_data();
    void unforcedPostsAreHeldBack();
    void aForcedPostNeitherWaitsNorDelays();

private:
    // Measures the content at `height` and asks for an unforced post.
    void measure(double height);

    // The publisher is built from the state, so it is declared after it and destroyed before it.
    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PanelHeightPublisher> m_publisher;
    QList<double> m_posted;
};

void TestPanelHeightPublisher::init()
{
    setUpModelTest();
    makePixelModel();
    m_panel = std::make_unique<PanelState>();
    // A fixed 2000 leaves the heights measured here, 760.4 to 1000, well below it, so they are
    // posted as measured apart from the rounding.
    m_publisher = std::make_unique<PanelHeightPublisher>(*m_model, *m_panel, [] { return 2000.0; });
    m_posted.clear();
    NotificationHub::shared().subscribe(QString::fromLatin1(Notifications::menuPreferredHeightDidChange),
        m_panel.get(), [this](const QVariantMap& info) { m_posted.append(info.value("height").toDouble()); });
    m_model->settings().setPopoverHeight(600);
}

void TestPanelHeightPublisher::measure(double height)
{
    m_panel->setMeasure(Measure::measuredContentHeight, height);
    m_publisher->publishPreferredHeightIfNeeded(false);
}

void TestPanelHeightPublisher::boundsTheWindowHeight_data()
{
    QTest::addColumn<bool>("detached");
    QTest::addColumn<double>("measured");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<double>("screen");
    QTest::addColumn<double>("bounded");
    // Popover height 600 throughout.
    QTest::newRow("taller content than the popover") << false << 800.0 << false << 1000.0 << 800.0;
    // The popover's own height is the floor: the larger of 500 and 600 wins.
    QTest::newRow("shorter content keeps the popover") << false << 500.0 << false << 1000.0 << 600.0;
    QTest::newRow("a preview keeps the popover") << false << 800.0 << true << 1000.0 << 600.0;
    // The share is nine tenths of the screen: 1000 gives 900, less than the 1200 measured.
    QTest::newRow("the screen's share caps it") << false << 1200.0 << false << 1000.0 << 900.0;
    // Nine tenths of 600 is 540. The cap is applied after the floor, so the result falls below the
    // popover's 600.
    QTest::newRow("the popover's floor under a small screen") << false << 300.0 << false << 600.0 << 540.0;
    // Neither the floor of 600 nor the preview counts here, so the 300 measured stays.
    QTest::newRow("the detached window has no floor") << true << 300.0 << true << 1000.0 << 300.0;
}

void TestPanelHeightPublisher::boundsTheWindowHeight()
{
    QFETCH(bool, detached);
    QFETCH(double, measured);
    QFETCH(bool, preview);
    QFETCH(double, screen);
    QFETCH(double, bounded);
    // The fields go by position: detached, measured height, popover height, preview, screen.
    QCOMPARE(PanelSizes::boundedWindowHeight({detached, measured, 600, preview, screen}), bounded);
}

void TestPanelHeightPublisher::fitsThePreviewArea_data()
{
    QTest::addColumn<double>("measured");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<bool>("corners");
    QTest::addColumn<double>("height");
    // 700 - 490 leaves 210, and that is what the preview gets.
    QTest::newRow("a short panel, limited by what fits") << 700.0 << false << false << 210.0;
    QTest::newRow("exactly 760 is tall") << 760.0 << false << false << 270.0; // 760 - 490 fits less
    // 900 - 490 would leave 410, more than the 300 a tall panel gives its preview, so 300 wins.
    QTest::newRow("a tall panel") << 900.0 << false << false << 300.0;
    QTest::newRow("shadow and corners, raised to the floor") << 700.0 << true << true << 170.0;
    // The corners take 20 off the 300 of the row with the same height and no extras.
    QTest::newRow("corners once") << 900.0 << false << true << 280.0;
}

void TestPanelHeightPublisher::fitsThePreviewArea()
{
    QFETCH(double, measured);
    QFETCH(bool, shadow);
    QFETCH(bool, corners);
    QFETCH(double, height);
    QCOMPARE(PanelSizes::previewContainerHeight({false, measured, 600, false, 2000}, false, shadow, corners),
        height);
}

void TestPanelHeightPublisher::namesTheSharpCropShare_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("text");
    QTest::newRow("no zoom") << 1.0 << "100%";
    // Without the lower bound of 1, 100 / 0.5 would give 200%.
    QTest::newRow("below one counts as one") << 0.5 << "100%";
    QTest::newRow("a third") << 3.0 << "33%";
    // 100 / 200 = 0.5, rounded up to 1.
    QTest::newRow("a half percent rounds up") << 200.0 << "1%";
    // 100 / 1000 = 0.1 would round to 0, so here the floor of one percent decides, not the
    // rounding.
    QTest::newRow("never below one percent") << 1000.0 << "1%";
}

void TestPanelHeightPublisher::namesTheSharpCropShare()
{
    QFETCH(double, zoom);
    QFETCH(QString, text);
    QCOMPARE(PanelSizes::cropSharpnessScalePercentText(zoom), text);
}

void TestPanelHeightPublisher::theDetachedWindowPostsNothing()
{
    m_model->settings().setDetachedWindowMode(true);
    // Both ways of posting are tried, forced here and unforced below, since forcing gets past the
    // other limits but not past the detached mode.
    m_publisher->publishPreferredHeightIfNeeded(true);
    measure(900);
    QVERIFY(m_posted.isEmpty());
}

void TestPanelHeightPublisher::aForcedPostSkipsOnlyTinyChanges()
{
    m_panel->setMeasure(Measure::measuredContentHeight, 760.4);
    m_publisher->publishPreferredHeightIfNeeded(true);
    QCOMPARE(m_posted, QList<double> {760}); // the first always goes out, in whole pixels
    // 761.4 comes to 761, one pixel from the 760 posted last, so even a forced post is skipped.
    m_panel->setMeasure(Measure::measuredContentHeight, 761.4);
    m_publisher->publishPreferredHeightIfNeeded(true);
    QCOMPARE(m_posted.size(), 1);
    // 762 is two pixels away from 760, which is enough for a forced post.
    m_panel->setMeasure(Measure::measuredContentHeight, 762);
    m_publisher->publishPreferredHeightIfNeeded(true);
    QCOMPARE(m_posted, (QList<double> {760, 762}));
    // Forced posts leave this time at its starting value. Only unforced posts set it.
    QCOMPARE(m_panel->lastHeightPublishAt, Clock::distantPast());
}

// The one condition a case puts in the way of its second post. The others are kept out of the way,
// so a missing post can be traced to it.
enum class HoldBack {
    nothing,
    formatDropdown,
    blackAndWhiteDropdown,
    auraDropdown,
    suppressed,
    smallChange,
    tooSoon
};

void TestPanelHeightPublisher::unforcedPostsAreHeldBack_data()
{
    QTest::addColumn<HoldBack>("holdBack");
    QTest::addColumn<bool>("posted");
    QTest::newRow("nothing in the way") << HoldBack::nothing << true;
    QTest::newRow("the format dropdown") << HoldBack::formatDropdown << false;
    QTest::newRow("the black-and-white dropdown") << HoldBack::blackAndWhiteDropdown << false;
    QTest::newRow("the aura dropdown holds nothing") << HoldBack::auraDropdown << true;
    QTest::newRow("a stepped layout change") << HoldBack::suppressed << false;
    QTest::newRow("under 12 pixels") << HoldBack::smallChange << false;
    QTest::newRow("under 0.35 s after the last") << HoldBack::tooSoon << false;
}

void TestPanelHeightPublisher::unforcedPostsAreHeldBack()
{
    QFETCH(HoldBack, holdBack);
    QFETCH(bool, posted);
    // The first unforced post goes out and becomes the one that the second is compared with, in
    // height and in time.
    measure(800);
    QCOMPARE(m_posted, QList<double> {800});
    // The limit is 0.35 s: 0.3 s is too soon and 0.4 s is past it, so time stops the post in one
    // row only.
    m_clock.advanceSeconds(holdBack == HoldBack::tooSoon ? 0.3 : 0.4);

    // 100 pixels above the last post, far over the 12 needed, except where a case sets its own
    // value.
    double next = 900;
    switch (holdBack) {
    case HoldBack::nothing:
        break;
    case HoldBack::formatDropdown:
        m_panel->setOpenDropdown(PanelState::Dropdown::format);
        break;
    case HoldBack::blackAndWhiteDropdown:
        m_panel->setOpenDropdown(PanelState::Dropdown::blackAndWhite);
        break;
    case HoldBack::auraDropdown:
        m_panel->setOpenDropdown(PanelState::Dropdown::aura);
        break;
    case HoldBack::suppressed:
        // The clock does not move before the second measurement, so the hold is still running
        // then.
        m_panel->suppressHeightPublishUntil = m_clock.now() + seconds(0.1);
        break;
    case HoldBack::smallChange:
        // 811 - 800 = 11, one pixel short of the 12 an unforced post needs.
        next = 811;
        break;
    case HoldBack::tooSoon:
        break;
    }
    measure(next);
    QCOMPARE(m_posted.size(), posted ? 2 : 1);
    if (posted)
        QCOMPARE(m_panel->lastHeightPublishAt, m_clock.now());
}

void TestPanelHeightPublisher::aForcedPostNeitherWaitsNorDelays()
{
    measure(800);
    const Clock::TimePoint unforcedAt = m_panel->lastHeightPublishAt;
    m_panel->setMeasure(Measure::measuredContentHeight, 900);
    // The clock has not moved since the 800 went out, so an unforced post would have to wait here.
    m_publisher->publishPreferredHeightIfNeeded(true);
    QCOMPARE(m_posted, (QList<double> {800, 900}));
    QCOMPARE(m_panel->lastHeightPublishAt, unforcedAt);

    // The next unforced post counts from the unforced one, not from the forced one.
    m_clock.advanceSeconds(0.36);
    // 0.36 s is just past the limit of 0.35 s, and 1000 is 100 above the last post.
    measure(1000);
    QCOMPARE(m_posted, (QList<double> {800, 900, 1000}));
}

QTEST_MAIN(TestPanelHeightPublisher)
#include "TestPanelHeightPublisher.moc"
