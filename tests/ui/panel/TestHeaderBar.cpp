/*
 * Checks the header bar from three sides: the plain functions that work out its arrangement and
 * the title's scale, the switches on a live HeaderBar, and the About popover. The window mode
 * lives in the model's settings, while the editing and About flags live in PanelState, and the
 * tests change either one and look at the header straight away. For About the flag and the popover
 * must follow each other in both directions. init() and cleanup() give every test a fresh model
 * and English captions.
 */
#include "AboutSheetView.h"
#include "AppSettings.h"
#include "BarLabel.h"
#include "BarSwitch.h"
#include "HeaderBar.h"
#include "L10n.h"
#include "ModelTestFixture.h"
#include "PanelState.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

// The header: which switches each window mode shows, what they write, the title's fit and the
// About popover's life.
class TestHeaderBar : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        setUpModelTest();
        makePixelModel();
        L10n::setManualLanguageCode(QStringLiteral("en"));
    }
    void cleanup()
    {
        // Several tests switch to German, and the setting outlives the model, so it is taken back
        // here for the next test.
        L10n::setManualLanguageCode(std::nullopt);
        tearDownModelTest();
    }
    void arrangement_data();
    void arrangement();
    void switchesFollowTheWindowMode();
    void switchesWriteTheirSettings();
    void imageEditorLeavesOnlyTheBrand();
    void aScreenReaderReadsTheTitleNotTheIcon();
    void titleShrinksBeforeItTruncates_data();
    void titleShrinksBeforeItTruncates();
    void narrowRowKeepsTheTitleWhole();
    void aboutOpensAndClosesWithTheFlag();
    void aboutCannotOpenWhileEditing();
    void aboutTakesThePanelsAppearance_data();
    void aboutTakesThePanelsAppearance();
    void aboutFollowsTheLanguage();
};

// Window mode, editing and frame go in; the last five columns are expected. The indent of 46
// appears only when the window is detached, has its own frame and is not a popover: "popover, own
// frame" keeps 0. Editing turns all three switch columns off, but the top padding still follows
// the window mode, 8 or 12.
void TestHeaderBar::arrangement_data()
{
    QTest::addColumn<bool>("detached");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("managerFrame");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("indent");
    QTest::addColumn<bool>("switches");
    QTest::addColumn<bool>("autoClose");
    QTest::addColumn<bool>("stayOnTop");
    QTest::newRow("popover") << false << false << true << 8 << 0 << true << true << false;
    QTest::newRow("detached") << true << false << true << 12 << 0 << true << false << true;
    QTest::newRow("detached, own frame") << true << false << false << 12 << 46 << true << false << true;
    QTest::newRow("popover, own frame") << false << false << false << 8 << 0 << true << true << false;
    QTest::newRow("editing in the popover") << false << true << true << 8 << 0 << false << false << false;
    QTest::newRow("editing detached") << true << true << true << 12 << 0 << false << false << false;
}

void TestHeaderBar::arrangement()
{
    QFETCH(bool, detached);
    QFETCH(bool, editing);
    QFETCH(bool, managerFrame);
    const HeaderArrangement got = headerArrangement(detached, editing, managerFrame);
    // QTEST compares with the row's column of the given name, so the expected values need no
    // QFETCH of their own.
    QTEST(got.topPadding, "top");
    QTEST(got.brandIndent, "indent");
    QTEST(got.showsSwitches, "switches");
    QTEST(got.showsAutoClose, "autoClose");
    QTEST(got.showsStayOnTop, "stayOnTop");
}

void TestHeaderBar::switchesFollowTheWindowMode()
{
    PanelState panel;
    HeaderBar header(*m_model, panel);
    header.resize(420, header.sizeHint().height());
    header.show();
    QVERIFY(header.autoCloseSwitch()->isVisible());
    QVERIFY(!header.stayOnTopSwitch()->isVisible());
    QVERIFY(header.detachSwitch()->isVisible());

    // The click has to travel through the setting and back into the header within the call,
    // because the checks below run without an event loop in between.
    QTest::mouseClick(header.detachSwitch(), Qt::LeftButton);
    QVERIFY(m_model->settings().detachedWindowMode());
    QVERIFY(!header.autoCloseSwitch()->isVisible());
    QVERIFY(header.stayOnTopSwitch()->isVisible());
    QVERIFY(header.detachSwitch()->isChecked());
    // The same top paddings as in the arrangement table, read from the live layout: 12 when
    // detached and 8 again as a popover.
    QCOMPARE(header.layout()->contentsMargins().top(), 12);

    // A change made elsewhere (the context menu, the window's own close) shows here too.
    m_model->settings().setDetachedWindowMode(false);
    QVERIFY(header.autoCloseSwitch()->isVisible());
    QVERIFY(!header.detachSwitch()->isChecked());
    QCOMPARE(header.layout()->contentsMargins().top(), 8);
}

void TestHeaderBar::switchesWriteTheirSettings()
{
    PanelState panel;
    // Set before the header is built, so the switch has to take its first state from the settings.
    m_model->settings().setAutoCloseEnabled(true);
    HeaderBar header(*m_model, panel);
    header.show();
    QVERIFY(header.autoCloseSwitch()->isChecked());
    QTest::mouseClick(header.autoCloseSwitch(), Qt::LeftButton);
    QVERIFY(!m_model->settings().autoCloseEnabled());

    // The stay-on-top switch is on screen only in detached mode, so the mode comes first and the
    // click after it.
    m_model->settings().setDetachedWindowMode(true);
    QVERIFY(!header.stayOnTopSwitch()->isChecked());
    QTest::mouseClick(header.stayOnTopSwitch(), Qt::LeftButton);
    QVERIFY(m_model->settings().detachedWindowStayOnTop());
    // A screen reader toggles a switch without clicking it.
    header.autoCloseSwitch()->toggle();
    // Auto-close is hidden while the window is detached, yet its toggle must still write. The
    // click above left the setting off, so one toggle brings it back on.
    QVERIFY(m_model->settings().autoCloseEnabled());
    header.detachSwitch()->toggle();
    // Detached mode was turned on above, so this toggle leads back to the popover.
    QVERIFY(!m_model->settings().detachedWindowMode());
    // Each switch names itself for a screen reader; the short caption is only for the eye.
    QCOMPARE(header.stayOnTopSwitch()->accessibleName(), L10n::t(L10nKey::detachedWindowStayOnTopToggle));
    QCOMPARE(header.detachSwitch()->toolTip(), L10n::t(L10nKey::detachWindowHelp));
}

void TestHeaderBar::imageEditorLeavesOnlyTheBrand()
{
    PanelState panel;
    HeaderBar header(*m_model, panel);
    header.show();
    // The flag is set on the shared panel state and not on the header, which has to notice the
    // change by itself.
    panel.setFlag(PanelState::Flag::isPreviewImageEditVisible, true);
    QVERIFY(!header.autoCloseSwitch()->isVisible());
    QVERIFY(!header.detachSwitch()->isVisible());
    QVERIFY(header.title()->isVisible());
    QCOMPARE(header.title()->text(), QStringLiteral("Tessaline"));
    panel.setFlag(PanelState::Flag::isPreviewImageEditVisible, false);
    // Leaving the editor must bring the switches back without the header being built again.
    QVERIFY(header.detachSwitch()->isVisible());
}

void TestHeaderBar::aScreenReaderReadsTheTitleNotTheIcon()
{
    PanelState panel;
    HeaderBar header(*m_model, panel);
    header.show();
    QAccessibleInterface* icon = QAccessible::queryAccessibleInterface(header.brandIcon());
    QVERIFY(icon);
    // The icon is drawn but reported as invisible and without a role, so a screen reader does not
    // stop at it before reading the name beside it.
    QVERIFY(icon->state().invisible);
    QCOMPARE(icon->role(), QAccessible::NoRole);
    QCOMPARE(QAccessible::queryAccessibleInterface(header.title())->text(QAccessible::Name),
        QStringLiteral("Tessaline"));
}

// The natural width is 100 and the floor 0.82 in every row. 90 / 100 gives 0.9; 40 / 100 would
// give 0.4 and is held at 0.82; 200 / 100 would give 2 and is held at 1, so the title never grows.
void TestHeaderBar::titleShrinksBeforeItTruncates_data()
{
    QTest::addColumn<double>("available");
    QTest::addColumn<double>("scale");
    QTest::newRow("room to spare") << 200.0 << 1.0;
    QTest::newRow("exactly fits") << 100.0 << 1.0;
    QTest::newRow("a little short") << 90.0 << 0.9;
    QTest::newRow("at the floor") << 82.0 << 0.82;
    QTest::newRow("below the floor") << 40.0 << 0.82;
    QTest::newRow("no room") << 0.0 << 0.82;
}

void TestHeaderBar::titleShrinksBeforeItTruncates()
{
    QFETCH(double, available);
    QFETCH(double, scale);
    // QCOMPARE allows for rounding in doubles, so a quotient such as 90 / 100 need not match 0.9
    // to the last bit.
    QCOMPARE(fittedTextScale(available, 100, 0.82), scale);
}

void TestHeaderBar::narrowRowKeepsTheTitleWhole()
{
    // German captions are the long ones; in a narrow row they give way and the name stays whole.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    PanelState panel;
    HeaderBar header(*m_model, panel);
    // Little more than half of the 420 used for the window mode test, to force the captions and
    // the title to share too little room.
    header.resize(230, header.sizeHint().height());
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    // Equal texts mean no ellipsis. The title may still be drawn smaller, though not below the
    // floor, which the next check covers.
    QCOMPARE(header.title()->shownText(), header.title()->text());
    QVERIFY(header.title()->shownScale() >= 0.82);
}

void TestHeaderBar::aboutOpensAndClosesWithTheFlag()
{
    PanelState panel;
    m_model->settings().incrementTotalProcessed(12);
    HeaderBar header(*m_model, panel);
    header.show();
    QVERIFY(!header.aboutSheet());
    panel.setFlag(PanelState::Flag::showAbout, true);
    // The popover must exist as soon as the flag is set, with no event loop in between.
    QVERIFY(header.aboutSheet());
    QVERIFY(header.aboutPopover()->isVisible());

    // The sheet's own close button ends the request.
    QTest::mouseClick(header.aboutSheet()->closeButton(), Qt::LeftButton);
    QVERIFY(!panel.flag(PanelState::Flag::showAbout));
    // The accessor has to return null at once, whenever the widget itself is destroyed.
    QVERIFY(!header.aboutSheet());

    // So does the popover going away by itself (a click elsewhere).
    panel.setFlag(PanelState::Flag::showAbout, true);
    // Closing the popover directly must clear the flag as well. A flag left on would make the next
    // request no change at all, and About would not open again.
    header.aboutPopover()->close();
    QVERIFY(!panel.flag(PanelState::Flag::showAbout));
    QVERIFY(!header.aboutPopover());
}

void TestHeaderBar::aboutTakesThePanelsAppearance_data()
{
    QTest::addColumn<InterfaceAppearanceMode>("mode");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << InterfaceAppearanceMode::light << false;
    QTest::newRow("dark") << InterfaceAppearanceMode::dark << true;
}

void TestHeaderBar::aboutTakesThePanelsAppearance()
{
    QFETCH(InterfaceAppearanceMode, mode);
    QFETCH(bool, dark);
    m_model->settings().setInterfaceAppearanceMode(mode);
    PanelState panel;
    HeaderBar header(*m_model, panel);
    header.show();
    panel.setFlag(PanelState::Flag::showAbout, true);
    // The popover is a window of its own; its background must match the text drawn on it.
    const QImage drawn = header.aboutPopover()->grab().toImage();
    // A point close to the corner, away from the text. Lightness runs from 0 to 1, and the gap
    // between 0.3 and 0.7 makes a half-applied palette fail in both rows.
    const double background = drawn.pixelColor(2, 2).lightnessF();
    QVERIFY2(dark ? background < 0.3 : background > 0.7, qPrintable(QString::number(background)));

    // The popover is open while the appearance changes, so the expectations swap: the dark row
    // starts below 0.3 and must now be above 0.7.
    m_model->settings().setInterfaceAppearanceMode(
        dark ? InterfaceAppearanceMode::light : InterfaceAppearanceMode::dark);
    const double switched = header.aboutPopover()->grab().toImage().pixelColor(2, 2).lightnessF();
    QVERIFY2(dark ? switched > 0.7 : switched < 0.3, qPrintable(QString::number(switched)));
}

void TestHeaderBar::aboutCannotOpenWhileEditing()
{
    PanelState panel;
    HeaderBar header(*m_model, panel);
    header.show();
    panel.setFlag(PanelState::Flag::showAbout, true);
    // Opening the editor has to close About and withdraw its flag too, not just hide the popover.
    panel.setFlag(PanelState::Flag::isPreviewImageEditVisible, true);
    QVERIFY(!header.aboutPopover());
    QVERIFY(!panel.flag(PanelState::Flag::showAbout));

    // A request made during editing is refused on the spot: the flag is already off again when
    // setFlag() returns.
    panel.setFlag(PanelState::Flag::showAbout, true);
    QVERIFY(!header.aboutPopover());
    QVERIFY(!panel.flag(PanelState::Flag::showAbout));
    // Closing the editor brings back no stale request.
    panel.setFlag(PanelState::Flag::isPreviewImageEditVisible, false);
    QVERIFY(!header.aboutPopover());
}

void TestHeaderBar::aboutFollowsTheLanguage()
{
    PanelState panel;
    HeaderBar header(*m_model, panel);
    header.show();
    panel.setFlag(PanelState::Flag::showAbout, true);
    // Kept for its address alone. After the language change the old sheet may be gone, so it is
    // compared but not used.
    const AboutSheetView* english = header.aboutSheet();
    QVERIFY(english);
    L10n::setManualLanguageCode(QStringLiteral("de"));
    QVERIFY(header.aboutSheet());
    QVERIFY(header.aboutSheet() != english);
    QStringList texts;
    for (const QLabel* label : header.aboutSheet()->findChildren<QLabel*>())
        texts << label->text();
    // t() now answers in German, so finding this text proves that the new sheet was built in the
    // new language.
    QVERIFY(texts.contains(L10n::t(L10nKey::aboutDescription)));
    QCOMPARE(header.autoCloseSwitch()->accessibleName(), L10n::t(L10nKey::autoCloseToggle));
    // Replacing the sheet must not count as closing it: the request stays on through the change.
    QVERIFY(panel.flag(PanelState::Flag::showAbout));
}

// The class is declared in this source file, so its moc output is included here, after the
// declaration it belongs to.
QTEST_MAIN(TestHeaderBar)
#include "TestHeaderBar.moc"
