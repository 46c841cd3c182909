#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "ColorSlotStore.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "PresetStore.h"

#include <QTest>

Q_DECLARE_METATYPE(LookEdit)

// A look edit by the user, made just after the model applied a preset and chose the colour slots:
// each kind tells the stores it names past their pauses and asks for its kind of render.
class TestLookEdits : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void eachKindTellsItsStoresAndRefreshes_data();
    void eachKindTellsItsStoresAndRefreshes();
    void aChangeOfNothingIsNotFollowed();

private:
    // Both frames get a colour that no slot holds.
    void recolourBothFrames(AppSettings& settings) const;
};

void TestLookEdits::init()
{
    setUpModelTest();
    m_photo = photoFixture("photo.jpg", 600, 400);
    makePixelModel();
    m_model->livePreview().setPreviewSourceURL(m_photo);
    settle(1);
    // Slot 0 of the preset bar and of each frame's colours is active and holds the current look;
    // each store's pause after the model's own change is still open.
    m_model->settings().apply(m_model->presetStore().presets().at(0));
    m_model->presetStore().setActive(0);
    m_model->colorSlotStore().setColor(m_model->settings().primaryColor(), 0, 0);
    m_model->colorSlotStore().setColor(m_model->settings().secondaryColor(), 0, 1);
    QCOMPARE(m_clock.pendingTaskCount(), 0);
}

void TestLookEdits::cleanup()
{
    tearDownModelTest();
}

void TestLookEdits::recolourBothFrames(AppSettings& settings) const
{
    const QColor first = settings.primaryColor();
    const QColor second = settings.secondaryColor();
    settings.setPrimaryColor(QColor(255 - first.red(), 255 - first.green(), (first.blue() + 128) % 256));
    settings.setSecondaryColor(QColor(255 - second.red(), 255 - second.green(), (second.blue() + 128) % 256));
}

void TestLookEdits::eachKindTellsItsStoresAndRefreshes_data()
{
    QTest::addColumn<LookEdit>("edit");
    QTest::addColumn<bool>("presetMarked");
    QTest::addColumn<bool>("firstSlotMarked");
    QTest::addColumn<bool>("secondSlotMarked");
    QTest::addColumn<bool>("interactive");
    QTest::newRow("full: the render only") << LookEdit::full << false << false << false << false;
    QTest::newRow("interactive: the renders only")
        << LookEdit::interactive << false << false << false << true;
    QTest::newRow("full with presets") << LookEdit::fullWithPresets << true << false << false << false;
    QTest::newRow("interactive with presets")
        << LookEdit::interactiveWithPresets << true << false << false << true;
    QTest::newRow("first frame colour") << LookEdit::firstFrameColor << true << true << false << false;
    QTest::newRow("second frame colour") << LookEdit::secondFrameColor << true << false << true << false;
    QTest::newRow("both frame colours") << LookEdit::bothFrameColors << true << true << true << false;
}

void TestLookEdits::eachKindTellsItsStoresAndRefreshes()
{
    QFETCH(LookEdit, edit);
    QFETCH(bool, presetMarked);
    QFETCH(bool, firstSlotMarked);
    QFETCH(bool, secondSlotMarked);
    QFETCH(bool, interactive);
    const qint64 revision = m_model->livePreview().previewRevision();

    const bool followed = m_model->editLook(edit, [this](AppSettings& s) { recolourBothFrames(s); });

    QVERIFY(followed);
    const PresetStore& presets = m_model->presetStore();
    QCOMPARE(presets.modifiedIndex(), presetMarked ? std::optional<int>(0) : std::nullopt);
    QCOMPARE(presets.activeIndex(), presetMarked ? std::nullopt : std::optional<int>(0));
    const ColorSlotStore& slots = m_model->colorSlotStore();
    QCOMPARE(slots.modifiedIndices().at(0), firstSlotMarked ? std::optional<int>(0) : std::nullopt);
    QCOMPARE(slots.modifiedIndices().at(1), secondSlotMarked ? std::optional<int>(0) : std::nullopt);

    // One render is asked for; an interactive one comes at once and brings a full one after it.
    QCOMPARE(m_model->livePreview().previewRevision(), revision + 1);
    QCOMPARE(m_clock.pendingTaskCountWithin(0.05), interactive ? 1 : 0);
    QCOMPARE(m_clock.pendingTaskCountWithin(0.5), interactive ? 2 : 1);
}

void TestLookEdits::aChangeOfNothingIsNotFollowed()
{
    const qint64 revision = m_model->livePreview().previewRevision();
    const bool followed = m_model->editLook(LookEdit::bothFrameColors, [](AppSettings&) { return false; });
    QVERIFY(!followed);
    QCOMPARE(m_model->presetStore().activeIndex(), std::optional<int>(0));
    QCOMPARE(m_model->presetStore().isUserActive(), true); // from setActive, not from the edit
    QCOMPARE(m_model->colorSlotStore().activeIndices().at(0), std::optional<int>(0));
    QCOMPARE(m_model->livePreview().previewRevision(), revision);
    QCOMPARE(m_clock.pendingTaskCount(), 0);
}

QTEST_MAIN(TestLookEdits)
#include "TestLookEdits.moc"
