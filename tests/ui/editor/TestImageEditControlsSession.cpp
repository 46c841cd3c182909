/*
 * An edit made in the panel goes to the session as a new draft, from there into the model's live
 * preview, and comes back to the panel through draftChanged. The tests change controls at one end
 * and compare the values at the others. The selected tab takes a different path: it is kept in the
 * panel state, which the session's answer reads again. For this loop to work, the model, panel
 * state and session must exist before the view is connected and shown.
 */
#include "AdjustmentSliderRow.h"
#include "Animations.h"
#include "ImageEditControlsView.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "PanelState.h"
#include "PreviewImageEditSession.h"
#include "ResettableSlider.h"
#include "ResettableSliderTrack.h"
#include "Theme.h"
#include "ToneCurvePreset.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

// The adjustment panel over the editor's session, connected as the editor's screen connects them:
// every edit becomes the session's draft and the model's adjustments, and the panel shows the draft
// as the session stored it.
class TestImageEditControlsSession : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void anEditReachesTheDraftAndTheModel();
    void theBlackAndWhiteTabReachesTheModel();
    void aPresetReachesTheModel();

private:
    // As the tab picker does: the panel's tab, then the panel shows it.
    void chooseTab(ImageEditWorkspaceTab tab);

    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PreviewImageEditSession> m_session;
    std::unique_ptr<ImageEditControlsView> m_view;
};

void TestImageEditControlsSession::init()
{
    // The editor is built on its own here, as it looks in a dark appearance.
    Theme::current().setScheme(ColorScheme::dark);
    setUpModelTest();
    // The session keeps to the model and panel state it is given by reference, so both are created
    // before it.
    makePixelModel();
    m_panel = std::make_unique<PanelState>();
    m_session = std::make_unique<PreviewImageEditSession>(*m_model, *m_panel);
    m_session->panelDidAppear();
    m_panel->setFlag(PanelState::Flag::isPreviewImageEditVisible, true);
    m_view = std::make_unique<ImageEditControlsView>(true);
    // The view gets its first settings and tab before the connections exist, so filling it does
    // not count as an edit.
    m_view->setSettings(m_session->draft());
    m_view->setSelectedTab(m_panel->previewImageEditSelectedTab);
    connect(m_view.get(), &ImageEditControlsView::settingsEdited, m_session.get(),
        [this](const ImageEditSettings& settings) { m_session->setPreviewImageEditDraft(settings, true); });
    // This closes the loop: the view takes what the session stored, not what it sent. The tab is
    // set again too, so the panel state must already hold the right one whenever a draft changes.
    connect(m_session.get(), &PreviewImageEditSession::draftChanged, m_view.get(), [this] {
        m_view->setSettings(m_session->draft());
        m_view->setSelectedTab(m_panel->previewImageEditSelectedTab);
    });
    m_view->resize(300, 900);
    // Showing comes last because the panel may then correct its black-and-white flag, and that
    // edit has to reach the session.
    m_view->show();
}

void TestImageEditControlsSession::cleanup()
{
    Theme::current().setScheme(ColorScheme::light);
    // Teardown runs against the order of creation: the view before the session it talks to, and
    // the session before the panel state and model it refers to.
    m_view.reset();
    m_session.reset();
    m_panel.reset();
    tearDownModelTest();
}

void TestImageEditControlsSession::anEditReachesTheDraftAndTheModel()
{
    ResettableSliderTrack* exposure = m_view->row(&ImageEditSettings::exposure)->slider()->slider();
    // The multiplication has to come first, since 7 / 10 alone is 0 in integer arithmetic.
    exposure->setValue(exposure->maximum() * 7 / 10); // +1.0
    // The same value is checked in the model, in the draft and in the row, so a break anywhere in
    // the loop shows where it happened.
    QCOMPARE(m_model->livePreview().previewImageEditSettings().exposure, 1.0);
    QCOMPARE(m_session->draft().exposure, 1.0);
    QCOMPARE(m_view->row(&ImageEditSettings::exposure)->value(), 1.0);

    QLabel* exposureText = m_view->row(&ImageEditSettings::exposure)->valueLabel();
    QCOMPARE(exposureText->text(), QStringLiteral("+1.00"));
    QTest::mouseDClick(exposureText, Qt::LeftButton);
    QCOMPARE(m_model->livePreview().previewImageEditSettings().exposure, 0.0);
    QCOMPARE(exposureText->text(), QStringLiteral("0"));
}

void TestImageEditControlsSession::chooseTab(ImageEditWorkspaceTab tab)
{
    // The panel state is written first. Selecting the tab in the view can emit an edit, whose
    // answer sets the view's tab from the panel state; with the old tab still in there, the view
    // would be switched straight back.
    m_panel->previewImageEditSelectedTab = tab;
    m_view->setSelectedTab(tab);
}

void TestImageEditControlsSession::theBlackAndWhiteTabReachesTheModel()
{
    chooseTab(ImageEditWorkspaceTab::blackAndWhite);
    QVERIFY(m_model->livePreview().previewImageEditSettings().blackAndWhiteEnabled);
    QVERIFY(m_session->draft().blackAndWhiteEnabled);
    QCOMPARE(m_view->rows().last()->titleLabel()->text(), QStringLiteral("Blue"));
    // Going to the curve has to clear the flag just as basics would, since only the
    // black-and-white tab stands for it.
    chooseTab(ImageEditWorkspaceTab::toneCurve);
    QVERIFY(!m_model->livePreview().previewImageEditSettings().blackAndWhiteEnabled);
}

void TestImageEditControlsSession::aPresetReachesTheModel()
{
    // Preset buttons stand in the same order as ToneCurvePreset::all(), which is why the index 0
    // fits both.
    m_view->curvePresetButtons().at(0)->click();
    QCOMPARE(m_model->livePreview().previewImageEditSettings().toneCurvePoints,
        ToneCurvePreset::all().at(0).points);
    m_view->curveResetButton()->click();
    // Comparing the complete settings also shows that the preset touched nothing besides the
    // curve.
    QCOMPARE(m_model->livePreview().previewImageEditSettings(), ImageEditSettings::neutral());
}

QTEST_MAIN(TestImageEditControlsSession)
#include "TestImageEditControlsSession.moc"
