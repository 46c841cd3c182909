/*
 * Checks the tray icon at two levels: the pixels the painter draws, and the moments at which the
 * controller changes what the tray shows. The painter tests draw an image 72 pixels wide and probe
 * single points given in design units. The tray tests run a controller on a virtual clock with a
 * fake system appearance, and a hook gathers the icons it hands out in one list. They then compare
 * entries of that list with images drawn afresh by the painter, so a wrong drawing shows up in the
 * first group and wrong timing in the second.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "FakeSystemAppearance.h"
#include "ImageFixtures.h"
#include "PanelColors.h"
#include "PanelWindows.h"
#include "PopoverWindow.h"
#include "ShellTestSupport.h"
#include "StatusBarController.h"
#include "StatusIconPainter.h"
#include "TestDefaults.h"
#include "TrayProgress.h"
#include "VipsRuntime.h"
#include "VirtualClock.h"

#include <QDir>
#include <QIcon>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Large enough that a design unit is four pixels, so edges and dot centres fall on whole pixels.
constexpr int sample = 72;
// Works out at 4, so the design is 18 units wide and a probe at 9.5 units reads pixel 38.
constexpr double scale = sample / StatusIconPainter::designSize;

// Scales the point and cuts off the fraction: {2.6, 9.5} becomes 10.4 and 38, so pixel (10, 38) is
// read. The point has to lie inside the image, as nothing here checks it.
int alphaAt(const QImage& image, QPointF designPoint)
{
    return qAlpha(image.pixel(int(designPoint.x() * scale), int(designPoint.y() * scale)));
}

// Columns of the row through `designY` that are more than half covered.
int coveredColumns(const QImage& image, double designY)
{
    // The half-alpha limit below separates the bar from its track, which is still painted further
    // right but stays under alpha 80.
    const int y = int(designY * scale);
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += qAlpha(image.pixel(x, y)) >= 128 ? 1 : 0;
    return count;
}

// Brings a tray icon to the size and pixel format of the expected images. QImage counts two images
// of different formats as unequal, even when they look the same.
QImage picture(const QIcon& icon)
{
    return icon.pixmap(QSize(64, 64)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The 64 pixels must match the size that picture() asks for, and the halo is added because the
// icons on the tray carry it.
QImage expectedRest(const QColor& ink)
{
    return StatusIconPainter::withHalo(StatusIconPainter::restImage(64, ink));
}

// Takes the same frame number as the controller's spinnerFrame(), so a tray icon can be checked
// for both its bar and its dots.
QImage expectedProgress(double progress, int frame, const QColor& ink)
{
    return StatusIconPainter::withHalo(StatusIconPainter::progressImage(progress, frame, 64, ink));
}

const QColor black(0, 0, 0);

} // namespace

// The model, the controller, the clock and the held renders used below are not declared here; they
// come from ShellTestSupport.
class TestStatusIcon : public QObject, public ShellTestSupport
{
    Q_OBJECT
private Q_SLOTS:
    void rimShowsTheIconOnAnyPanel_data();
    void rimShowsTheIconOnAnyPanel();
    void initTestCase();
    void init();
    void cleanup();

    void restIconIsTwoNestedFrames();
    void inkFollowsThePanelScheme_data();
    void inkFollowsThePanelScheme();
    void progressDotsFadeBehindTheFrame_data();
    void progressDotsFadeBehindTheFrame();
    void progressBarWidth_data();
    void progressBarWidth();
    void spinnerBrightestDotFollowsTheFrame_data();
    void spinnerBrightestDotFollowsTheFrame();
    void flashKeepsTheShapeInYellow();

    void atRestTheTrayShowsTheFrames();
    void shortRunOnlyFlashes();
    void longRunShowsDotsAndBarThenRestsAgain();
    void desktopTurningDarkRedrawsTheIcon();
    void panelWindowsFollowTheSchemeThePanelDrawsIn();
    void schemeChangeRecoloursOnceThenRests();

private:
    void finishRun();

    // Stands in for the system's light or dark setting. It starts out light, which is why the tray
    // tests expect black ink until they switch it.
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    // Icons in the order the controller set them, so the last one is what the tray shows now.
    QList<QIcon> m_icons;
};

// Starts the image library once for the whole run. When this check fails, Qt Test runs none of the
// test functions.
void TestStatusIcon::initTestCase()
{
    QVERIFY(VipsRuntime::ensureStarted());
}

// The fakes come first because the model is built on top of them. The icon list is emptied before
// the controller is connected, since connecting already sets the first icon and
// atRestTheTrayShowsTheFrames looks for it without moving the clock.
void TestStatusIcon::init()
{
    m_defaults = std::make_unique<TestDefaults>();
    m_clock = std::make_unique<VirtualClock>();
    m_appearance = std::make_unique<FakeSystemAppearance>();
    makeHeldModel();
    m_icons.clear();
    TrayProgress::ProgressHooks hooks;
    hooks.setStatusIcon = [this](const QIcon& icon) { m_icons.append(icon); };
    hooks.setStatusToolTip = [](const QString&) {};
    connectController(hooks);
}

// Takes things down in the opposite order to init(), so the model is gone before the appearance,
// the clock and the defaults it was built with.
void TestStatusIcon::cleanup()
{
    tearDownHeldModel();
    m_appearance.reset();
    m_clock.reset();
    m_defaults.reset();
}

// Lets far more renders through than the runs of one and four files here need, then waits in real
// time for the queue to finish. A timeout leaves only this helper; the calling test goes on with
// the failure recorded.
void TestStatusIcon::finishRun()
{
    m_held->letThrough(1000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), runTimeout);
}

// Walks across the left side of the icon at half height: column 10 is in the outer frame, column
// 14 in the gap and column 19 in the inner frame. The remaining points make sure nothing is drawn
// in the middle or outside the frames.
void TestStatusIcon::restIconIsTwoNestedFrames()
{
    const QImage image = StatusIconPainter::restImage(sample, black);
    QCOMPARE(image.size(), QSize(sample, sample));
    QCOMPARE(alphaAt(image, {2.6, 9.5}), 255); // outer frame, left side
    QCOMPARE(alphaAt(image, {8.0, 4.1}), 255); // outer frame, top side
    QCOMPARE(alphaAt(image, {4.85, 9.5}), 255); // inner frame, left side
    QCOMPARE(alphaAt(image, {3.7, 9.5}), 0); // between the frames
    QCOMPARE(alphaAt(image, {8.0, 9.5}), 0); // inside the inner frame
    QCOMPARE(alphaAt(image, {15.5, 9.5}), 0); // right of the frames
    QCOMPARE(alphaAt(image, {8.0, 16.5}), 0); // below the frames
}

void TestStatusIcon::inkFollowsThePanelScheme_data()
{
    QTest::addColumn<ColorScheme>("scheme");
    QTest::addColumn<QColor>("ink");
    QTest::newRow("white on a dark panel") << ColorScheme::dark << QColor(255, 255, 255);
    QTest::newRow("black on a light panel") << ColorScheme::light << QColor(0, 0, 0);
}

void TestStatusIcon::inkFollowsThePanelScheme()
{
    QFETCH(ColorScheme, scheme);
    QFETCH(QColor, ink);
    const QColor drawn = StatusIconPainter::inkColor(scheme);
    QCOMPARE(drawn, ink);
    // The pixel read back lies in the left side of the outer frame, which is fully opaque, so its
    // colour is the ink itself without any blending.
    const QImage image = StatusIconPainter::restImage(sample, drawn);
    QCOMPARE(QColor::fromRgba(image.pixel(int(2.6 * scale), int(9.5 * scale))), ink);
}

// The dots are numbered clockwise from the top. The one whose number equals the frame modulo four
// is full, and each further one clockwise is a quarter weaker. For frame 6 that is dot 2 at the
// bottom, then left 0.75, top 0.5 and right 0.25.
void TestStatusIcon::progressDotsFadeBehindTheFrame_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<QList<double>>("alphas"); // top, right, bottom, left
    QTest::newRow("frame 0: top brightest") << 0 << QList<double> {1.0, 0.75, 0.5, 0.25};
    QTest::newRow("frame 1: right brightest") << 1 << QList<double> {0.25, 1.0, 0.75, 0.5};
    QTest::newRow("frame 3: left brightest") << 3 << QList<double> {0.75, 0.5, 0.25, 1.0};
    QTest::newRow("frame 6 counts modulo four") << 6 << QList<double> {0.5, 0.25, 1.0, 0.75};
}

void TestStatusIcon::progressDotsFadeBehindTheFrame()
{
    QFETCH(int, frame);
    QFETCH(QList<double>, alphas);
    const QImage image = StatusIconPainter::progressImage(0.5, frame, sample, black);
    // Each dot sits 3.2 units from the point (9, 6), in the same order as the alphas above.
    const QList<QPointF> centres {{9.0, 2.8}, {12.2, 6.0}, {9.0, 9.2}, {5.8, 6.0}};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(StatusIconPainter::progressDotRect(k).center(), centres[k]);
        // The value is checked twice, as computed and as painted. A weight of 0.75 should give 191
        // of 255, and the painted pixel may be off by two for rounding.
        QCOMPARE(StatusIconPainter::progressDotAlpha(k, frame), alphas[k]);
        QVERIFY2(
            qAbs(alphaAt(image, centres[k]) - qRound(alphas[k] * 255)) <= 2, qPrintable(QString::number(k)));
    }
    QCOMPARE(alphaAt(image, {9.0, 6.0}), 0); // the middle between the dots stays clear
}

// The bar is 15 units long times the progress, held between 3 and 15. A tenth would be 1.5 and is
// raised to 3, a half gives 7.5, and 1.4 would be 21 and is cut to 15.
void TestStatusIcon::progressBarWidth_data()
{
    QTest::addColumn<double>("progress");
    QTest::addColumn<double>("width");
    QTest::newRow("nothing done yet still shows a stub") << 0.0 << 3.0;
    QTest::newRow("a tenth is below the stub") << 0.1 << 3.0;
    QTest::newRow("half") << 0.5 << 7.5;
    QTest::newRow("all done fills the track") << 1.0 << 15.0;
    QTest::newRow("more than all stays in the track") << 1.4 << 15.0;
}

void TestStatusIcon::progressBarWidth()
{
    QFETCH(double, progress);
    QFETCH(double, width);
    QCOMPARE(StatusIconPainter::progressBarRect(progress), QRectF(1.5, 12.5, width, 3));
    const QImage image = StatusIconPainter::progressImage(progress, 0, sample, black);
    const double centreY = StatusIconPainter::progressTrackRect().center().y();
    // Half progress should cover 7.5 times 4, so 30 columns. Two columns either way are allowed
    // for the ends of the bar.
    QVERIFY(qAbs(coveredColumns(image, centreY) - width * scale) <= 2);
    // The track shows faintly to its right end.
    QVERIFY(alphaAt(image, {16.2, centreY}) > 30);
    // A full bar reaches from 1.5 to 16.5 and so covers the probe at 16.2, where the track alone
    // can no longer be seen. The upper limit therefore counts just for the shorter bars.
    QVERIFY(alphaAt(image, {16.2, centreY}) < 80 || width == 15.0);
}

void TestStatusIcon::spinnerBrightestDotFollowsTheFrame_data()
{
    QTest::addColumn<int>("frame");
    QTest::newRow("frame 0 at the top") << 0;
    QTest::newRow("frame 2 at the right") << 2;
    QTest::newRow("frame 5 at the lower left") << 5;
}

// The spinner has eight dots on a circle of radius 5.5 around (9, 9), numbered clockwise from the
// top, so dot 2 is at the right.
void TestStatusIcon::spinnerBrightestDotFollowsTheFrame()
{
    QFETCH(int, frame);
    QCOMPARE(StatusIconPainter::spinnerDotRect(0).center(), QPointF(9.0, 3.5));
    QVERIFY(qAbs(StatusIconPainter::spinnerDotRect(2).center().x() - 14.5) < 1e-9);
    QVERIFY(qAbs(StatusIconPainter::spinnerDotRect(2).center().y() - 9.0) < 1e-9);

    // A negative progress means the number of files is unknown, and the painter draws the ring of
    // eight dots in place of the four dots and the bar.
    const QImage image = StatusIconPainter::progressImage(-1, frame, sample, black);
    QCOMPARE(alphaAt(image, StatusIconPainter::spinnerDotRect(frame).center()), 255);
    // The dot just behind is the faintest; the one just ahead only a step dimmer than the head.
    QCOMPARE(StatusIconPainter::spinnerDotAlpha(frame + 7, frame), 0.15);
    // Seven dots ahead is the same place as one behind, since the index wraps at eight: for frame
    // 2 it is dot 9, which is dot 1. An alpha of 0.15 gives 38 of 255.
    QVERIFY(qAbs(alphaAt(image, StatusIconPainter::spinnerDotRect(frame + 7).center()) - 38) <= 2);
    // From 1 down to 0.15 there are seven equal steps of 0.85 / 7, so the first dot ahead has
    // about 0.879, or 224 of 255.
    QVERIFY(qAbs(alphaAt(image, StatusIconPainter::spinnerDotRect(frame + 1).center())
                - qRound((1 - 0.85 / 7) * 255))
        <= 2);
    QCOMPARE(alphaAt(image, {9.0, 9.0}), 0);
    // No bar while the number of files is unknown: the track's two ends stay clear.
    QCOMPARE(alphaAt(image, {2.0, 14.0}), 0);
    // Both points lie within the track's area, and the spinner's lowest dot, centred on (9, 14.5),
    // is too far away to reach them.
    QCOMPARE(alphaAt(image, {16.0, 14.0}), 0);
}

// Tinting must change the colour and leave the coverage alone. The source image has clear, partly
// covered and full pixels, so all three kinds are compared.
void TestStatusIcon::flashKeepsTheShapeInYellow()
{
    const QImage original = StatusIconPainter::progressImage(0.5, 1, sample, black);
    const QImage flashed = StatusIconPainter::tinted(original, StatusIconPainter::flashColor());
    QCOMPARE(flashed.size(), original.size());
    for (int y = 0; y < sample; ++y) {
        for (int x = 0; x < sample; ++x) {
            const QRgb before = original.pixel(x, y);
            const QRgb after = flashed.pixel(x, y);
            QVERIFY(qAbs(qAlpha(after) - qAlpha(before)) <= 1);
            // Colour is compared only where the pixel is fully opaque; partly covered pixels are
            // checked by their alpha alone.
            if (qAlpha(before) == 255)
                QCOMPARE(QColor::fromRgba(after), QColor(255, 204, 0));
        }
    }
}

void TestStatusIcon::atRestTheTrayShowsTheFrames()
{
    QVERIFY(!m_icons.isEmpty());
    QCOMPARE(picture(m_icons.last()), expectedRest(black));
    // The icon made on request has to match the one already pushed through the hook.
    QCOMPARE(picture(m_controller->progress().makeStatusTemplateIcon()), expectedRest(black));
    QVERIFY(!m_controller->progress().isSpinnerRunning());
}

// The spinner starts counting with the run, but the dots and bar come on only somewhere between
// 0.7 and 0.8 seconds, as this test and the next one show together. A run that ends before that
// goes straight from the frames to the yellow flash.
void TestStatusIcon::shortRunOnlyFlashes()
{
    startHeldRun(1);
    QVERIFY(m_controller->progress().isSpinnerRunning());
    // Marks where the run's own icons begin, so both loops below look at everything set since then
    // and not just at the last icon.
    const qsizetype before = m_icons.size();
    m_clock->advanceSeconds(0.7);
    for (qsizetype i = before; i < m_icons.size(); ++i)
        QCOMPARE(picture(m_icons[i]), expectedRest(black));
    QVERIFY(!m_controller->progress().isShowingProgressIndicator());

    finishRun();
    QVERIFY(!m_controller->progress().isSpinnerRunning());
    const QImage yellowRest = StatusIconPainter::withHalo(
        StatusIconPainter::tinted(StatusIconPainter::restImage(64, black), StatusIconPainter::flashColor()));
    for (qsizetype i = before; i < m_icons.size(); ++i) {
        const QImage shown = picture(m_icons[i]);
        QVERIFY(shown == expectedRest(black) || shown == yellowRest);
    }
    QCOMPARE(picture(m_icons.last()), yellowRest);
    // A quarter of a second is enough for the flash to be over and the black frames to be back.
    m_clock->advanceSeconds(0.25);
    QCOMPARE(picture(m_icons.last()), expectedRest(black));
}

// Four files make each finished one worth a quarter of the bar. The renders are held, so the run
// lasts as long as the test wants while the virtual clock moves the dots.
void TestStatusIcon::longRunShowsDotsAndBarThenRestsAgain()
{
    startHeldRun(4);
    m_clock->advanceSeconds(0.8);
    QVERIFY(m_controller->progress().isShowingProgressIndicator());
    QCOMPARE(m_controller->progress().spinnerFrame(), 1);
    QCOMPARE(picture(m_icons.last()), expectedProgress(0.0, 1, black));

    m_held->letThrough(1);
    // The render finishes in real time, apart from the virtual clock. Waiting for the count first
    // makes sure the icon drawn in the next 0.1 seconds already has one file of four in it.
    QTRY_COMPARE_WITH_TIMEOUT(m_model->batchQueue().processingDone(), 1, runTimeout);
    m_clock->advanceSeconds(0.1);
    QCOMPARE(picture(m_icons.last()), expectedProgress(0.25, 2, black));

    // Eight frames later the spinner has come round again.
    m_clock->advanceSeconds(0.65);
    QCOMPARE(m_controller->progress().spinnerFrame(), 0);
    QCOMPARE(picture(m_icons.last()), expectedProgress(0.25, 0, black));

    finishRun();
    QCOMPARE(picture(m_icons.last()),
        StatusIconPainter::withHalo(StatusIconPainter::tinted(
            StatusIconPainter::restImage(64, black), StatusIconPainter::flashColor())));
    // The flash ends as it does after a short run, and the list must then stop growing.
    m_clock->advanceSeconds(0.25);
    QCOMPARE(picture(m_icons.last()), expectedRest(black));
    // Stopped for good: time passing changes nothing any more.
    const qsizetype settled = m_icons.size();
    m_clock->advanceSeconds(2);
    QCOMPARE(m_icons.size(), settled);
}

void TestStatusIcon::panelWindowsFollowTheSchemeThePanelDrawsIn()
{
    // The panel follows the system, which turns dark: the fields and buttons in it must turn with it,
    // whatever the desktop's own palette says.
    const auto window
        = [this] { return m_controller->panelWindows().popover()->palette().color(QPalette::Window); };
    QCOMPARE(window(), PanelColors::palette(ColorScheme::light).color(QPalette::Window));
    m_appearance->switchTo(ColorScheme::dark);
    // The system's change gets 0.1 seconds on the clock and a round of events to reach the window,
    // while the chosen appearance further down needs the events alone.
    m_clock->advanceSeconds(0.1);
    QCoreApplication::processEvents();
    QCOMPARE(window(), PanelColors::palette(ColorScheme::dark).color(QPalette::Window));
    // A chosen appearance wins over the system's.
    m_model->settings().setInterfaceAppearanceMode(InterfaceAppearanceMode::light);
    QCoreApplication::processEvents();
    QCOMPARE(window(), PanelColors::palette(ColorScheme::light).color(QPalette::Window));
}

void TestStatusIcon::schemeChangeRecoloursOnceThenRests()
{
    // With the panel built, as the prewarm builds it: applying the new scheme to the windows must
    // not set off another read and another round of re-colouring.
    m_controller->panelWindows().ensurePopoverContentLoaded();
    // Moves five seconds on in steps of 0.1 and handles events after each step, so that a timer
    // which posts an event which starts another timer gets to run its course.
    const auto settle = [this] {
        for (int step = 0; step < 50; ++step) {
            m_clock->advanceSeconds(0.1);
            QCoreApplication::processEvents();
        }
    };
    // Lets the start-up work finish first, or its icons and announcements would be counted as part
    // of the scheme change.
    settle();
    QSignalSpy announced(&m_model->settings(), &AppSettings::observedSystemColorSchemeChanged);
    const qsizetype iconsBefore = m_icons.size();

    m_appearance->switchTo(ColorScheme::dark);
    settle();
    QCOMPARE(announced.count(), 1);
    // Exactly one new icon: a second one would mean the re-colouring had set itself off again.
    QCOMPARE(m_icons.size(), iconsBefore + 1);
    QCOMPARE(m_controller->panelWindows().popover()->palette().color(QPalette::Window),
        PanelColors::palette(ColorScheme::dark).color(QPalette::Window));

    // Nothing changes any more: nothing is read, announced or drawn.
    settle();
    QCOMPARE(announced.count(), 1);
    QCOMPARE(m_icons.size(), iconsBefore + 1);
}

// Black frames turn to white ones without a run or a click, just from the change in the system's
// appearance.
void TestStatusIcon::desktopTurningDarkRedrawsTheIcon()
{
    m_appearance->switchTo(ColorScheme::dark);
    m_clock->advanceSeconds(0.1);
    QCOMPARE(picture(m_icons.last()), expectedRest(QColor(255, 255, 255)));
}

void TestStatusIcon::rimShowsTheIconOnAnyPanel_data()
{
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<int>("rimLightness");
    QTest::newRow("black ink gets a light rim") << QColor(Qt::black) << 255;
    QTest::newRow("white ink gets a dark rim") << QColor(Qt::white) << 0;
}

// Draws a block of four by four pixels at 3 to 6, so the pixel at (2, 4) touches its left edge,
// (2, 2) touches only its corner and (0, 0) is well away. The local image hides the helper
// function of the same name.
void TestStatusIcon::rimShowsTheIconOnAnyPanel()
{
    QFETCH(QColor, ink);
    QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 7; ++x)
            picture.setPixelColor(x, y, ink);
    const QImage rimmed = StatusIconPainter::withHalo(picture);
    QCOMPARE(rimmed.pixelColor(4, 4).rgb(), ink.rgb()); // the ink itself is untouched
    const QColor rim = rimmed.pixelColor(2, 4);
    QVERIFY(rim.alpha() > 100);
    // Compares with the column of the data row: 255 for the white rim around black ink, 0 for the
    // black rim around white ink.
    QTEST(rim.lightness(), "rimLightness");
    QCOMPARE(rimmed.pixelColor(0, 0).alpha(), 0); // nothing beyond one pixel
    QCOMPARE(rimmed.pixelColor(2, 2).alpha(), 0); // the rim follows the edges, not the corners
}

QTEST_MAIN(TestStatusIcon)
#include "TestStatusIcon.moc"
