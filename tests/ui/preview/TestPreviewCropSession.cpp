/*
 * Runs a PreviewCropSession on a model from ModelTestFixture and a PanelState, and compares the
 * draft, the crop to return to, the model's crop and the editor flag. openWorkspaceOver() puts a
 * crop into the model and opens the session over it. A test then sets a draft, either
 * interactively, which reaches the model after a delay on the fixture's clock, or finally, which
 * reaches it at once. Cancel, commit, hiding the panel or a new source ends the edit, and the test
 * checks what each side holds afterwards.
 */
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "PanelState.h"
#include "PreviewCropSession.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using Flag = PanelState::Flag;

Q_DECLARE_METATYPE(ImageContentTransform)

namespace {

// The three crops differ from one another in every component, so a comparison shows which one
// arrived. All lie within the limits of zoom 1 to 4 and offsets -1 to 1, so clamping leaves them
// alone.
const ImageContentTransform opened {2, 0.25, -0.25}; // the crop the workspace opened with
const ImageContentTransform dragged {3, -0.5, 0.5};
const ImageContentTransform elsewhere {1.5, 0.1, 0.1}; // a crop the model got from somewhere else

// A model without a crop reads as the identity, so the tests do not tell "no crop" from an
// identity crop.
ImageContentTransform modelCrop(const BorderWorkflowModel& model)
{
    return model.livePreview().previewImageContentTransform().value_or(ImageContentTransform::identity());
}

} // namespace

// The crop being edited: what the draft holds, when the model gets it, and what Cancel, Return, a
// new source and a crop changed elsewhere leave behind.
class TestPreviewCropSession : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void clampsTheDraft_data();
    void clampsTheDraft();
    void aGestureReachesTheModelAfterTheDelay();
    void aFinalDraftReplacesThePendingOne();
    void aPendingCommitDiesWith_data();
    void aPendingCommitDiesWith();
    void cancelRestoresTheOpeningCrop();
    void commitKeepsTheDraftAsTheCropToReturnTo();
    void aNewSourceResetsEverything();
    void aCropChangedElsewhere_data();
    void aCropChangedElsewhere();
    void onlyTheShownPanelMirrorsTheWorkspace();
    void showingAgainKeepsAnOpenWorkspace();

private:
    // The workspace open over `crop`, as its opener leaves it, in a shown panel.
    void openWorkspaceOver(const ImageContentTransform& crop);

    // The session is constructed on the panel and the model, so the panel is declared first and
    // cleanup() resets the session before either of them goes.
    std::unique_ptr<PanelState> m_panel;
    std::unique_ptr<PreviewCropSession> m_session;
};

void TestPreviewCropSession::init()
{
    setUpModelTest();
    makePixelModel();
    m_panel = std::make_unique<PanelState>();
    m_session = std::make_unique<PreviewCropSession>(*m_model, *m_panel);
    // A session has to be told that its panel is shown before it mirrors the open workspace into
    // the presentation; onlyTheShownPanelMirrorsTheWorkspace() leaves this call out for its second
    // session.
    m_session->panelDidAppear();
}

void TestPreviewCropSession::cleanup()
{
    m_session.reset();
    m_panel.reset();
    tearDownModelTest();
}

void TestPreviewCropSession::openWorkspaceOver(const ImageContentTransform& crop)
{
    // The crop must be in the model before the session opens, because openOverModelCrop() takes
    // both the draft and the crop to return to from there.
    m_model->livePreview().setPreviewImageContentTransform(crop, false);
    m_session->openOverModelCrop();
}

void TestPreviewCropSession::clampsTheDraft_data()
{
    QTest::addColumn<ImageContentTransform>("given");
    QTest::addColumn<ImageContentTransform>("stored");
    QTest::newRow("within the ranges")
        << ImageContentTransform {2.5, 0.5, -0.5} << ImageContentTransform {2.5, 0.5, -0.5};
    // Each component is clamped on its own: the zoom rises from 0.2 to 1 and the offset of 0.3
    // survives, although the zoom is at its minimum.
    QTest::newRow("zoom below 1") << ImageContentTransform {0.2, 0.3, 0} << ImageContentTransform {1, 0.3, 0};
    QTest::newRow("zoom above 4") << ImageContentTransform {9, 0, 0} << ImageContentTransform {4, 0, 0};
    QTest::newRow("offsets past both ends")
        << ImageContentTransform {2, 1.7, -3} << ImageContentTransform {2, 1, -1};
    QTest::newRow("the limits themselves")
        << ImageContentTransform {4, -1, 1} << ImageContentTransform {4, -1, 1};
}

void TestPreviewCropSession::clampsTheDraft()
{
    QFETCH(ImageContentTransform, given);
    QFETCH(ImageContentTransform, stored);
    openWorkspaceOver(opened);
    // The spy starts after the opening, so signals sent while the workspace opens are not counted.
    QSignalSpy draftChanges(m_session.get(), &PreviewCropSession::draftChanged);

    m_session->setPreviewCropDraft(given, false);

    QCOMPARE(m_session->draft(), stored);
    QCOMPARE(modelCrop(*m_model), stored);
    // A new draft leaves the opening crop alone; otherwise Cancel would have nothing to go back
    // to.
    QCOMPARE(m_session->initialTransform(), opened);
    QCOMPARE(draftChanges.count(), 1);
}

void TestPreviewCropSession::aGestureReachesTheModelAfterTheDelay()
{
    openWorkspaceOver(opened);
    QSignalSpy modelChanges(&m_model->livePreview(), &LivePreview::previewImageContentTransformChanged);

    m_session->setPreviewCropDraft({2.2, 0, 0}, true);
    m_clock.advanceSeconds(PreviewCropSession::interactiveCommitDelay / 2);
    // The second draft restarts the delay. With d as the delay, it comes at 0.5 d and is due at
    // 1.5 d. At 1.4 d nothing has reached the model, though the first draft would have been due at
    // 1 d; at 1.6 d the hand-over is done.
    m_session->setPreviewCropDraft(dragged, true);
    QCOMPARE(m_session->draft(), dragged);
    QVERIFY(m_session->hasPendingCommit());
    m_clock.advanceSeconds(PreviewCropSession::interactiveCommitDelay * 0.9);
    QCOMPARE(modelChanges.count(), 0);

    m_clock.advanceSeconds(PreviewCropSession::interactiveCommitDelay * 0.2);
    // A single change means that the first draft, with its zoom of 2.2, was replaced and not
    // handed over as well.
    QCOMPARE(modelChanges.count(), 1);
    QCOMPARE(modelCrop(*m_model), dragged);
    QVERIFY(!m_session->hasPendingCommit());
}

void TestPreviewCropSession::aFinalDraftReplacesThePendingOne()
{
    openWorkspaceOver(opened);
    QSignalSpy modelChanges(&m_model->livePreview(), &LivePreview::previewImageContentTransformChanged);

    m_session->setPreviewCropDraft(dragged, true);
    // This crop differs from the pending one, so a late hand-over of the drag would show in the
    // model's crop as well as in the number of changes.
    const ImageContentTransform released {3.5, -0.6, 0.4};
    m_session->setPreviewCropDraft(released, false);
    QCOMPARE(modelCrop(*m_model), released);
    QVERIFY(!m_session->hasPendingCommit());

    m_clock.advanceSeconds(1);
    QCOMPARE(modelCrop(*m_model), released);
    QCOMPARE(modelChanges.count(), 1);
}

void TestPreviewCropSession::aPendingCommitDiesWith_data()
{
    // The number selects a branch of the switch in the test, so rows and cases have to be kept in
    // step.
    QTest::addColumn<int>("ending");
    QTest::newRow("cancel") << 0;
    QTest::newRow("commit") << 1;
    QTest::newRow("the panel hiding") << 2;
    QTest::newRow("a new source") << 3;
}

void TestPreviewCropSession::aPendingCommitDiesWith()
{
    QFETCH(int, ending);
    openWorkspaceOver(opened);
    // The interactive draft leaves a hand-over pending, which each of the endings below has to
    // drop or settle.
    m_session->setPreviewCropDraft(dragged, true);

    switch (ending) {
    case 0:
        m_session->cancelPreviewCropDraftAndClose();
        break;
    case 1:
        m_session->commitPreviewCropDraftAndClose();
        break;
    case 2:
        m_session->panelDidDisappear();
        break;
    case 3:
        m_model->livePreview().setPreviewSourceURL(photoFixture("next.jpg", 40, 30));
        break;
    }
    QVERIFY(!m_session->hasPendingCommit());
    // A crop the model takes afterwards is never overwritten by the gesture's late hand-over.
    m_model->livePreview().setPreviewImageContentTransform(elsewhere, false);
    m_clock.advanceSeconds(1);
    QCOMPARE(modelCrop(*m_model), elsewhere);
}

void TestPreviewCropSession::cancelRestoresTheOpeningCrop()
{
    openWorkspaceOver(opened);
    // A final draft is already in the model at this point, so cancelling has to write the opening
    // crop back and not merely discard the draft.
    m_session->setPreviewCropDraft(dragged, false);
    QCOMPARE(m_panel->presentation().previewCropEditorPresented(), true);

    m_session->cancelPreviewCropDraftAndClose();

    QCOMPARE(m_session->draft(), opened);
    QCOMPARE(m_session->initialTransform(), opened);
    QCOMPARE(modelCrop(*m_model), opened);
    QVERIFY(!m_panel->flag(Flag::isPreviewCropEditorVisible));
    QCOMPARE(m_panel->presentation().previewCropEditorPresented(), false);
}

void TestPreviewCropSession::commitKeepsTheDraftAsTheCropToReturnTo()
{
    openWorkspaceOver(opened);
    // The clock does not move in this test, so the model still holds the opening crop until the
    // commit hands the draft over without waiting for the delay.
    m_session->setPreviewCropDraft(dragged, true);

    m_session->commitPreviewCropDraftAndClose();

    QCOMPARE(modelCrop(*m_model), dragged);
    QCOMPARE(m_session->draft(), dragged);
    // After a commit the accepted crop becomes the one a later Cancel would return to.
    QCOMPARE(m_session->initialTransform(), dragged);
    QVERIFY(!m_panel->flag(Flag::isPreviewCropEditorVisible));
}

void TestPreviewCropSession::aNewSourceResetsEverything()
{
    openWorkspaceOver(opened);
    m_session->setPreviewCropDraft(dragged, false);
    QSignalSpy draftChanges(m_session.get(), &PreviewCropSession::draftChanged);

    // The session learns of the new source from the model alone. It closes the workspace and
    // clears both crops, which belonged to the previous picture, and reports the draft change
    // once.
    m_model->livePreview().setPreviewSourceURL(photoFixture("next.jpg", 40, 30));

    QVERIFY(!m_panel->flag(Flag::isPreviewCropEditorVisible));
    QCOMPARE(m_session->draft(), ImageContentTransform::identity());
    QCOMPARE(m_session->initialTransform(), ImageContentTransform::identity());
    QCOMPARE(draftChanges.count(), 1);
}

void TestPreviewCropSession::aCropChangedElsewhere_data()
{
    QTest::addColumn<bool>("workspaceOpen");
    QTest::addColumn<ImageContentTransform>("draftAfter");
    // With the workspace closed the session does not take over the new crop: the model holds it,
    // while the draft and the crop to return to are both the identity.
    QTest::newRow("closed: nothing to return to") << false << ImageContentTransform::identity();
    QTest::newRow("open: the workspace keeps its draft") << true << dragged;
}

void TestPreviewCropSession::aCropChangedElsewhere()
{
    QFETCH(bool, workspaceOpen);
    QFETCH(ImageContentTransform, draftAfter);
    openWorkspaceOver(opened);
    m_session->setPreviewCropDraft(dragged, false);
    // Only the flag is switched here, as cancelling or committing would also settle the draft and
    // the crop to return to.
    m_panel->setFlag(Flag::isPreviewCropEditorVisible, workspaceOpen);

    m_model->livePreview().setPreviewImageContentTransform(elsewhere, false);

    QCOMPARE(m_session->draft(), draftAfter);
    // An open workspace keeps its opening crop too, so Cancel would still go back to the state
    // before the edit and not to the crop set meanwhile.
    QCOMPARE(m_session->initialTransform(), workspaceOpen ? opened : ImageContentTransform::identity());
}

void TestPreviewCropSession::onlyTheShownPanelMirrorsTheWorkspace()
{
    PanelState hiddenPanel;
    // This session works on the same model but is never told that its panel appeared.
    PreviewCropSession hidden(*m_model, hiddenPanel);
    m_panel->setFlag(Flag::isPreviewCropEditorVisible, true);
    QCOMPARE(m_panel->presentation().previewCropEditorPresented(), true);

    hiddenPanel.setFlag(Flag::isPreviewCropEditorVisible, true);
    // Closing the workspace in the hidden panel must not take down the editor that the shown panel
    // presents.
    hidden.cancelPreviewCropDraftAndClose();
    QCOMPARE(m_panel->presentation().previewCropEditorPresented(), true);

    m_session->commitPreviewCropDraftAndClose();
    QCOMPARE(m_panel->presentation().previewCropEditorPresented(), false);
}

void TestPreviewCropSession::showingAgainKeepsAnOpenWorkspace()
{
    openWorkspaceOver(opened);
    m_session->setPreviewCropDraft(dragged, false);
    m_session->panelDidDisappear();
    // Hiding takes the editor out of the presentation only; the draft and the opening crop stay,
    // as the checks after the next showing prove.
    QCOMPARE(m_panel->presentation().previewCropEditorPresented(), false);

    m_session->panelDidAppear();
    QCOMPARE(m_session->draft(), dragged);
    m_session->cancelPreviewCropDraftAndClose();
    QCOMPARE(modelCrop(*m_model), opened);

    // With the workspace closed a new showing starts from no crop.
    m_session->panelDidDisappear();
    m_session->panelDidAppear();
    QCOMPARE(m_session->draft(), ImageContentTransform::identity());
    QCOMPARE(m_session->initialTransform(), ImageContentTransform::identity());
}

QTEST_MAIN(TestPreviewCropSession)
#include "TestPreviewCropSession.moc"
