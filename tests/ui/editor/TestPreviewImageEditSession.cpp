/*
 * Drives one image edit session between a panel and a model and checks that all three agree after
 * each step. Settings travel from a test through the session's draft into the model's live
 * preview, and come back through an explicit sync or a change in the model. Whether the editor is
 * open is a flag on the panel, and the session reacts when that flag changes. Each test function
 * gets a new panel and session, and most begin with openEditorOver, which relies on init() having
 * announced the panel as shown.
 */
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "PanelState.h"
#include "PreviewImageEditSession.h"
#include "PreviewSession.h"
#include "PreviewSessionStore.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using Flag = PanelState::Flag;

namespace {

// The number is stored as given: withExposure(9) really holds 9, and the limit of 2.5 is applied
// later by the session. The other fields keep their defaults.
ImageEditSettings withExposure(double exposure)
{
    ImageEditSettings settings;
    settings.exposure = exposure;
    return settings;
}

} // namespace

// The image editor's session: what the draft holds, what Cancel and commit leave in the model, the
// "before" picture's flags, the preview style, and what a closing editor tells the model.
class TestPreviewImageEditSession : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void theDraftIsStoredClampedAndReachesTheModel();
    void syncChoosesTheTab_data();
    void syncChoosesTheTab();
    void theModelsAdjustmentsAreFollowedOnlyWhileClosed_data();
    void theModelsAdjustmentsAreFollowedOnlyWhileClosed();
    void cancelRestoresTheOpeningAdjustments();
    void commitKeepsTheDraft();
    void theComparisonSetsItsFlagsAndAsksForABaseline();
    void theStyleToggleIsRememberedByTheSession();
    void showingAgainKeepsAnOpenEditor();
    void aNewSourceWithTheEditorOpenTakesItsAdjustments();
    void onlyTheShownPanelTellsTheModelTheEditorClosed();
    void aPendingFitWaitsForTheFramedPreview();

private:
    // The editor open over `settings` in a shown panel, as its opener leaves it.
    void openEditorOver(const ImageEditSettings& settings);

    // Declared before the session, which works on this panel. Members are destroyed in reverse
    // order, so the session goes first even without cleanup().
    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PreviewImageEditSession> m_session;
};

// Qt Test calls this before each test function and before each data row, so no row sees the panel
// or session of another.
void TestPreviewImageEditSession::init()
{
    // The fixture calls come first because the session's constructor dereferences m_model.
    setUpModelTest();
    makePixelModel();
    m_panel = std::make_unique<PanelState>();
    m_session = std::make_unique<PreviewImageEditSession>(*m_model, *m_panel);
    // Marks this panel as the shown one. A session that was never shown does not tell the model
    // that its editor closed, so the checks of previewImageEditWorkspacePresented() after a cancel
    // need this call.
    m_session->panelDidAppear();
}

void TestPreviewImageEditSession::cleanup()
{
    // Reverse order of init(): the session refers to both the panel and the model, so it must go
    // before either of them.
    m_session.reset();
    m_panel.reset();
    tearDownModelTest();
}

void TestPreviewImageEditSession::openEditorOver(const ImageEditSettings& settings)
{
    // The model gets the settings before the flag is raised, because an open editor keeps its own
    // draft and does not follow a plain change in the model.
    m_model->livePreview().setPreviewImageEditSettings(settings, false);
    m_panel->setFlag(Flag::isPreviewImageEditVisible, true);
    // Loads both the draft and the initial settings from the model, which gives a later cancel its
    // value to return to.
    m_session->syncPreviewImageEditStateFromModel();
}

void TestPreviewImageEditSession::theDraftIsStoredClampedAndReachesTheModel()
{
    openEditorOver(ImageEditSettings::neutral());
    QSignalSpy draftChanges(m_session.get(), &PreviewImageEditSession::draftChanged);

    // 9 lies above the exposure limit of 2.5, so the draft and the model must both end at 2.5.
    m_session->setPreviewImageEditDraft(withExposure(9), true);

    QCOMPARE(m_session->draft().exposure, 2.5);
    QCOMPARE(m_model->livePreview().previewImageEditSettings().exposure, 2.5);
    // An edit leaves the opening value alone; otherwise a cancel would have nothing to go back to.
    QVERIFY(m_session->initialSettings() == ImageEditSettings::neutral());
    // One edit gives one signal, although the value also goes on into the model.
    QCOMPARE(draftChanges.count(), 1);
}

void TestPreviewImageEditSession::syncChoosesTheTab_data()
{
    QTest::addColumn<bool>("blackAndWhite");
    QTest::addColumn<ImageEditWorkspaceTab>("tab");
    QTest::newRow("colour adjustments open the basics") << false << ImageEditWorkspaceTab::basics;
    QTest::newRow("black and white opens its tab") << true << ImageEditWorkspaceTab::blackAndWhite;
}

void TestPreviewImageEditSession::syncChoosesTheTab()
{
    QFETCH(bool, blackAndWhite);
    QFETCH(ImageEditWorkspaceTab, tab);
    // Starts on a tab that neither row expects, so a passing result can only come from the sync
    // and not from a tab left as it was.
    m_panel->previewImageEditSelectedTab = ImageEditWorkspaceTab::toneCurve;
    ImageEditSettings settings = withExposure(1);
    settings.blackAndWhiteEnabled = blackAndWhite;
    m_model->livePreview().setPreviewImageEditSettings(settings, false);

    m_session->syncPreviewImageEditStateFromModel();

    QCOMPARE(m_panel->previewImageEditSelectedTab, tab);
    // Compares whole settings, so the black and white switch must come across together with the
    // exposure.
    QVERIFY(m_session->draft() == settings);
    QVERIFY(m_session->initialSettings() == settings);
}

void TestPreviewImageEditSession::theModelsAdjustmentsAreFollowedOnlyWhileClosed_data()
{
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<double>("draftExposure");
    QTest::newRow("closed: the panel follows the model") << false << 1.5;
    QTest::newRow("open: the editor's draft stays") << true << 0.5;
}

// Both rows open the editor over 0.5; the flag then stays up or goes down before the model moves
// to 1.5. When closed, the draft reaches 1.5 through the model's change alone, as no sync is
// called after it. When open, it stays at 0.5.
void TestPreviewImageEditSession::theModelsAdjustmentsAreFollowedOnlyWhileClosed()
{
    QFETCH(bool, editorOpen);
    QFETCH(double, draftExposure);
    openEditorOver(withExposure(0.5));
    m_panel->setFlag(Flag::isPreviewImageEditVisible, editorOpen);

    m_model->livePreview().setPreviewImageEditSettings(withExposure(1.5), false);

    QCOMPARE(m_session->draft().exposure, draftExposure);
    // The opening value moves or stays together with the draft. If it followed the model while the
    // editor is open, a cancel would go to 1.5 instead of 0.5.
    QCOMPARE(m_session->initialSettings().exposure, draftExposure);
}

void TestPreviewImageEditSession::cancelRestoresTheOpeningAdjustments()
{
    openEditorOver(withExposure(0.5));
    m_session->setPreviewImageEditDraft(withExposure(2), true);
    m_session->setPreviewImageEditComparisonVisible(true);
    m_panel->setFlag(Flag::previewImageEditFullscreenPresented, true);
    m_panel->setFlag(Flag::previewImageEditResetToFitPending, true);
    // Checked before the cancel, so that the false at the end is a real change and not the
    // starting state.
    QCOMPARE(m_model->livePreview().previewImageEditWorkspacePresented(), true);

    m_session->cancelPreviewImageEditDraftAndClose();

    // The edit to 2 had been handed to the model as well, so the cancel has to bring back 0.5 in
    // both places.
    QCOMPARE(m_session->draft().exposure, 0.5);
    QCOMPARE(m_session->initialSettings().exposure, 0.5);
    QCOMPARE(m_model->livePreview().previewImageEditSettings().exposure, 0.5);
    // Each panel flag raised in this test is lowered again, so the next opening does not begin in
    // the comparison, in fullscreen or with a fit still waiting.
    QVERIFY(!m_panel->flag(Flag::isPreviewImageEditShowingBefore));
    QVERIFY(!m_panel->flag(Flag::previewImageEditResetToFitPending));
    QVERIFY(!m_panel->flag(Flag::previewImageEditFullscreenPresented));
    QVERIFY(!m_panel->flag(Flag::isPreviewImageEditVisible));
    QCOMPARE(m_model->livePreview().previewImageEditComparePresented(), false);
    QCOMPARE(m_model->livePreview().previewImageEditWorkspacePresented(), false);
}

void TestPreviewImageEditSession::commitKeepsTheDraft()
{
    openEditorOver(withExposure(0.5));
    // Passes false where the cancel test passes true; the model must hold 2 in any case once the
    // commit has finished.
    m_session->setPreviewImageEditDraft(withExposure(2), false);
    m_session->setPreviewImageEditComparisonVisible(true);

    m_session->commitPreviewImageEditDraftAndClose();

    // The committed draft becomes the opening value too, so no difference is left that a cancel
    // could undo.
    QCOMPARE(m_session->initialSettings().exposure, 2.0);
    QCOMPARE(m_session->draft().exposure, 2.0);
    QCOMPARE(m_model->livePreview().previewImageEditSettings().exposure, 2.0);
    QVERIFY(!m_panel->flag(Flag::isPreviewImageEditShowingBefore));
    QVERIFY(!m_panel->flag(Flag::isPreviewImageEditVisible));
    QCOMPARE(m_model->livePreview().previewImageEditComparePresented(), false);
}

void TestPreviewImageEditSession::theComparisonSetsItsFlagsAndAsksForABaseline()
{
    openEditorOver(withExposure(0.5));
    // An override is planted so that its removal can be seen. The check further down is for no
    // override at all, not for a neutral one.
    m_model->livePreview().setPreviewImageEditRenderOverride(ImageEditSettings::neutral());
    QSignalSpy rearms(m_session.get(), &PreviewImageEditSession::compareBaselineRearmRequested);
    QSignalSpy edits(m_session.get(), &PreviewImageEditSession::draftEditedWhileShowingBefore);

    m_session->setPreviewImageEditComparisonVisible(true);
    QVERIFY(m_panel->flag(Flag::isPreviewImageEditShowingBefore));
    QCOMPARE(m_model->livePreview().previewImageEditComparePresented(), true);
    QVERIFY(!m_model->livePreview().previewImageEditRenderOverride());
    QCOMPARE(rearms.count(), 1);
    // The signal's first argument is true when the "before" picture is switched on.
    QCOMPARE(rearms.first().at(0).toBool(), true);
    // An edit made while the "before" picture shows is announced by a signal of its own.
    m_session->setPreviewImageEditDraft(withExposure(1), true);
    QCOMPARE(edits.count(), 1);

    // Planted a second time, because leaving the comparison must clear the override just as
    // entering it does.
    m_model->livePreview().setPreviewImageEditRenderOverride(ImageEditSettings::neutral());
    m_session->setPreviewImageEditComparisonVisible(false);
    QVERIFY(!m_panel->flag(Flag::isPreviewImageEditShowingBefore));
    QCOMPARE(m_model->livePreview().previewImageEditComparePresented(), false);
    QVERIFY(!m_model->livePreview().previewImageEditRenderOverride());
    // Still 1 from the switch to the "before" picture: hiding it asks for no new baseline.
    QCOMPARE(rearms.count(), 1);
    m_session->setPreviewImageEditDraft(withExposure(1.2), true);
    // Also still 1, since this edit came after the comparison had ended.
    QCOMPARE(edits.count(), 1);
}

void TestPreviewImageEditSession::theStyleToggleIsRememberedByTheSession()
{
    PreviewSessionStore& store = m_model->previewSessionStore();
    QCOMPARE(m_panel->previewImageEditPreviewStyle, ImageEditPreviewStyle::imageOnly);

    m_session->togglePreviewStyle();
    QCOMPARE(m_panel->previewImageEditPreviewStyle, ImageEditPreviewStyle::withFrame);
    QCOMPARE(store.editPreviewStyle(), ImageEditPreviewStyle::withFrame);
    m_session->togglePreviewStyle();
    QCOMPARE(m_panel->previewImageEditPreviewStyle, ImageEditPreviewStyle::imageOnly);
    QCOMPARE(store.editPreviewStyle(), ImageEditPreviewStyle::imageOnly);

    // Another panel shown later starts with the remembered style.
    store.setEditPreviewStyle(ImageEditPreviewStyle::withFrame);
    // The second session has its own panel but the same model, and the style store is reached
    // through that model. The panel is declared first so that it outlives the session using it.
    PanelState otherPanel;
    PreviewImageEditSession other(*m_model, otherPanel);
    QVERIFY(other.draft() == ImageEditSettings::neutral());
    other.panelDidAppear();
    QCOMPARE(otherPanel.previewImageEditPreviewStyle, ImageEditPreviewStyle::withFrame);
}

void TestPreviewImageEditSession::showingAgainKeepsAnOpenEditor()
{
    openEditorOver(withExposure(0.5));
    m_session->setPreviewImageEditDraft(withExposure(2), false);

    m_session->panelDidDisappear();
    QVERIFY(m_panel->flag(Flag::isPreviewImageEditVisible));
    m_session->panelDidAppear();
    QVERIFY(m_panel->flag(Flag::isPreviewImageEditVisible));
    QCOMPARE(m_model->livePreview().previewImageEditWorkspacePresented(), true);
    // Appearing again must not reload the draft: it is still the edited 2, not the 0.5 the editor
    // opened with.
    QCOMPARE(m_session->draft().exposure, 2.0);

    // Shows that the opening value also survived the hiding. Had panelDidAppear() taken the
    // current 2 as the new opening value, this cancel would end at 2.
    m_session->cancelPreviewImageEditDraftAndClose();
    QCOMPARE(m_model->livePreview().previewImageEditSettings().exposure, 0.5);
}

void TestPreviewImageEditSession::aNewSourceWithTheEditorOpenTakesItsAdjustments()
{
    m_model->previewSession().setPreviewSources({photoFixture("first.jpg", 60, 40)});
    // Lets the first source finish before the editor opens, so that its effects do not arrive on
    // top of the exposure of 1.
    settle();
    openEditorOver(withExposure(1));

    m_model->previewSession().setPreviewSources({photoFixture("second.jpg", 60, 40)});
    settle();

    QVERIFY(m_panel->flag(Flag::isPreviewImageEditVisible));
    QVERIFY(m_session->draft() == m_model->livePreview().previewImageEditSettings());
    QVERIFY(m_session->initialSettings() == m_model->livePreview().previewImageEditSettings());
    // A new source is the exception to the rule that an open editor keeps its draft: the exposure
    // of 1 belonged to the first picture and must not carry over to the second.
    QVERIFY(m_session->draft() == ImageEditSettings::neutral());
}

void TestPreviewImageEditSession::onlyTheShownPanelTellsTheModelTheEditorClosed()
{
    openEditorOver(withExposure(0.5));
    m_session->setPreviewImageEditComparisonVisible(true);
    PanelState hiddenPanel;
    // This session never gets panelDidAppear(), so it counts as hidden, while m_session stays the
    // shown one with an open editor and comparison.
    PreviewImageEditSession hidden(*m_model, hiddenPanel);
    hiddenPanel.setFlag(Flag::isPreviewImageEditVisible, true);
    hiddenPanel.setFlag(Flag::previewImageEditFullscreenWindowVisible, true);

    hiddenPanel.setFlag(Flag::isPreviewImageEditVisible, false);

    // The hidden session still looks after its own panel: closing the editor there takes the
    // fullscreen window flag down too.
    QVERIFY(!hiddenPanel.flag(Flag::previewImageEditFullscreenWindowVisible));
    // The model goes on describing the shown panel. If the hidden session reported its closing,
    // both values would turn false under an editor that is still open.
    QCOMPARE(m_model->livePreview().previewImageEditWorkspacePresented(), true);
    QCOMPARE(m_model->livePreview().previewImageEditComparePresented(), true);
}

void TestPreviewImageEditSession::aPendingFitWaitsForTheFramedPreview()
{
    openEditorOver(ImageEditSettings::neutral());
    m_panel->setFlag(Flag::previewImageEditResetToFitPending, true);
    QSignalSpy fits(m_session.get(), &PreviewImageEditSession::resetToFitRequested);

    m_model->previewSession().setPreviewSources({photoFixture("photo.jpg", 60, 40)});
    settle();

    // Confirms that the framed picture the fit waits for is really there, so the checks below do
    // not pass or fail for another reason.
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    QVERIFY(!m_panel->flag(Flag::previewImageEditResetToFitPending));
    // One pending fit is used up once: the flag falls, the token reaches 1 and a single signal
    // goes out, even if several preview updates arrive while settling.
    QCOMPARE(m_panel->previewImageEditResetToFitToken, 1);
    QCOMPARE(fits.count(), 1);
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestPreviewImageEditSession)
#include "TestPreviewImageEditSession.moc"
