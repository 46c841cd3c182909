/*
 * Tests the smart colour strip in two ways. Most tests push hand-made content into a bare strip
 * and watch its signals, chips, pill and dots. The later ones take a strip from
 * SmartColorStripWiring, where a click changes the model's settings and a changed setting comes
 * back as new content. Flash and hold times are measured by advancing m_clock in small steps
 * around each limit, so the steps in a test add up and must not be reordered.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "BorderColorCoding.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "SmartColorChip.h"
#include "SmartColorDots.h"
#include "SmartColorModeLabel.h"
#include "SmartColorPill.h"
#include "SmartColorStrip.h"
#include "SmartColorStripWiring.h"
#include "SmartLooks.h"

#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Mode = SmartColorMode;

namespace {

// All seven differ, so the colour in a signal tells which chip sent it. A colour's index is the
// position of its chip.
QList<QColor> sevenColors()
{
    return {QColor(200, 30, 30), QColor(30, 200, 30), QColor(240, 240, 200), QColor(20, 20, 40),
        QColor(120, 90, 60), QColor(128, 128, 128), QColor(250, 0, 200)};
}

// Mode and pair are both passed each time, because the strip has to pick one by the number of
// frames and ignore the other.
SmartColorStripContent content(
    bool twoFrames, Mode mode, long long pair, QList<QColor> colors = sevenColors())
{
    SmartColorStripContent result;
    result.colors = std::move(colors);
    result.doubleBorderEnabled = twoFrames;
    result.autoMode = mode;
    result.autoPairIndex = pair;
    return result;
}

QString pairText(Mode first, Mode second)
{
    // Circled digits one and two mark the frames, with two spaces between the halves. The text is
    // compared whole, so the spacing has to match the pill's label exactly.
    return QStringLiteral("\u2460 ") + pillLabel(first) + QStringLiteral("  \u2461 ") + pillLabel(second);
}

} // namespace

// The smart-colour strip on the virtual clock: what it shows for the smart-colour settings, its
// chips' clicks and holds, and, wired to a real model, what its controls change.
class TestSmartColorStrip : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // The tests read discScale directly at its end value, so no transition may be in progress.
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void showsTheModeOrPair_data();
    void showsTheModeOrPair();
    void thePillKeepsOneWidth_data();
    void thePillKeepsOneWidth();
    void withoutColoursThePlaceholdersDoNothing();
    void theHintTakesASecondLineOnlyWhenCrowded();
    void aClickGivesTheFirstFrameItsColour_data();
    void aClickGivesTheFirstFrameItsColour();
    void aHoldWithTwoFramesGoesToTheSecondFrame();
    void aHoldWithOneFrameIsAClick();
    void movingAwayWhileHoldingIsNoHold();
    void movingNoFurtherThanTheSlopStillHolds();
    void anEarlierFlashEndEndsALaterFlash();

    void pickedColoursReachTheFramesWithAFullRender();
    void thePillAndTitleStepAndSwitchTheModel();
    void theStripFollowsTheSettings();
    void aStoredPairOutsideTheTableShowsOff();

private:
    void press(SmartColorChip* chip);
    void release(SmartColorChip* chip);
    std::unique_ptr<SmartColorStrip> wiredStrip();

    // A bare strip, not connected to the model; the wired tests make their own strip as a local.
    std::unique_ptr<SmartColorStrip> m_strip;
};

void TestSmartColorStrip::init()
{
    setUpModelTest();
    makePixelModel();
    m_strip = std::make_unique<SmartColorStrip>();
    m_strip->resize(600, 60);
    m_strip->show();
}

void TestSmartColorStrip::cleanup()
{
    m_strip.reset();
    // A render may still be running after a wired test, so it is waited out before the model is
    // torn down.
    if (m_model)
        m_model->livePreview().waitForPreviewRenders();
    tearDownModelTest();
}

void TestSmartColorStrip::press(SmartColorChip* chip)
{
    // The press point is fixed at 12,12, and the two slop tests measure their movement from it.
    // Press and release are apart so that the clock can be advanced in between.
    QTest::mousePress(chip, Qt::LeftButton, {}, QPoint(12, 12));
}

void TestSmartColorStrip::release(SmartColorChip* chip)
{
    QTest::mouseRelease(chip, Qt::LeftButton, {}, QPoint(12, 12));
}

// With one frame there are 8 dots, "none" and seven modes; with two there are 27, "off" and 26
// pairs. Dot 0 lit means off, while -1 means that the stored number has no dot at all.
void TestSmartColorStrip::showsTheModeOrPair_data()
{
    QTest::addColumn<bool>("twoFrames");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<long long>("pair");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QList<int>>("rings");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("dots");
    QTest::addColumn<int>("highlighted"); // -1: none

    // The expected labels are made here, while the table is built, so the same language must still
    // be set when the rows run.
    const QString off = L10n::t(L10nKey::smartColorOff);
    // Chips count from 0 without "none" and dots count from 0 with it, so dark is chip 3 but dot
    // 4.
    QTest::newRow("one frame, dark: fourth chip, fifth dot")
        << false << Mode::dark << 0LL << true << QList<int> {3} << pillLabel(Mode::dark) << 8 << 4;
    // Pair 5 is stored but must be ignored, since pairs count only with two frames.
    QTest::newRow("one frame, no mode")
        << false << Mode::none << 5LL << false << QList<int> {} << off << 8 << 0;
    QTest::newRow("two frames, pair 2: vibrant and dark")
        << true << Mode::none << 2LL << true << QList<int> {1, 3} << pairText(Mode::vibrant, Mode::dark) << 27
        << 2;
    // The reverse case: light is stored, but with two frames only the pair decides.
    QTest::newRow("two frames, no pair though a mode is stored")
        << true << Mode::light << 0LL << false << QList<int> {} << off << 27 << 0;
    QTest::newRow("pair 1 rings the edge chip") << true << Mode::none << 1LL << true << QList<int> {0, 4}
                                                << pairText(Mode::dominant, Mode::edge) << 27 << 1;
    // The label names average first, yet the rings read 4, 5, because the test collects them by
    // position and not by frame.
    QTest::newRow("pair 26 rings the edge chip") << true << Mode::none << 26LL << true << QList<int> {4, 5}
                                                 << pairText(Mode::average, Mode::edge) << 27 << 26;
    // The last pair is 26, so 27 is the first number past the end.
    QTest::newRow("pair 27 is outside the table")
        << true << Mode::dark << 27LL << false << QList<int> {} << off << 27 << -1;
    QTest::newRow("a negative pair is none")
        << true << Mode::none << -3LL << false << QList<int> {} << off << 27 << -1;
    // Needs more than 32 bits, which the long long index can hold; it is still treated as off.
    QTest::newRow("a huge pair is none")
        << true << Mode::none << 5000000000LL << false << QList<int> {} << off << 27 << -1;
}

void TestSmartColorStrip::showsTheModeOrPair()
{
    QFETCH(bool, twoFrames);
    QFETCH(Mode, mode);
    QFETCH(long long, pair);
    QFETCH(bool, active);
    QFETCH(QList<int>, rings);
    QFETCH(QString, label);
    QFETCH(int, dots);
    QFETCH(int, highlighted);

    m_strip->setContent(content(twoFrames, mode, pair));
    QCOMPARE(m_strip->content().isActive(), active);
    QList<int> ringed;
    for (int position = 0; position < SmartColorStripContent::chipCount; ++position)
        if (m_strip->chip(position)->isAutoActive())
            ringed.append(position);
    QCOMPARE(ringed, rings);
    QCOMPARE(m_strip->pill()->label(), label);
    QCOMPARE(m_strip->pill()->isActive(), active);
    QCOMPARE(m_strip->dots()->count(), dots);
    // The dots report their current one as an optional, so -1 in the table becomes an empty value.
    QCOMPARE(m_strip->dots()->current(), highlighted < 0 ? std::nullopt : std::optional<int>(highlighted));
    // The button's tooltip names what a click would do, so it follows whether the strip is active
    // and not which mode or pair is shown.
    QCOMPARE(m_strip->titleButton()->toolTip(),
        L10n::t(active ? L10nKey::smartColorDeactivate : L10nKey::smartColorActivate));
    QCOMPARE(m_strip->hintLabel()->text(),
        L10n::t(twoFrames ? L10nKey::smartColorClickHintDouble : L10nKey::smartColorClickHintSingle));
}

void TestSmartColorStrip::thePillKeepsOneWidth_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("twoFrames");
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja")}) {
        QTest::addRow("%s, one frame", qPrintable(code)) << code << false;
        QTest::addRow("%s, two frames", qPrintable(code)) << code << true;
    }
}

void TestSmartColorStrip::thePillKeepsOneWidth()
{
    QFETCH(QString, language);
    QFETCH(bool, twoFrames);
    L10n::setManualLanguageCode(language);
    // The width with everything off is the reference. The pill has to reserve room for its widest
    // label from the start, or it would change size on each step.
    m_strip->setContent(content(twoFrames, Mode::none, 0));
    const int width = m_strip->pill()->sizeHint().width();
    // Runs over pairs 1 to 26 or modes 1 to 7; the cast relies on the modes being numbered in the
    // order in which they are stepped through.
    for (int position = 1; position < (twoFrames ? 27 : 8); ++position) {
        m_strip->setContent(
            twoFrames ? content(true, Mode::none, position) : content(false, Mode(position), 0));
        QCOMPARE(m_strip->pill()->sizeHint().width(), width);
        // The label shows whole in the room the pill keeps.
        const double room = width - 2 * (10 + 6 + 4);
        // The label has to fit into the pill's width less 40, 20 on each side: a pill 200 wide
        // leaves 160. It is measured with drawnFont() so that the widths match what is painted.
        QVERIFY2(
            QFontMetricsF(m_strip->pill()->drawnFont()).horizontalAdvance(m_strip->pill()->label()) <= room,
            qPrintable(m_strip->pill()->label()));
    }
    // The language is global to L10n and would otherwise carry over into the tests that follow.
    L10n::setManualLanguageCode(std::nullopt);
}

void TestSmartColorStrip::withoutColoursThePlaceholdersDoNothing()
{
    // A mode is stored although there are no colours, so the strip is active but has nothing to
    // pick from.
    m_strip->setContent(content(false, Mode::dominant, 0, {}));
    QVERIFY(m_strip->placeholderDiscs()->isVisible());
    for (int position = 0; position < SmartColorStripContent::chipCount; ++position)
        QVERIFY(!m_strip->chip(position)->isVisible());
    QCOMPARE(m_strip->hintLabel()->text(), L10n::t(L10nKey::smartColorLoadHint));
    QSignalSpy primary(m_strip.get(), &SmartColorStrip::onPickPrimary);
    QSignalSpy toggle(m_strip.get(), &SmartColorStrip::onToggle);
    QSignalSpy next(m_strip.get(), &SmartColorStrip::onCycleNext);
    QSignalSpy previous(m_strip.get(), &SmartColorStrip::onCyclePrev);
    // The click lands on the discs where a chip would otherwise be, and must not report a colour.
    QTest::mouseClick(m_strip->placeholderDiscs(), Qt::LeftButton, {}, QPoint(10, 12));
    QCOMPARE(primary.count(), 0);
    // The title and the pill still work: the model then only changes the stored mode or pair.
    QTest::mouseClick(m_strip->titleButton(), Qt::LeftButton);
    QTest::mouseClick(m_strip->pill()->nextHalf(), Qt::LeftButton);
    QTest::mouseClick(m_strip->pill()->previousHalf(), Qt::LeftButton);
    QCOMPARE(toggle.count(), 1);
    QCOMPARE(next.count(), 1);
    QCOMPARE(previous.count(), 1);
}

void TestSmartColorStrip::theHintTakesASecondLineOnlyWhenCrowded()
{
    m_strip->setContent(content(true, Mode::none, 0, {}));
    // The height comes from the strip's own size hint, so at a width of 600 it has the room it
    // asks for and the hint should need one line.
    m_strip->resize(600, m_strip->sizeHint().height());
    QCoreApplication::processEvents();
    const int line = m_strip->hintLabel()->fontMetrics().height();
    // Less than two line heights means a single line, whatever margin the label adds.
    QVERIFY(m_strip->hintLabel()->height() < 2 * line);
    // Short of room, the strip grows by a line rather than cut the hint.
    const int roomy = m_strip->sizeHint().height();
    // Only the width shrinks, to the least the strip allows. Events have to run before the size
    // hint is read again, so that the strip can react to its new width.
    m_strip->resize(m_strip->minimumSizeHint().width(), roomy);
    QCoreApplication::processEvents();
    // With a line of 16 and a former height of 60, at least 75 is expected; the 1 allows for
    // rounding.
    QVERIFY(m_strip->sizeHint().height() >= roomy + line - 1);
}

void TestSmartColorStrip::aClickGivesTheFirstFrameItsColour_data()
{
    QTest::addColumn<bool>("twoFrames");
    QTest::newRow("one frame") << false;
    QTest::newRow("two frames") << true;
}

void TestSmartColorStrip::aClickGivesTheFirstFrameItsColour()
{
    QFETCH(bool, twoFrames);
    m_strip->setContent(content(twoFrames, Mode::none, 0));
    QSignalSpy primary(m_strip.get(), &SmartColorStrip::onPickPrimary);
    QSignalSpy secondary(m_strip.get(), &SmartColorStrip::onPickSecondary);
    SmartColorChip* chip = m_strip->chip(2);
    // Press and release come with no clock time between them, so the hold cannot become due.
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(primary.count(), 1);
    QCOMPARE(primary.first().first().value<QColor>(), sevenColors()[2]);
    QCOMPARE(secondary.count(), 0);
    QVERIFY(chip->isFlashing());
    QCOMPARE(chip->discScale(), SmartColorChip::flashScale);
    // The flash is still on after 0.21 s and gone after 0.23 s in total, which pins its length
    // between the two without testing the exact edge.
    m_clock.advanceSeconds(0.21);
    QVERIFY(chip->isFlashing());
    m_clock.advanceSeconds(0.02);
    QVERIFY(!chip->isFlashing());
    QCOMPARE(chip->discScale(), 1.0);
}

void TestSmartColorStrip::aHoldWithTwoFramesGoesToTheSecondFrame()
{
    m_strip->setContent(content(true, Mode::none, 0));
    QSignalSpy primary(m_strip.get(), &SmartColorStrip::onPickPrimary);
    QSignalSpy secondary(m_strip.get(), &SmartColorStrip::onPickSecondary);
    SmartColorChip* chip = m_strip->chip(4);
    press(chip);
    // At 0.49 s nothing may have happened, and at 0.51 s the hold has to have acted, so its time
    // limit lies in between.
    m_clock.advanceSeconds(0.49);
    QCOMPARE(secondary.count(), 0);
    m_clock.advanceSeconds(0.02);
    // The hold acts once its time has passed, before the release.
    QCOMPARE(secondary.count(), 1);
    QCOMPARE(secondary.first().first().value<QColor>(), sevenColors()[4]);
    QVERIFY(chip->isFlashingSecondary());
    QVERIFY(!chip->isFlashing());
    QCOMPARE(chip->discScale(), SmartColorChip::secondaryFlashScale);
    release(chip);
    QCOMPARE(primary.count(), 0);
    // The hold came 0.01 s ago: its flash lasts 0.28 s from then.
    m_clock.advanceSeconds(0.26);
    // Counted from the press, this is 0.77 s, or 0.27 s into the flash; the next step reaches 0.79
    // s, or 0.29 s, just past its end.
    QVERIFY(chip->isFlashingSecondary());
    m_clock.advanceSeconds(0.02);
    QVERIFY(!chip->isFlashingSecondary());
    QCOMPARE(chip->discScale(), 1.0);
}

void TestSmartColorStrip::aHoldWithOneFrameIsAClick()
{
    m_strip->setContent(content(false, Mode::none, 0));
    QSignalSpy primary(m_strip.get(), &SmartColorStrip::onPickPrimary);
    QSignalSpy secondary(m_strip.get(), &SmartColorStrip::onPickSecondary);
    SmartColorChip* chip = m_strip->chip(1);
    press(chip);
    // With no second frame to address, the hold falls back to the first frame's colour, and does
    // so while the button is still down.
    m_clock.advanceSeconds(0.51);
    QCOMPARE(primary.count(), 1);
    QVERIFY(chip->isFlashing());
    QCOMPARE(chip->discScale(), SmartColorChip::flashScale);
    release(chip);
    // The release of a hold is no second click.
    QCOMPARE(primary.count(), 1);
    QCOMPARE(secondary.count(), 0);
    // The release must not start a new flash either: 0.23 s later the one begun by the hold has
    // run out.
    m_clock.advanceSeconds(0.23);
    QVERIFY(!chip->isFlashing());
}

void TestSmartColorStrip::movingAwayWhileHoldingIsNoHold()
{
    m_strip->setContent(content(true, Mode::none, 0));
    QSignalSpy secondary(m_strip.get(), &SmartColorStrip::onPickSecondary);
    SmartColorChip* chip = m_strip->chip(0);
    press(chip);
    // 11 pixels below the press point, which has to stay more than longPressSlop for this test to
    // make sense. A move names no button of its own and lists the left one as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 23), chip->mapToGlobal(QPointF(12, 23)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chip, &move);
    m_clock.advanceSeconds(0.6);
    QCOMPARE(secondary.count(), 0);
}

void TestSmartColorStrip::movingNoFurtherThanTheSlopStillHolds()
{
    m_strip->setContent(content(true, Mode::none, 0));
    QSignalSpy secondary(m_strip.get(), &SmartColorStrip::onPickSecondary);
    SmartColorChip* chip = m_strip->chip(0);
    press(chip);
    // Exactly the slop away from the press.
    const QPointF movedTo(12, 12 + SmartColorChip::longPressSlop);
    // The limit is inclusive: moving by exactly longPressSlop keeps the hold alive, and only going
    // beyond it cancels.
    QMouseEvent move(
        QEvent::MouseMove, movedTo, chip->mapToGlobal(movedTo), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chip, &move);
    m_clock.advanceSeconds(0.6);
    QCOMPARE(secondary.count(), 1);
}

void TestSmartColorStrip::anEarlierFlashEndEndsALaterFlash()
{
    m_strip->setContent(content(false, Mode::none, 0));
    SmartColorChip* chip = m_strip->chip(0);
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(12, 12));
    m_clock.advanceSeconds(0.1);
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(12, 12));
    // The first click's end is not put off by the second.
    m_clock.advanceSeconds(0.13);
    // The second click is only 0.13 s old and alone would flash for at least 0.21 s. The flash is
    // off because the first click's end came due 0.23 s after that click.
    QVERIFY(!chip->isFlashing());
}

std::unique_ptr<SmartColorStrip> TestSmartColorStrip::wiredStrip()
{
    // makeStrip returns a plain pointer that the caller has to own. The strip works on m_model, so
    // it must be gone before cleanup, which holds as long as tests keep it in a local.
    auto strip = std::unique_ptr<SmartColorStrip>(SmartColorStripWiring::makeStrip(*m_model));
    strip->resize(600, 60);
    strip->show();
    return strip;
}

void TestSmartColorStrip::pickedColoursReachTheFramesWithAFullRender()
{
    // The colours have to be extracted before the strip is made, since the strip is compared with
    // them directly afterwards.
    loadPhotoColours();
    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(true);
    // Known starting colours show which frame a pick changed: 4, 5, 6 reads back as #040506 as
    // long as the second frame is untouched.
    settings.setPrimaryRGB(1, 2, 3);
    settings.setSecondaryRGB(4, 5, 6);
    // Finishes the render for the settings above, so that the one checked later can only come from
    // the click.
    settle();
    const auto strip = wiredStrip();
    const QList<QColor> colors = m_model->smartLooks().extractedColors();
    QCOMPARE(strip->content().colors, colors);

    // True when the last finished render was made from the settings as they are now, and false
    // while one is still due.
    const auto current = [this] {
        return m_model->livePreview().lastRenderedPreviewSignature()
            == m_model->livePreview().previewSignature(
                m_model->livePreview().previewSourceURL(), std::nullopt);
    };
    QTest::mouseClick(strip->chip(3), Qt::LeftButton, {}, QPoint(12, 12));
    QCOMPARE(settings.primaryColor(), BorderColorCoding::srgbColor(colors[3]));
    QCOMPARE(settings.secondaryHex(), QStringLiteral("#040506"));
    // A full render after the normal pause, not a small one at once.
    settle(0.02);
    // Still out of date after 0.02 s and up to date after 0.13 s in total, so the render waits for
    // a pause that ends between the two.
    QVERIFY(!current());
    settle(0.11);
    QVERIFY(current());
    QCOMPARE(m_model->livePreview().lastRenderedPreviewQuality(), LivePreview::PreviewRenderQuality::full);

    // The hold is due at exactly 0.5 s. If it were missed, the release would count as a click and
    // change the first frame, which the last comparison would catch.
    press(strip->chip(6));
    m_clock.advanceSeconds(0.5);
    release(strip->chip(6));
    QCOMPARE(settings.secondaryColor(), BorderColorCoding::srgbColor(colors[6]));
    QCOMPARE(settings.primaryColor(), BorderColorCoding::srgbColor(colors[3]));
    // Lets the render started by the second pick finish while its strip still exists.
    settle();
}

void TestSmartColorStrip::thePillAndTitleStepAndSwitchTheModel()
{
    AppSettings& settings = m_model->settings();
    const auto strip = wiredStrip();
    // One frame: none, dominant, ... intense and round again.
    QTest::mouseClick(strip->pill()->nextHalf(), Qt::LeftButton);
    QCOMPARE(settings.smartColorMode(), Mode::dominant);
    QCOMPARE(strip->dots()->current(), 1);
    // Two steps back from dominant: the first reaches none, the second wraps round to intense.
    QTest::mouseClick(strip->pill()->previousHalf(), Qt::LeftButton);
    QTest::mouseClick(strip->pill()->previousHalf(), Qt::LeftButton);
    QCOMPARE(settings.smartColorMode(), Mode::intense);
    QTest::mouseClick(strip->titleButton(), Qt::LeftButton);
    QCOMPARE(settings.smartColorMode(), Mode::none);
    QVERIFY(!strip->content().isActive());
    // Switching on again brings back intense, the mode in use before the title switched it off,
    // and not the first of the list.
    QTest::mouseClick(strip->titleButton(), Qt::LeftButton);
    QCOMPARE(settings.smartColorMode(), Mode::intense);

    // Two frames: off and the 26 pairs, wrapping.
    settings.setDoubleBorderEnabled(true);
    QCOMPARE(strip->dots()->count(), 27);
    // The pair index starts at 0, so one step back wraps to 26 and one step forward returns to 0.
    QTest::mouseClick(strip->pill()->previousHalf(), Qt::LeftButton);
    QCOMPARE(settings.smartColorPairIndex(), 26);
    QTest::mouseClick(strip->pill()->nextHalf(), Qt::LeftButton);
    QCOMPARE(settings.smartColorPairIndex(), 0);
    // From off the title switches on pair 1 here, although 26 was passed on the way; compare
    // intense coming back above.
    QTest::mouseClick(strip->titleButton(), Qt::LeftButton);
    QCOMPARE(settings.smartColorPairIndex(), 1);
    QCOMPARE(strip->pill()->label(), pairText(Mode::dominant, Mode::edge));
}

void TestSmartColorStrip::theStripFollowsTheSettings()
{
    AppSettings& settings = m_model->settings();
    const auto strip = wiredStrip();
    // The new strip already shows the model's state: no photo is loaded, so it has placeholders
    // and no chips.
    QVERIFY(strip->placeholderDiscs()->isVisible());
    // The mode is set while there are no colours yet. The pill follows at once, and the ring on
    // the chip has to appear later, when the colours arrive.
    settings.setSmartColorMode(Mode::light);
    QCOMPARE(strip->pill()->label(), pillLabel(Mode::light));
    settings.setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    loadPhotoColours();
    // Chip 2 belongs to light. It must come up ringed although mode, appearance and colours
    // changed one after another.
    QVERIFY(strip->chip(2)->isVisible());
    QVERIFY(strip->chip(2)->isAutoActive());
    QVERIFY(!strip->placeholderDiscs()->isVisible());
    QCOMPARE(strip->chip(2)->accessibleName(), L10n::t(L10nKey::smartColorLight));
    settle();
}

void TestSmartColorStrip::aStoredPairOutsideTheTableShowsOff()
{
    // The number goes in through the stored settings, because stepping the pill wraps within 0 to
    // 26 and could not reach 40.
    remakeModel(QJsonObject {
        {QStringLiteral("doubleBorderEnabled"), true}, {QStringLiteral("smartColorPairIndex"), 40}});
    // Makes sure that loading kept the number as it was; a value corrected on load would leave the
    // checks below nothing to test.
    QCOMPARE(m_model->settings().smartColorPairIndex(), 40);
    loadPhotoColours();
    const auto strip = wiredStrip();
    QVERIFY(!strip->content().isActive());
    // No dot is lit, unlike a real "off", which lights dot 0.
    QCOMPARE(strip->dots()->current(), std::nullopt);
    QCOMPARE(strip->pill()->label(), L10n::t(L10nKey::smartColorOff));
    for (int position = 0; position < SmartColorStripContent::chipCount; ++position)
        QVERIFY(!strip->chip(position)->isAutoActive());
    // Shown as off, kept as stored.
    QCOMPARE(m_model->settings().smartColorPairIndex(), 40);
    settle();
}

QTEST_MAIN(TestSmartColorStrip)
#include "TestSmartColorStrip.moc"
