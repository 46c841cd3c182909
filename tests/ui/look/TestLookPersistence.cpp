/*
 * Edits a width, the beveled corners and the black and white look in a real panel, then rebuilds
 * the model from the settings file that the first one wrote. The settings are checked before and
 * after the rebuild, so a failure tells whether the edit or the storing went wrong. The panel
 * lives in an inner block because it is built on the model and has to be gone before that model is
 * replaced.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "ArrowStepNumberField.h"
#include "BlackAndWhiteCompactControl.h"
#include "BordersSection.h"
#include "DropdownChip.h"
#include "FrameLayerRow.h"
#include "L10n.h"
#include "LookToggleChip.h"
#include "MenuContentView.h"
#include "ModelTestFixture.h"
#include "OptionsSection.h"
#include "TestDefaults.h"

#include <QTest>

// What a user sets through the look sections of the real panel is there again after the
// application ends and starts anew from its settings file.
class TestLookPersistence : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Animations::setEnabled(false); }
    void init()
    {
        setUpModelTest();
        L10n::setManualLanguageCode(QStringLiteral("en"));
        makePixelModel();
    }
    void cleanup()
    {
        L10n::setManualLanguageCode(std::nullopt);
        tearDownModelTest();
    }

    void editsThroughThePanelSurviveARestart();
};

void TestLookPersistence::editsThroughThePanelSurviveARestart()
{
    {
        MenuContentView panel(*m_model, false);
        panel.resize(MenuContentView::panelWidth, 900);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        ArrowStepNumberField* width = panel.bordersSection()->firstRow()->pixelField();
        width->setFocus();
        // With the old width selected, the typed 64 replaces it instead of joining its digits.
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("64"));
        QTest::keyClick(width, Qt::Key_Return);

        auto* options = panel.findChild<OptionsSection*>();
        QVERIFY(options);
        QTest::mouseClick(options->beveledToggle(), Qt::LeftButton);

        auto* blackAndWhite = panel.findChild<BlackAndWhiteCompactControl*>();
        QVERIFY(blackAndWhite);
        QTest::mouseClick(blackAndWhite->lookChip(BlackAndWhiteLook::matte), Qt::LeftButton);
        // Lets work delayed by the edits come due while the panel still exists.
        m_clock.advanceSeconds(1);
    }
    // Read only up to remakeModel(); the settings are fetched afresh from the new model after it.
    const AppSettings& before = m_model->settings();
    QCOMPARE(before.primaryWidthPixel(), 64);
    QVERIFY(before.beveledCornersEnabled());
    QVERIFY(before.blackAndWhiteEnabled());

    // The application ends: what is pending reaches the file, and a new run reads it.
    remakeModel(m_file->writtenFile());
    const AppSettings& after = m_model->settings();
    QCOMPARE(after.primaryWidthPixel(), 64);
    QVERIFY(after.beveledCornersEnabled());
    // The two corner styles exclude each other, so the file must not bring back both.
    QVERIFY(!after.roundedCornersEnabled());
    QVERIFY(after.blackAndWhiteEnabled());
    QCOMPARE(after.blackAndWhiteLook(), BlackAndWhiteLook::matte);
}

QTEST_MAIN(TestLookPersistence)
#include "TestLookPersistence.moc"
