#include "AppSettings.h"
#include "BarLabel.h"
#include "BarSwitch.h"
#include "FooterBar.h"
#include "L10n.h"
#include "ModelTestFixture.h"
#include "PanelState.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

// The footer: the count, the appearance buttons, random looks and the die.
class TestFooterBar : public QObject, private ModelTestFixture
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
        L10n::setManualLanguageCode(std::nullopt);
        tearDownModelTest();
    }
    void exactlyOneAppearanceIsChosen_data();
    void exactlyOneAppearanceIsChosen();
    void appearanceFollowsOtherWriters();
    void dieRollsEvenWhileRandomLooksAreOff();
    void randomSwitchGoesThroughTheModel();
    void shortcutButtonAsksForTheSheet();
    void largeCountGivesUpWidthFirst();

private:
    static bool announcedChecked(QWidget* widget)
    {
        return QAccessible::queryAccessibleInterface(widget)->state().checked;
    }
};

void TestFooterBar::exactlyOneAppearanceIsChosen_data()
{
    QTest::addColumn<InterfaceAppearanceMode>("start");
    QTest::addColumn<InterfaceAppearanceMode>("clicked");
    QTest::addColumn<bool>("byScreenReader");
    QTest::newRow("system to dark") << InterfaceAppearanceMode::system << InterfaceAppearanceMode::dark
                                    << false;
    QTest::newRow("dark to light") << InterfaceAppearanceMode::dark << InterfaceAppearanceMode::light
                                   << false;
    QTest::newRow("light to system") << InterfaceAppearanceMode::light << InterfaceAppearanceMode::system
                                     << false;
    // Clicking the chosen one must not leave none chosen.
    QTest::newRow("light again") << InterfaceAppearanceMode::light << InterfaceAppearanceMode::light << false;
    // A screen reader toggles the button without a click.
    QTest::newRow("toggled to dark") << InterfaceAppearanceMode::system << InterfaceAppearanceMode::dark
                                     << true;
    QTest::newRow("toggled again") << InterfaceAppearanceMode::dark << InterfaceAppearanceMode::dark << true;
}

void TestFooterBar::exactlyOneAppearanceIsChosen()
{
    QFETCH(InterfaceAppearanceMode, start);
    QFETCH(InterfaceAppearanceMode, clicked);
    QFETCH(bool, byScreenReader);
    m_model->settings().setInterfaceAppearanceMode(start);
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    if (byScreenReader)
        footer.appearanceButton(clicked)->toggle();
    else
        QTest::mouseClick(footer.appearanceButton(clicked), Qt::LeftButton);
    QCOMPARE(m_model->settings().interfaceAppearanceMode(), clicked);
    for (auto mode :
        {InterfaceAppearanceMode::system, InterfaceAppearanceMode::light, InterfaceAppearanceMode::dark}) {
        AppearanceButton* button = footer.appearanceButton(mode);
        QCOMPARE(button->isChecked(), mode == clicked);
        QCOMPARE(announcedChecked(button), mode == clicked);
    }
}

void TestFooterBar::appearanceFollowsOtherWriters()
{
    PanelState panel;
    FooterBar footer(*m_model, panel);
    m_model->settings().setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    QVERIFY(footer.appearanceButton(InterfaceAppearanceMode::dark)->isChecked());
    QVERIFY(!footer.appearanceButton(InterfaceAppearanceMode::system)->isChecked());
    QCOMPARE(footer.appearanceControl()->accessibleName(), L10n::t(L10nKey::prefsAppearanceTitle));
    QCOMPARE(footer.appearanceButton(InterfaceAppearanceMode::light)->accessibleName(),
        L10n::t(L10nKey::appearanceLight));
}

void TestFooterBar::dieRollsEvenWhileRandomLooksAreOff()
{
    AppSettings& settings = m_model->settings();
    QVERIFY(!settings.randomizeBordersEnabled());
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    const quint64 seed = settings.randomizeBordersSeed();
    const PresetData look = settings.currentPresetSnapshot();
    QSignalSpy lookChanges(&settings, &AppSettings::lookChanged);
    QTest::mouseClick(footer.dieButton(), Qt::LeftButton);
    QVERIFY(settings.randomizeBordersSeed() != seed);
    QVERIFY(!(settings.currentPresetSnapshot() == look));
    QVERIFY(!lookChanges.isEmpty());
    QVERIFY(!settings.randomizeBordersEnabled());
}

void TestFooterBar::randomSwitchGoesThroughTheModel()
{
    AppSettings& settings = m_model->settings();
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    const quint64 seed = settings.randomizeBordersSeed();
    QTest::mouseClick(footer.randomSwitch(), Qt::LeftButton);
    QVERIFY(settings.randomizeBordersEnabled());
    // Only the model's switch rolls a new look as it turns on; the bare setting would not.
    QVERIFY(settings.randomizeBordersSeed() != seed);
    QTest::mouseClick(footer.randomSwitch(), Qt::LeftButton);
    QVERIFY(!settings.randomizeBordersEnabled());
    QVERIFY(!footer.randomSwitch()->isChecked());
}

void TestFooterBar::shortcutButtonAsksForTheSheet()
{
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    QSignalSpy requests(&footer, &FooterBar::shortcutSheetRequested);
    QTest::mouseClick(footer.shortcutSheetButton(), Qt::LeftButton);
    QCOMPARE(requests.count(), 1);
    QCOMPARE(footer.shortcutSheetButton()->accessibleName(), L10n::t(L10nKey::statusMenuShortcutsTitle));
}

void TestFooterBar::largeCountGivesUpWidthFirst()
{
    L10n::setManualLanguageCode(QStringLiteral("de"));
    m_model->settings().incrementTotalProcessed(123456789012);
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.resize(360, footer.sizeHint().height());
    footer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&footer));
    // The controls keep their natural size; the count ends in an ellipsis on its one line.
    QCOMPARE(footer.shortcutSheetButton()->width(), footer.shortcutSheetButton()->sizeHint().width());
    QCOMPARE(footer.randomSwitch()->width(), footer.randomSwitch()->sizeHint().width());
    QVERIFY(footer.statistics()->width() > 0);
    QVERIFY(footer.statistics()->shownText() != footer.statistics()->text());
    QVERIFY(footer.statistics()->shownText().endsWith(QChar(0x2026)));
    QCOMPARE(footer.statistics()->height(), footer.statistics()->sizeHint().height());
    QVERIFY(footer.statistics()->accessibleName().contains(QStringLiteral("123")));
}

QTEST_MAIN(TestFooterBar)
#include "TestFooterBar.moc"
