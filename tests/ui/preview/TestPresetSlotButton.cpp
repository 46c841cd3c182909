/*
 * Drives one PresetSlotButton with synthetic mouse, key and drag events while a VirtualClock
 * supplies the time, so hold lengths are exact and need no real waiting. init() builds the clock,
 * the tile and two signal spies afresh for each test row, and cleanup() takes them down in
 * reverse. In between, a test sends events, advances the clock and compares the spies' counts with
 * the state the tile reports.
 */
#include "Animations.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PresetSlotButton.h"
#include "Theme.h"
#include "VirtualClock.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(ColorScheme)

// One preset tile on the virtual clock: a press released in time is a tap, one held for 0.55 s is
// a long press with a flash and no tap, a press never fires into the next one; the tile's colours
// follow its marks; local files dragged over it light it up and reach its drop handler.
class TestPresetSlotButton : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tests read scales, flashes and highlights right after an event and expect their end
    // values, which a running animation would not have reached yet.
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void aReleaseInTimeIsATap_data();
    void aReleaseInTimeIsATap();
    void aHeldPressSavesOnceAndItsReleaseDoesNothing();
    void aPressDraggedOffTheTileIsStillATap();
    void anEarlierPressNeverFiresIntoALaterOne();
    void aTileHiddenMidPressEndsThePressAsNothing();
    void theKeyboardTaps();
    void colorsFollowTheMarks_data();
    void colorsFollowTheMarks();
    void aPressShrinksTheTile();
    void onlyLocalFilesLightUpTheTile_data();
    void onlyLocalFilesLightUpTheTile();
    void aDropReportsTheHandlersAnswer();
    void theNameFollowsTheLanguage();

private:
    void press(QPoint at = {20, 20}) { QTest::mousePress(m_tile.get(), Qt::LeftButton, {}, at); }
    void release(QPoint at = {20, 20}) { QTest::mouseRelease(m_tile.get(), Qt::LeftButton, {}, at); }

    // Each member leans on the ones above it: the spies listen to the tile, and the tile runs on
    // the clock. Destruction in reverse order of declaration suits that as well.
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<PresetSlotButton> m_tile;
    std::unique_ptr<QSignalSpy> m_taps;
    std::unique_ptr<QSignalSpy> m_longPresses;
};

void TestPresetSlotButton::init()
{
    // The clock comes before the tile so that virtual time is already in place when the tile is
    // constructed.
    m_clock = std::make_unique<VirtualClock>();
    // The index counts from zero, so this tile names itself as number 3.
    m_tile = std::make_unique<PresetSlotButton>(2);
    m_tile->resize(64, PresetSlotButton::tileHeight);
    m_tile->show();
    // A failed QVERIFY returns from init() at this point, before the spies are created.
    QVERIFY(QTest::qWaitForWindowExposed(m_tile.get()));
    m_taps = std::make_unique<QSignalSpy>(m_tile.get(), &PresetSlotButton::tapped);
    m_longPresses = std::make_unique<QSignalSpy>(m_tile.get(), &PresetSlotButton::longPressed);
}

void TestPresetSlotButton::cleanup()
{
    m_longPresses.reset();
    m_taps.reset();
    m_tile.reset();
    m_clock.reset();
    // Language and colour scheme outlive the tile. They are put back here and not in the tests,
    // because a failed QCOMPARE leaves a test early and would hand German or dark on to the next
    // one.
    L10n::setManualLanguageCode(std::nullopt);
    Theme::current().setScheme(ColorScheme::light);
}

void TestPresetSlotButton::aReleaseInTimeIsATap_data()
{
    QTest::addColumn<double>("heldFor");
    QTest::newRow("a click") << 0.0;
    QTest::newRow("held 0.3 s") << 0.3;
    // 0.54 s is 0.01 s short of the 0.55 s limit, so this row guards the limit from below.
    QTest::newRow("released just before the long press") << 0.54;
}

void TestPresetSlotButton::aReleaseInTimeIsATap()
{
    QFETCH(double, heldFor);
    press();
    QVERIFY(m_tile->isPressed());
    m_clock->advanceSeconds(heldFor);
    release();
    QCOMPARE(m_taps->count(), 1);
    QVERIFY(!m_tile->isPressed());
    // The check armed by the press is gone with it.
    m_clock->advanceSeconds(2);
    QCOMPARE(m_longPresses->count(), 0);
    QVERIFY(!m_tile->isFlashing());
}

void TestPresetSlotButton::aHeldPressSavesOnceAndItsReleaseDoesNothing()
{
    press();
    m_clock->advanceSeconds(0.54);
    QCOMPARE(m_longPresses->count(), 0);
    // This brings the hold to 0.55 s, and reaching the limit is enough to fire; the button is
    // still down, so the long press does not wait for the release.
    m_clock->advanceSeconds(0.01);
    QCOMPARE(m_longPresses->count(), 1);
    QVERIFY(m_tile->isFlashing());
    QVERIFY(m_tile->isPressed());
    // Moving while held neither fires again nor arms a new check.
    QTest::mouseMove(m_tile.get(), QPoint(30, 30));
    // The clock now stands at 1.00 s. The long press came at 0.55 s, so its flash was over at 0.83
    // s.
    m_clock->advanceSeconds(0.45);
    release();
    QCOMPARE(m_longPresses->count(), 1);
    QCOMPARE(m_taps->count(), 0);
    // The flash shows for 0.28 s after the long press, then fades.
    QVERIFY(!m_tile->isFlashing());
    // With animations off the fade takes no time, so the amount can be compared with exactly zero.
    QCOMPARE(m_tile->flashAmount(), 0.0);
}

void TestPresetSlotButton::aPressDraggedOffTheTileIsStillATap()
{
    press();
    m_clock->advanceSeconds(0.1);
    QTest::mouseMove(m_tile.get(), QPoint(-300, 200));
    m_clock->advanceSeconds(0.1);
    // The release goes straight to the tile although the point lies far outside it. A plain Qt
    // button would not report a click there, but this tile counts the tap after a hold of 0.2 s.
    release(QPoint(-300, 200));
    QCOMPARE(m_taps->count(), 1);
    QCOMPARE(m_longPresses->count(), 0);
}

void TestPresetSlotButton::anEarlierPressNeverFiresIntoALaterOne()
{
    // Pressed and released at 0.1 s, pressed again at 0.4 s: 0.55 s after the first press the
    // second is only 0.15 s old, which is no long press.
    press();
    m_clock->advanceSeconds(0.1);
    release();
    m_clock->advanceSeconds(0.3);
    press();
    // The clock stands at 0.9 s: a check left over from the first press would have been due at
    // 0.55 s, while the second press is 0.5 s old. The next step reaches 0.95 s, which is 0.4 plus
    // 0.55.
    m_clock->advanceSeconds(0.5);
    QCOMPARE(m_longPresses->count(), 0);
    QVERIFY(!m_tile->isFlashing());
    // Its own 0.55 s still count from the second press.
    m_clock->advanceSeconds(0.05);
    QCOMPARE(m_longPresses->count(), 1);
    release();
    QCOMPARE(m_taps->count(), 1); // only the first press
}

void TestPresetSlotButton::aTileHiddenMidPressEndsThePressAsNothing()
{
    press();
    m_clock->advanceSeconds(0.2);
    // No release is ever sent, so hiding alone has to clear the pressed state and drop the check
    // that was due at 0.55 s.
    m_tile->hide();
    m_clock->advanceSeconds(1);
    QCOMPARE(m_longPresses->count(), 0);
    QCOMPARE(m_taps->count(), 0);
    QVERIFY(!m_tile->isPressed());
}

void TestPresetSlotButton::theKeyboardTaps()
{
    m_tile->setFocus();
    // The key goes down and up without the clock moving, so a long press has no time to develop.
    QTest::keyClick(m_tile.get(), Qt::Key_Space);
    QCOMPARE(m_taps->count(), 1);
    QCOMPARE(m_longPresses->count(), 0);
}

void TestPresetSlotButton::colorsFollowTheMarks_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<ColorScheme>("scheme");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("stroke");
    QTest::addColumn<double>("lineWidth");

    QColor green = PanelColors::standardGreen();
    QColor red = PanelColors::standardRed();
    // The colour is taken by value, so setting the alpha changes a copy and green and red stay as
    // they are for the next rows.
    const auto at = [](QColor color, double alpha) {
        color.setAlphaF(float(alpha));
        return color;
    };
    QTest::newRow("active, light") << true << false << ColorScheme::light << at(green, 0.13)
                                   << at(green, 0.55) << 1.5;
    // The expected numbers equal those of the light row above, so the green of an active tile does
    // not depend on the scheme.
    QTest::newRow("active and modified: active wins")
        << true << true << ColorScheme::dark << at(green, 0.13) << at(green, 0.55) << 1.5;
    QTest::newRow("modified, dark") << false << true << ColorScheme::dark << at(red, 0.10) << at(red, 0.45)
                                    << 1.5;
    // A neutral tile at rest shows its fill thinned by a factor: 0.98 * 0.92 gives an alpha of
    // about 0.90. aPressShrinksTheTile() expects the full 0.98 while the tile is pressed.
    QTest::newRow("neither, dark") << false << false << ColorScheme::dark
                                   << QColor::fromRgbF(0.19f, 0.20f, 0.23f, 0.98f * 0.92f)
                                   << QColor::fromRgbF(1, 1, 1, 0.14f) << 0.5;
    QTest::newRow("neither, light") << false << false << ColorScheme::light
                                    << QColor::fromRgbF(0.95f, 0.958f, 0.972f, 0.99f * 0.96f)
                                    << QColor::fromRgbF(0, 0, 0, 0.10f) << 0.5;
}

void TestPresetSlotButton::colorsFollowTheMarks()
{
    QFETCH(bool, active);
    QFETCH(bool, modified);
    QFETCH(ColorScheme, scheme);
    QFETCH(QColor, fill);
    QFETCH(QColor, stroke);
    QFETCH(double, lineWidth);
    Theme::current().setScheme(scheme);
    m_tile->setMarks(active, modified);
    const PresetSlotButton::Colors shown = m_tile->shownColors();
    QCOMPARE(shown.fill, fill);
    QCOMPARE(shown.stroke, stroke);
    QCOMPARE(shown.lineWidth, lineWidth);
    // Either mark makes the label bold, even where active hides modified in the colours.
    QCOMPARE(m_tile->drawnFont().bold(), active || modified);
}

void TestPresetSlotButton::aPressShrinksTheTile()
{
    Theme::current().setScheme(ColorScheme::dark);
    // Read before the press, as the comparison further down needs the fill of the untouched tile,
    // about 0.90 in alpha.
    const QColor restingFill = m_tile->shownColors().fill;
    press();
    QCOMPARE(m_tile->pressScale(), PresetSlotButton::pressedScale);
    // Only a neutral tile deepens its fill while pressed.
    QCOMPARE(m_tile->shownColors().fill.alphaF(), 0.98f);
    QVERIFY(m_tile->shownColors().fill.alphaF() > restingFill.alphaF());
    // The shrunk tile leaves its corners bare; at rest its plate reaches them.
    const QImage pressed = m_tile->grab().toImage();
    release();
    const QImage resting = m_tile->grab().toImage();
    const int middle = PresetSlotButton::tileHeight / 2;
    // The sample lies one pixel in from the left edge at half height, and it only has to differ
    // between the two images.
    QVERIFY(pressed.pixelColor(1, middle) != resting.pixelColor(1, middle));

    m_tile->setMarks(true, false);
    const QColor activeFill = m_tile->shownColors().fill;
    press();
    QCOMPARE(m_tile->shownColors().fill, activeFill);
    QCOMPARE(m_tile->pressScale(), PresetSlotButton::pressedScale);
    release();
}

void TestPresetSlotButton::onlyLocalFilesLightUpTheTile_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a local file") << QList<QUrl> {QUrl::fromLocalFile("/tmp/a.jpg")} << QString() << true;
    // One local file among the links is enough for the tile to accept the drag.
    QTest::newRow("a web link and a local file")
        << QList<QUrl> {QUrl("https://example.com/a.jpg"), QUrl::fromLocalFile("/tmp/a.jpg")} << QString()
        << true;
    QTest::newRow("a web link only") << QList<QUrl> {QUrl("https://example.com/a.jpg")} << QString() << false;
    QTest::newRow("plain words") << QList<QUrl> {} << QStringLiteral("hello") << false;
}

void TestPresetSlotButton::onlyLocalFilesLightUpTheTile()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QMimeData data;
    // The setters are skipped for empty values, so the row with plain words carries no URL entry
    // at all and the rows with URLs get no text set.
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(m_tile.get(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QCOMPARE(m_tile->isDropTargeted(), accepted);
    QCOMPARE(m_tile->dropHighlight(), accepted ? 1.0 : 0.0);
    QDragLeaveEvent leave;
    // The leave event is sent after a refused drag too; the tile must then simply stay unlit.
    QCoreApplication::sendEvent(m_tile.get(), &leave);
    QVERIFY(!m_tile->isDropTargeted());
}

void TestPresetSlotButton::aDropReportsTheHandlersAnswer()
{
    int calls = 0;
    bool answer = true;
    // The tile keeps this handler while it borrows calls and answer by reference, so drops may be
    // sent only while this function is running.
    m_tile->setOnDropFiles([&](const QMimeData* data) {
        ++calls;
        return answer && data->hasUrls();
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.jpg")});
    for (const bool expected : {true, false}) {
        answer = expected;
        // The enter event lights the tile up first, so the check after the drop shows that either
        // answer of the handler puts it out.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_tile.get(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(m_tile.get(), &drop);
        QCOMPARE(drop.isAccepted(), expected);
        QVERIFY(!m_tile->isDropTargeted());
    }
    // Two rounds give two calls: the handler is asked once for each drop and not when the drag
    // enters.
    QCOMPARE(calls, 2);
    QCOMPARE(m_taps->count(), 0);
}

void TestPresetSlotButton::theNameFollowsTheLanguage()
{
    QCOMPARE(m_tile->accessibleName(), L10n::tf(L10nKey::presetSlotA11yFmt, 3));
    // The language changes while the tile exists, so the name has to be renewed without building a
    // new tile. The German text is written out to check against a fixed string instead of another
    // lookup.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    QCOMPARE(m_tile->accessibleName(), QStringLiteral("Vorgabe 3"));
    m_tile->setTooltipText(QStringLiteral("Preset 3\nHow to\n\nOne frame"));
    QCOMPARE(m_tile->toolTip(), QStringLiteral("Preset 3\nHow to\n\nOne frame"));
    // The description leaves out the first line of the tooltip, skips the blank one and joins the
    // rest with single spaces.
    QCOMPARE(m_tile->accessibleDescription(), QStringLiteral("How to One frame"));
}

QTEST_MAIN(TestPresetSlotButton)
#include "TestPresetSlotButton.moc"
