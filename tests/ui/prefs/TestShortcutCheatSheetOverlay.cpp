/*
 * Tests the overlay view by itself, as a window without a panel. A helper sets the colour scheme,
 * builds the view, sizes it and presents it; the tests then read its card, grid, buttons and
 * colours, or compare pictures of it. Language and theme are shared by the whole process, so both
 * are put back after each test. The view only signals that printing or closing was asked for, and
 * the tests play its owner, which also hands it new groups after a change of language.
 */
#include "Animations.h"
#include "L10n.h"
#include "ShortcutCheatSheetData.h"
#include "ShortcutCheatSheetGrid.h"
#include "ShortcutCheatSheetGroupCard.h"
#include "ShortcutCheatSheetOverlayView.h"
#include "ShortcutKeyCap.h"
#include "ShortcutSheetToolbarButton.h"
#include "Theme.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

// The shortcut sheet in the panel: its card's size and columns, its content in the current
// language, its buttons and its two appearances.
class TestShortcutCheatSheetOverlay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tests expect presence() to be exactly 1.0 or 0.0 straight after a call, which a running
    // transition would not give.
    void initTestCase() { Animations::setEnabled(false); }
    void cleanup()
    {
        L10n::setManualLanguageCode(std::nullopt);
        // The helper sets a scheme for each overlay, dark unless told otherwise; this makes light
        // the state every test leaves behind.
        Theme::current().setScheme(ColorScheme::light);
    }

    void theCardFollowsTheArea_data();
    void theCardFollowsTheArea();
    void theCardsShowTheGroupsInTheCurrentLanguage();
    void theKeyCapsOfACardLineUpAndShowTheirWholeText_data();
    void theKeyCapsOfACardLineUpAndShowTheirWholeText();
    void theButtonsAskAndAreNamed();
    void theAppearanceRecoloursTheSheet();
    void presentAndDismissShowAndHide();
    void eachStopShowsItsFocus_data();
    void eachStopShowsItsFocus();
};

namespace {

// The caller owns the overlay. The scheme is set before it is built, so its first colours already
// belong to that scheme.
std::unique_ptr<ShortcutCheatSheetOverlayView> shownOverlay(
    const QSize& area, ColorScheme scheme = ColorScheme::dark)
{
    Theme::current().setScheme(scheme);
    // 138.0 is the least width of the key column, which the test of the key caps relies on. With
    // no parent the overlay is a window, and resize() sets the area around its card.
    auto overlay
        = std::make_unique<ShortcutCheatSheetOverlayView>(shortcutCheatSheetGroups(), 138.0, nullptr);
    overlay->resize(area);
    overlay->present();
    // Lets pending layout and show events run before a test measures anything.
    QCoreApplication::processEvents();
    return overlay;
}

} // namespace

void TestShortcutCheatSheetOverlay::theCardFollowsTheArea_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("card");
    QTest::addColumn<int>("columns");
    // The card leaves 16 points free on each side: 892 - 32 = 860 and 700 - 32 = 668. Two columns
    // begin at a card width of 860, so the 859 of the next row still gets one.
    QTest::newRow("wide enough for two columns") << QSize(892, 700) << QSize(860, 668) << 2;
    QTest::newRow("a point short of two columns") << QSize(891, 700) << QSize(859, 668) << 1;
    QTest::newRow("the panel's width") << QSize(620, 640) << QSize(588, 608) << 1;
    // 300 - 32 = 268 and 200 - 32 = 168 are both below the least size of 320 x 320, so the card
    // becomes larger than the area it lies in.
    QTest::newRow("smaller than the least card") << QSize(300, 200) << QSize(320, 320) << 1;
}

void TestShortcutCheatSheetOverlay::theCardFollowsTheArea()
{
    QFETCH(QSize, area);
    QFETCH(QSize, card);
    QFETCH(int, columns);
    // This first size gives a card 968 wide and so two columns, which means the one-column rows
    // also show that the count goes down again.
    auto overlay = shownOverlay(QSize(1000, 800));
    // Resized after it was laid out, as the panel's window is.
    overlay->resize(area);
    QCOMPARE(overlay->card()->size(), card);
    // Holds for the oversized card too: in an area of 300 x 200 it starts at (-10, -60), and its
    // centre is (149, 99) like that of the area.
    QCOMPARE(overlay->card()->geometry().center(), QRect(QPoint(0, 0), area).center());
    QCOMPARE(overlay->grid()->columnCount(), columns);
}

void TestShortcutCheatSheetOverlay::theCardsShowTheGroupsInTheCurrentLanguage()
{
    L10n::setManualLanguageCode(QStringLiteral("de"));
    auto overlay = shownOverlay(QSize(620, 700));
    const QList<ShortcutCheatSheetGroupCard*>& cards = overlay->grid()->cards();
    // Built under the same language as the overlay's own groups, so the texts can be compared one
    // by one. The ids differ with each build and are left out.
    const QList<ShortcutCheatSheetGroup> groups = shortcutCheatSheetGroups();
    QCOMPARE(cards.size(), 5);
    for (int g = 0; g < cards.size(); ++g) {
        QCOMPARE(cards.at(g)->titleLabel()->text(), groups.at(g).title);
        QCOMPARE(cards.at(g)->keyCaps().size(), groups.at(g).items.size());
        for (int i = 0; i < groups.at(g).items.size(); ++i) {
            QCOMPARE(cards.at(g)->keyCaps().at(i)->keys(), groups.at(g).items.at(i).keys);
            QCOMPARE(cards.at(g)->descriptions().at(i)->text(), groups.at(g).items.at(i).action);
        }
    }
    // The preview group holds its one row.
    QCOMPARE(cards.at(2)->titleLabel()->text(), QStringLiteral("Vorschau"));
    QCOMPARE(cards.at(2)->keyCaps().size(), 1);
    QCOMPARE(overlay->titleLabel()->text(), QStringLiteral("Tastenkürzel"));

    // A new language re-words the sheet's own texts at once; the owner hands it new groups.
    L10n::setManualLanguageCode(QStringLiteral("en"));
    // Read without handing over anything new: the title and the buttons follow the language by
    // themselves, unlike the cards.
    QCOMPARE(overlay->titleLabel()->text(), QStringLiteral("Keyboard Shortcuts"));
    QCOMPARE(overlay->printButton()->text(), QStringLiteral("Print"));
    overlay->setGroups(shortcutCheatSheetGroups());
    // Asks the grid again, since cards built for the old groups need not outlive setGroups().
    QCOMPARE(overlay->grid()->cards().at(1)->titleLabel()->text(), QStringLiteral("Live Controls"));
}

void TestShortcutCheatSheetOverlay::theKeyCapsOfACardLineUpAndShowTheirWholeText_data()
{
    QTest::addColumn<QSize>("area");
    QTest::newRow("one column") << QSize(620, 700);
    QTest::newRow("two columns") << QSize(900, 700);
    // 200 - 32 = 168 is below the least size, so the card is 320 wide, the narrowest the key caps
    // ever have to fit into.
    QTest::newRow("the least card") << QSize(200, 200);
}

void TestShortcutCheatSheetOverlay::theKeyCapsOfACardLineUpAndShowTheirWholeText()
{
    QFETCH(QSize, area);
    auto overlay = shownOverlay(area);
    for (ShortcutCheatSheetGroupCard* card : overlay->grid()->cards()) {
        // At least the width given to the helper; the column may be wider.
        QVERIFY(card->keyColumnWidth() >= 138);
        // The right end of the first cap, turned into the card's coordinates, is the edge every
        // other cap of this card has to meet.
        const int rightEdge
            = card->keyCaps().first()->mapTo(card, QPoint(card->keyCaps().first()->width(), 0)).x();
        for (ShortcutKeyCap* cap : card->keyCaps()) {
            QCOMPARE(cap->mapTo(card, QPoint(cap->width(), 0)).x(), rightEdge);
            // Measured in the font the cap really draws with, which may have been shrunk to fit.
            // The 0.01 allows for rounding in fractional widths.
            const double needed = QFontMetricsF(cap->drawnFont()).horizontalAdvance(cap->drawnText());
            QVERIFY2(needed <= cap->drawnTextArea().width() + 0.01, qPrintable(cap->keys()));
            // Shrunk no further than its least size.
            QVERIFY(cap->drawnFont().pixelSize() >= 13);
        }
    }
}

void TestShortcutCheatSheetOverlay::theButtonsAskAndAreNamed()
{
    L10n::setManualLanguageCode(QStringLiteral("de"));
    auto overlay = shownOverlay(QSize(620, 700));
    // Each button must send its own signal and not the other's, so both are counted from before
    // the first click.
    QSignalSpy prints(overlay.get(), &ShortcutCheatSheetOverlayView::printRequested);
    QSignalSpy closes(overlay.get(), &ShortcutCheatSheetOverlayView::closeRequested);
    QTest::mouseClick(overlay->printButton(), Qt::LeftButton);
    QCOMPARE(prints.count(), 1);
    QCOMPARE(closes.count(), 0);
    QTest::mouseClick(overlay->closeButton(), Qt::LeftButton);
    QCOMPARE(closes.count(), 1);
    QCOMPARE(overlay->printButton()->accessibleName(), QStringLiteral("Drucken"));
    QCOMPARE(overlay->closeButton()->accessibleName(), QStringLiteral("Schließen"));
    QCOMPARE(overlay->scrollArea()->accessibleName(), QStringLiteral("Tastenkürzel"));
    // The backdrop asks nothing: a click beside the card leaves the sheet open.
    QTest::mouseClick(overlay.get(), Qt::LeftButton, {}, QPoint(4, 4));
    // In an area of 620 x 700 the card starts at (16, 16), so a click at (4, 4) lands on the
    // backdrop and the count stays at the one from the button.
    QCOMPARE(closes.count(), 1);
    // Still visible although Close was clicked as well: the view only emits closeRequested, and
    // hiding it takes a call to dismiss().
    QVERIFY(overlay->isVisible());
}

void TestShortcutCheatSheetOverlay::theAppearanceRecoloursTheSheet()
{
    auto overlay = shownOverlay(QSize(620, 700), ColorScheme::dark);
    // Reads all the colours afresh at each call and in a fixed order, so the lists from before and
    // after can be compared by index. A failure below reports that index, from 0 for the backdrop
    // to 6 for the sheet's title.
    const auto colours = [&overlay] {
        ShortcutCheatSheetGroupCard* card = overlay->grid()->cards().first();
        return QList<QColor> {overlay->backdropColor(), overlay->cardFill(), overlay->cardStroke(),
            overlay->cardShadowColor(), card->titleLabel()->palette().color(QPalette::WindowText),
            card->descriptions().first()->palette().color(QPalette::WindowText),
            overlay->titleLabel()->palette().color(QPalette::WindowText)};
    };
    const QList<QColor> dark = colours();
    QCOMPARE(overlay->backdropColor(), QColor::fromRgbF(0, 0, 0, 0.34f));
    QCOMPARE(overlay->printButton()->labelColor(), QColor(Qt::white));
    QCOMPARE(overlay->closeButton()->fill(), QColor::fromRgbF(1, 1, 1, 0.08f));

    // Only the theme is changed and the overlay is not told, so it has to notice by itself.
    Theme::current().setScheme(ColorScheme::light);
    const QList<QColor> light = colours();
    QCOMPARE(overlay->backdropColor(), QColor::fromRgbF(0, 0, 0, 0.18f));
    for (int i = 0; i < dark.size(); ++i)
        QVERIFY2(dark.at(i) != light.at(i), qPrintable(QString::number(i)));
    // The print button's label stays white on the accent; the close button reads on the light card.
    QCOMPARE(overlay->printButton()->labelColor(), QColor(Qt::white));
    // Asks only for a dark label, with a lightness below one half, and leaves the exact colour
    // open.
    QCOMPARE(overlay->closeButton()->labelColor().lightnessF() < 0.5, true);
}

void TestShortcutCheatSheetOverlay::presentAndDismissShowAndHide()
{
    auto overlay = shownOverlay(QSize(620, 700));
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->presence(), 1.0);
    // The sheet takes the keyboard, so the arrow keys scroll it; the window's focus is kept for it
    // even while another window is active.
    QCOMPARE(overlay->focusWidget(), overlay->scrollArea());
    // With animations off, either argument ends with a hidden overlay at once, and a dismissed one
    // can be presented again.
    overlay->dismiss(true);
    QVERIFY(!overlay->isVisible());
    QCOMPARE(overlay->presence(), 0.0);
    overlay->present();
    QVERIFY(overlay->isVisible());
    overlay->dismiss(false);
    QVERIFY(!overlay->isVisible());
}

void TestShortcutCheatSheetOverlay::eachStopShowsItsFocus_data()
{
    QTest::addColumn<QString>("stop");
    QTest::addColumn<ColorScheme>("scheme");
    // Each stop is tested in both schemes, since a ring that stands out on the dark card may
    // vanish on the light one.
    for (const char* stop : {"print", "close", "groups"}) {
        QTest::addRow("%s, light", stop) << QString::fromLatin1(stop) << ColorScheme::light;
        QTest::addRow("%s, dark", stop) << QString::fromLatin1(stop) << ColorScheme::dark;
    }
}

void TestShortcutCheatSheetOverlay::eachStopShowsItsFocus()
{
    QFETCH(QString, stop);
    QFETCH(ColorScheme, scheme);
    auto overlay = shownOverlay(QSize(620, 700), scheme);
    overlay->show();
    overlay->activateWindow();
    // hasFocus() is true only in the active window, so the checks below would fail without this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(overlay.get()));
    // Any name but the first two means the scrolling groups. The casts are needed because a button
    // pointer and a QScrollArea pointer have no common type in a conditional expression.
    QWidget* target = stop == QLatin1String("print") ? static_cast<QWidget*>(overlay->printButton())
        : stop == QLatin1String("close")             ? static_cast<QWidget*>(overlay->closeButton())
                                                     : overlay->scrollArea();
    // Presenting put the focus on the scroll area. Moving it to the card first gives a picture in
    // which none of the three stops is focused.
    overlay->card()->setFocus();
    QVERIFY(!target->hasFocus());
    const QImage without = overlay->grab().toImage();
    // The focus is given as the Tab key would give it, since a widget may draw its ring for
    // keyboard focus alone.
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    const QImage with = overlay->grab().toImage();
    // Relative luminance as used for contrast ratios: each channel is made linear first, then
    // weighted, with green counting most. Black gives 0 and white gives 1.
    const auto luminance = [](const QColor& color) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF())
            + 0.0722 * linear(color.blueF());
    };
    // Across the stop's left edge, half way down, where a ring meets what lies around it: the
    // most the focus changes a point there.
    double contrast = 1;
    // The two colours at the strongest point, for the failure message; it stays empty if the focus
    // changed nothing.
    QString seen;
    // Looks at no more than 20 points and no more than a quarter of the width, which keeps the
    // scan near the edge: a stop 60 wide is read from x = 0 to 14.
    for (int x = 0; x < std::min(20, target->width() / 4); ++x) {
        const QPoint point = target->mapTo(overlay.get(), QPoint(x, target->height() / 2));
        const double a = luminance(with.pixelColor(point));
        const double b = luminance(without.pixelColor(point));
        // The lighter over the darker, each raised by 0.05: white against black gives 1.05 / 0.05
        // = 21, equal colours give 1. Taking the larger value first lets a ring be lighter or
        // darker than what it covers.
        const double here = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        if (here > contrast) {
            contrast = here;
            seen = with.pixelColor(point).name() + QStringLiteral(" against ")
                + without.pixelColor(point).name();
        }
    }
    // A ring a user sees: 3:1 against what is there without it, as for any mark that is not text.
    QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("at most %1:1 (%2)").arg(contrast).arg(seen)));
}

QTEST_MAIN(TestShortcutCheatSheetOverlay)
#include "TestShortcutCheatSheetOverlay.moc"
