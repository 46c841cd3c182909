#include "Animations.h"
#include "ColorSlotButton.h"
#include "ColorSlotStore.h"
#include "ColorSlotSwatches.h"
#include "L10n.h"
#include "ModelTestFixture.h"

#include <QSignalSpy>
#include <QTest>

// The five colour slots of a frame on the virtual clock: a tap applies a slot and marks it active,
// a long press stores the frame's colour with a flash, and a colour change reported by the row
// turns an active slot modified unless it comes within the store's pause.
class TestColorSlotSwatches : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void aTapAppliesTheSlotAndMarksItActive();
    void aTapOnTheActiveSlotKeepsItActive();
    void aLongPressStoresTheFrameColourWithAFlash();
    void movingAwayTurnsAPressIntoNothing();
    void aLaterColourChangeMarksTheSlotModified_data();
    void aLaterColourChangeMarksTheSlotModified();
    void goingBackToTheSlotColourLeavesItModified();
    void aChangeTooSmallForTheHexIsNotReported();
    void theTooltipNamesTheSlotAndItsColour();

private:
    ColorSlotStore& store() const { return m_model->colorSlotStore(); }
    void longPress(ColorSlotButton* button);

    std::unique_ptr<ColorSlotSwatches> m_swatches;
    std::unique_ptr<QSignalSpy> m_picked;
};

void TestColorSlotSwatches::init()
{
    setUpModelTest();
    makePixelModel();
    store().setColor(QColor(255, 0, 0), 2, 1);
    store().setColor(QColor(0, 0, 255), 3, 1);
    m_clock.advanceSeconds(0.3);
    m_swatches = std::make_unique<ColorSlotSwatches>(store(), 1, QColor(20, 20, 20));
    m_swatches->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_swatches.get()));
    m_picked = std::make_unique<QSignalSpy>(m_swatches.get(), &ColorSlotSwatches::picked);
}

void TestColorSlotSwatches::cleanup()
{
    m_picked.reset();
    m_swatches.reset();
    tearDownModelTest();
}

void TestColorSlotSwatches::longPress(ColorSlotButton* button)
{
    QTest::mousePress(button, Qt::LeftButton);
    m_clock.advanceSeconds(ColorSlotButton::longPressSeconds);
    QTest::mouseRelease(button, Qt::LeftButton);
}

void TestColorSlotSwatches::aTapAppliesTheSlotAndMarksItActive()
{
    QTest::mouseClick(m_swatches->button(2), Qt::LeftButton);
    QCOMPARE(m_picked->count(), 1);
    QCOMPARE(m_picked->at(0).at(0).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(store().activeIndices().at(1), std::optional(2));
    QVERIFY(m_swatches->button(2)->isActive());
    // The row then takes the colour; its report falls in the store's pause and marks nothing.
    m_swatches->setCurrentColor(QColor(255, 0, 0));
    QCOMPARE(store().modifiedIndices().at(1), std::nullopt);
    QCOMPARE(store().activeIndices().at(0), std::nullopt); // the other frame's slots are untouched
}

void TestColorSlotSwatches::aTapOnTheActiveSlotKeepsItActive()
{
    QTest::mouseClick(m_swatches->button(2), Qt::LeftButton);
    m_swatches->setCurrentColor(QColor(255, 0, 0));
    m_clock.advanceSeconds(1);
    QTest::mouseClick(m_swatches->button(2), Qt::LeftButton);
    QCOMPARE(m_picked->count(), 2);
    QCOMPARE(store().activeIndices().at(1), std::optional(2));
    QVERIFY(m_swatches->button(2)->isActive() && !m_swatches->button(2)->isModified());
}

void TestColorSlotSwatches::aLongPressStoresTheFrameColourWithAFlash()
{
    ColorSlotButton* button = m_swatches->button(4);
    QTest::mousePress(button, Qt::LeftButton);
    m_clock.advanceSeconds(ColorSlotButton::longPressSeconds - 0.01);
    QVERIFY(!button->isFlashing());
    m_clock.advanceSeconds(0.01);
    QVERIFY(button->isFlashing());
    QCOMPARE(button->flashAmount(), 1.0);
    QCOMPARE(store().color(4, 1), QColor(20, 20, 20));
    QCOMPARE(store().activeIndices().at(1), std::optional(4));
    QTest::mouseRelease(button, Qt::LeftButton);
    // Storing is all a long press does: the frame keeps its colour, and the release applies nothing.
    QCOMPARE(m_picked->count(), 0);
    QCOMPARE(button->color(), QColor(20, 20, 20));

    m_clock.advanceSeconds(ColorSlotButton::flashSeconds - 0.01);
    QVERIFY(button->isFlashing());
    m_clock.advanceSeconds(0.02);
    QVERIFY(!button->isFlashing());
    QCOMPARE(button->flashAmount(), 0.0);
}

void TestColorSlotSwatches::movingAwayTurnsAPressIntoNothing()
{
    ColorSlotButton* button = m_swatches->button(3);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(button, QPoint(2, 14)); // 12 away
    m_clock.advanceSeconds(1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 14));
    QCOMPARE(store().color(3, 1), QColor(0, 0, 255));
    QCOMPARE(m_picked->count(), 0);
    QCOMPARE(store().activeIndices().at(1), std::optional(3)); // where it was stored last
}

void TestColorSlotSwatches::aLaterColourChangeMarksTheSlotModified_data()
{
    QTest::addColumn<double>("after");
    QTest::addColumn<bool>("modified");
    QTest::newRow("within the pause: the echo of the tap") << 0.19 << false;
    QTest::newRow("after the pause: the user's change") << 0.21 << true;
}

void TestColorSlotSwatches::aLaterColourChangeMarksTheSlotModified()
{
    QFETCH(double, after);
    QFETCH(bool, modified);
    QTest::mouseClick(m_swatches->button(2), Qt::LeftButton);
    m_clock.advanceSeconds(after);
    m_swatches->setCurrentColor(QColor(10, 200, 10));
    QCOMPARE(store().modifiedIndices().at(1), modified ? std::optional(2) : std::nullopt);
    QCOMPARE(store().activeIndices().at(1), modified ? std::nullopt : std::optional(2));
    QCOMPARE(m_swatches->button(2)->isModified(), modified);
    QCOMPARE(m_swatches->button(2)->isActive(), !modified);
    // Red ring, not green, once modified.
    const ColorSlotButton::Ring ring = ColorSlotButton::ring(!modified, modified, ColorScheme::light);
    QCOMPARE(m_swatches->button(2)->ringStroke(), ring.stroke);
    QCOMPARE(m_swatches->button(2)->ringLineWidth(), 1.4);
}

void TestColorSlotSwatches::goingBackToTheSlotColourLeavesItModified()
{
    QTest::mouseClick(m_swatches->button(2), Qt::LeftButton);
    m_clock.advanceSeconds(0.3);
    m_swatches->setCurrentColor(QColor(10, 200, 10));
    m_swatches->setCurrentColor(QColor(255, 0, 0));
    QCOMPARE(store().modifiedIndices().at(1), std::optional(2));
    QCOMPARE(store().activeIndices().at(1), std::nullopt);
    // Only a tap makes it green again.
    QTest::mouseClick(m_swatches->button(2), Qt::LeftButton);
    QCOMPARE(store().activeIndices().at(1), std::optional(2));
    QCOMPARE(store().modifiedIndices().at(1), std::nullopt);
}

void TestColorSlotSwatches::aChangeTooSmallForTheHexIsNotReported()
{
    QTest::mouseClick(m_swatches->button(2), Qt::LeftButton);
    m_swatches->setCurrentColor(QColor(255, 0, 0));
    m_clock.advanceSeconds(0.3);
    // A hair's breadth off the slot, but the same 8-bit colour: the store hears nothing.
    m_swatches->setCurrentColor(QColor::fromRgbF(1.0f, 0.0015f, 0.0f));
    QCOMPARE(store().activeIndices().at(1), std::optional(2));
}

void TestColorSlotSwatches::theTooltipNamesTheSlotAndItsColour()
{
    const QString expected = QStringList {L10n::tf(L10nKey::colorSlotA11yFmt, 3),
        L10n::t(L10nKey::colorSlotTooltip), QStringLiteral("#FF0000")}
                                 .join(QLatin1Char('\n'));
    QCOMPARE(m_swatches->button(2)->toolTip(), expected);
    QVERIFY(expected.startsWith(QStringLiteral("Color slot 3\n")));
    // A screen reader hears a short name that says which frame's slot it is, and the hint apart.
    QCOMPARE(m_swatches->button(2)->accessibleName(),
        L10n::tf(L10nKey::frameColorSlotA11yFmt, L10n::t(L10nKey::frame2), 3) + QStringLiteral(", #FF0000"));
    QCOMPARE(m_swatches->button(2)->accessibleDescription(), L10n::t(L10nKey::colorSlotTooltip));
}

QTEST_MAIN(TestColorSlotSwatches)
#include "TestColorSlotSwatches.moc"
