#include "ImageEditCompareBaselineDriver.h"
#include "ImageEditCompareController.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "PanelState.h"
#include "PreviewImageEditSession.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

using Flag = PanelState::Flag;
using Completion = std::function<void(std::optional<LivePreview::PreviewSnapshot>)>;

namespace {

ImageEditSettings withExposure(double exposure)
{
    ImageEditSettings settings;
    settings.exposure = exposure;
    return settings;
}

LivePreview::PreviewSnapshot neutralSnapshot()
{
    QImage framed(40, 30, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QImage alone(30, 20, QImage::Format_RGB32);
    alone.fill(Qt::gray);
    return {alone, framed, QRect(5, 5, 30, 20)};
}

} // namespace

// The comparison's before picture against a real model and session on the virtual clock, with the
// neutral renders answered by the test: what is stored, the time-out, the retries and the one re-arm
// after which a photo that cannot be rendered stops loading, and what closing or another photo does.
class TestImageEditCompareBaselineDriver : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void aRenderedBaselineIsShown();
    void anEditKeepsAMatchingBaselineWithoutRendering();
    void aSlowRenderTimesOutWithoutStartingTwice();
    void aFailingRenderIsRetriedRearmedOnceThenGivenUp();
    void afterGivingUpAFreshStart_data();
    void afterGivingUpAFreshStart();
    void anUneditedPhotoShowsItsPreviewAtOnce();
    void closingEndsTheComparisonAndKeepsTheBaseline();
    void anotherPhotoDropsTheOldPictureAndItsRender();
    void aHiddenPanelLeavesTheModelAlone();

private:
    // The editor open over a photo whose preview shows adjustments, the comparison not yet on.
    void openEditor();
    void showBefore();
    // Lets the queued steps run.
    static void turn() { QCoreApplication::sendPostedEvents(); }
    // Answers the waiting renders with a failure until none waits; gives up after `limit` answers.
    int failEveryRender(int limit = 50);

    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PreviewImageEditSession> m_session;
    std::unique_ptr<ImageEditCompareController> m_controller;
    std::unique_ptr<ImageEditCompareBaselineDriver> m_driver;
    QList<Completion> m_waiting;
    int m_renders = 0;
    int m_prepares = 0;
};

void TestImageEditCompareBaselineDriver::init()
{
    setUpModelTest();
    makePixelModel();
    m_panel = std::make_unique<PanelState>();
    m_session = std::make_unique<PreviewImageEditSession>(*m_model, *m_panel);
    m_controller = std::make_unique<ImageEditCompareController>();
    m_driver
        = std::make_unique<ImageEditCompareBaselineDriver>(*m_model, *m_panel, *m_session, *m_controller);
    m_driver->setNeutralRenders({[this](bool) { ++m_prepares; },
        [this](bool, Completion completion) {
            ++m_renders;
            m_waiting.append(std::move(completion));
        }});
    m_session->panelDidAppear();
    m_waiting.clear();
    m_renders = 0;
    m_prepares = 0;
}

void TestImageEditCompareBaselineDriver::cleanup()
{
    m_waiting.clear();
    m_driver.reset();
    m_controller.reset();
    m_session.reset();
    m_panel.reset();
    tearDownModelTest();
}

void TestImageEditCompareBaselineDriver::openEditor()
{
    m_photo = photoFixture("a.jpg", 90, 60);
    // Edited from the start, so no neutral picture is kept in the model's cache.
    m_model->livePreview().setPreviewImageEditSettings(withExposure(1), false);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    settle();
    turn();
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    QVERIFY(!m_model->livePreview().cachedPreviewSnapshot(ImageEditSettings::neutral(), false));
    m_panel->setFlag(Flag::isPreviewImageEditVisible, true);
    m_session->syncPreviewImageEditStateFromModel();
}

void TestImageEditCompareBaselineDriver::showBefore()
{
    m_session->setPreviewImageEditComparisonVisible(true);
    turn();
}

int TestImageEditCompareBaselineDriver::failEveryRender(int limit)
{
    int answered = 0;
    while (!m_waiting.isEmpty() && answered < limit) {
        const Completion completion = m_waiting.takeFirst();
        completion(std::nullopt);
        ++answered;
        turn();
    }
    return answered;
}

void TestImageEditCompareBaselineDriver::aRenderedBaselineIsShown()
{
    openEditor();
    showBefore();
    QCOMPARE(m_prepares, 1);
    QCOMPARE(m_renders, 1);
    QVERIFY(m_controller->requestInFlight());
    QVERIFY(m_driver->compareLoadingVisible());
    QVERIFY(!m_driver->compareRenderable());

    m_waiting.takeFirst()(neutralSnapshot());
    QVERIFY(!m_controller->requestInFlight());
    QVERIFY(!m_controller->baselineNeedsRefresh());
    QVERIFY(!m_controller->hasPendingTimeout());
    QCOMPARE(m_driver->beforeBorderedPreview().size(), QSize(40, 30));
    QCOMPARE(m_driver->beforeImageOnlyPreview().size(), QSize(30, 20));
    QVERIFY(m_driver->compareRenderable());
    QVERIFY(!m_driver->compareLoadingVisible());
}

void TestImageEditCompareBaselineDriver::anEditKeepsAMatchingBaselineWithoutRendering()
{
    openEditor();
    showBefore();
    m_waiting.takeFirst()(neutralSnapshot());
    m_session->setPreviewImageEditDraft(withExposure(0.4), true);
    turn();
    QCOMPARE(m_renders, 1);
    QVERIFY(m_driver->compareRenderable());
}

void TestImageEditCompareBaselineDriver::aSlowRenderTimesOutWithoutStartingTwice()
{
    openEditor();
    showBefore();
    m_clock.advanceSeconds(ImageEditCompareBaselineDriver::baselineTimeoutSeconds + 0.01);
    turn();
    // The retry finds the same render still running and waits for it.
    QCOMPARE(m_controller->retryCount(), 1);
    QCOMPARE(m_renders, 1);
    QVERIFY(m_driver->compareLoadingVisible());
    m_waiting.takeFirst()(neutralSnapshot());
    QVERIFY(m_driver->compareRenderable());
    QCOMPARE(m_controller->retryCount(), 0);
}

void TestImageEditCompareBaselineDriver::aFailingRenderIsRetriedRearmedOnceThenGivenUp()
{
    openEditor();
    showBefore();
    QVERIFY(m_driver->compareLoadingVisible());
    // The first render and two retries, one re-arm with its render and two retries; then nothing.
    QCOMPARE(failEveryRender(), 6);
    QCOMPARE(m_renders, 6);
    QCOMPARE(m_prepares, 2);
    QVERIFY(m_waiting.isEmpty());
    QVERIFY(!m_controller->requestInFlight());
    QVERIFY(!m_controller->hasPendingTimeout());
    QVERIFY(!m_driver->compareLoadingVisible());
    QVERIFY(!m_driver->compareRenderable());
    m_clock.advanceSeconds(10);
    turn();
    QCOMPARE(m_renders, 6);
    // The user still asked for the comparison; only the badge went.
    QVERIFY(m_panel->flag(Flag::isPreviewImageEditShowingBefore));
}

void TestImageEditCompareBaselineDriver::afterGivingUpAFreshStart_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("an edit") << "edit";
    QTest::newRow("the comparison asked for again") << "compare";
    QTest::newRow("another photo") << "photo";
}

void TestImageEditCompareBaselineDriver::afterGivingUpAFreshStart()
{
    QFETCH(QString, what);
    openEditor();
    showBefore();
    QCOMPARE(failEveryRender(), 6);
    if (what == "edit") {
        m_session->setPreviewImageEditDraft(withExposure(0.2), true);
    } else if (what == "compare") {
        m_session->setPreviewImageEditComparisonVisible(false);
        m_session->setPreviewImageEditComparisonVisible(true);
    } else {
        m_model->livePreview().setPreviewSourceURL(photoFixture("b.jpg", 60, 90));
        turn();
    }
    turn();
    QCOMPARE(failEveryRender(), 6);
    QCOMPARE(m_renders, 12);
}

void TestImageEditCompareBaselineDriver::anUneditedPhotoShowsItsPreviewAtOnce()
{
    openEditor();
    m_session->setPreviewImageEditDraft(ImageEditSettings::neutral(), false);
    showBefore();
    // The current preview stands in while the neutral render confirms it.
    QCOMPARE(m_driver->beforeBorderedPreview(), m_model->livePreview().previewBorderedImage());
    QVERIFY(m_driver->compareRenderable());
    QVERIFY(!m_driver->compareLoadingVisible());
    // Its failures end like any other: the stand-in stays.
    QCOMPARE(failEveryRender(), 6);
    QVERIFY(m_driver->compareRenderable());
}

void TestImageEditCompareBaselineDriver::closingEndsTheComparisonAndKeepsTheBaseline()
{
    openEditor();
    showBefore();
    // Closed while its render runs: the render's answer is stale.
    const Completion running = m_waiting.takeFirst();
    m_session->commitPreviewImageEditDraftAndClose();
    QVERIFY(!m_panel->flag(Flag::isPreviewImageEditShowingBefore));
    QVERIFY(!m_model->livePreview().previewImageEditComparePresented());
    QVERIFY(!m_controller->requestInFlight());
    QVERIFY(!m_controller->hasPendingTimeout());
    running(neutralSnapshot());
    QVERIFY(m_controller->beforeBorderedPreview().isNull());

    // Closed with its picture: the picture stays for this photo.
    m_panel->setFlag(Flag::isPreviewImageEditVisible, true);
    showBefore();
    m_waiting.takeFirst()(neutralSnapshot());
    m_session->cancelPreviewImageEditDraftAndClose();
    QCOMPARE(m_controller->baselineSourcePath(), m_photo.toLocalFile());
    QVERIFY(!m_controller->baselineNeedsRefresh());
    QVERIFY(!m_controller->beforeBorderedPreview().isNull());
    QCOMPARE(m_renders, 2);
}

void TestImageEditCompareBaselineDriver::anotherPhotoDropsTheOldPictureAndItsRender()
{
    openEditor();
    showBefore();
    const Completion oldRender = m_waiting.takeFirst();
    const QUrl other = photoFixture("b.jpg", 60, 90);
    m_model->livePreview().setPreviewSourceURL(other);
    turn();
    turn();
    QVERIFY(m_panel->flag(Flag::previewImageEditResetToFitPending));
    QVERIFY(m_panel->flag(Flag::isPreviewImageEditShowingBefore));
    QCOMPARE(m_controller->baselineSourcePath(), other.toLocalFile());
    QCOMPARE(m_renders, 2);
    // The first photo's picture arrives late and is not taken for the second.
    oldRender(neutralSnapshot());
    QVERIFY(m_controller->beforeBorderedPreview().isNull());
    QVERIFY(m_controller->requestInFlight());
    m_waiting.takeFirst()(neutralSnapshot());
    QVERIFY(!m_driver->beforeBorderedPreview().isNull());
}

void TestImageEditCompareBaselineDriver::aHiddenPanelLeavesTheModelAlone()
{
    openEditor();
    showBefore();
    QVERIFY(m_model->livePreview().previewImageEditComparePresented());
    // The other panel (popover or detached window) is not shown; its editor closing is its own affair.
    PanelState otherPanel;
    PreviewImageEditSession otherSession(*m_model, otherPanel);
    ImageEditCompareController otherController;
    ImageEditCompareBaselineDriver otherDriver(*m_model, otherPanel, otherSession, otherController);
    otherPanel.setFlag(Flag::isPreviewImageEditVisible, true);
    otherPanel.setFlag(Flag::isPreviewImageEditVisible, false);
    QVERIFY(m_model->livePreview().previewImageEditComparePresented());
    QVERIFY(m_panel->flag(Flag::isPreviewImageEditShowingBefore));
}

QTEST_MAIN(TestImageEditCompareBaselineDriver)
#include "TestImageEditCompareBaselineDriver.moc"
