#include "PreviewCropSession.h"

#include "BorderWorkflowModel.h"
#include "LivePreview.h"
#include "PanelState.h"

using Flag = PanelState::Flag;

PreviewCropSession::PreviewCropSession(BorderWorkflowModel& model, PanelState& panel, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_panel(panel)
    , m_commit(this)
{
    connect(&m_model.livePreview(), &LivePreview::previewSourceURLChanged, this,
        [this] { resetForSourceChange(); });
    // A crop that changed elsewhere (another preview image, a cleared preview) leaves nothing to
    // return to; while the workspace is open the change is its own.
    connect(&m_model.livePreview(), &LivePreview::previewImageContentTransformChanged, this, [this] {
        if (!m_panel.flag(Flag::isPreviewCropEditorVisible))
            setDraftAndInitial(ImageContentTransform::identity(), ImageContentTransform::identity());
    });
    connect(&m_panel, &PanelState::flagChanged, this, [this](Flag which, bool on) {
        if (which == Flag::isPreviewCropEditorVisible && m_panelShown)
            m_panel.presentation().setPreviewCropEditorPresented(on);
    });
}

void PreviewCropSession::openOverModelCrop()
{
    const ImageContentTransform crop
        = m_model.livePreview().previewImageContentTransform().value_or(ImageContentTransform::identity());
    m_panel.setFlag(Flag::isPreviewCropEditorVisible, true);
    setDraftAndInitial(crop, crop);
}

void PreviewCropSession::setPreviewCropDraft(const ImageContentTransform& transform, bool interactive)
{
    const ImageContentTransform draft = transform.clamped();
    m_commit.cancel();
    setDraftAndInitial(draft, m_initial);
    if (!interactive) {
        m_model.livePreview().setPreviewImageContentTransform(draft, false);
        return;
    }
    m_commit.schedule(interactiveCommitDelay,
        [this, draft] { m_model.livePreview().setPreviewImageContentTransform(draft, true); });
}

void PreviewCropSession::cancelPreviewCropDraftAndClose()
{
    m_commit.cancel();
    const ImageContentTransform initial = m_initial;
    setDraftAndInitial(initial, initial);
    m_model.livePreview().setPreviewImageContentTransform(initial, false);
    close();
}

void PreviewCropSession::commitPreviewCropDraftAndClose()
{
    m_commit.cancel();
    const ImageContentTransform draft = m_draft;
    m_model.livePreview().setPreviewImageContentTransform(draft, false);
    setDraftAndInitial(draft, draft);
    close();
}

void PreviewCropSession::cancelPendingCommit()
{
    m_commit.cancel();
}

void PreviewCropSession::resetForSourceChange()
{
    m_commit.cancel();
    close();
    setDraftAndInitial(ImageContentTransform::identity(), ImageContentTransform::identity());
}

void PreviewCropSession::panelDidAppear()
{
    m_panelShown = true;
    // A workspace left open while the panel was hidden goes on with its draft and the crop it
    // opened with: emptying them would show the photo uncropped and make Cancel or Return wipe
    // the crop the model holds.
    if (!m_panel.flag(Flag::isPreviewCropEditorVisible))
        setDraftAndInitial(ImageContentTransform::identity(), ImageContentTransform::identity());
}

void PreviewCropSession::panelDidDisappear()
{
    // A hidden panel hands nothing more to the model; the workspace itself stays open.
    m_commit.cancel();
    m_panel.presentation().setPreviewCropEditorPresented(false);
    m_panelShown = false;
}

void PreviewCropSession::setDraftAndInitial(
    const ImageContentTransform& draft, const ImageContentTransform& initial)
{
    m_initial = initial;
    if (m_draft == draft)
        return;
    m_draft = draft;
    Q_EMIT draftChanged();
}

void PreviewCropSession::close()
{
    // The views close the workspace with the panel's spring when they see the flag change.
    m_panel.setFlag(Flag::isPreviewCropEditorVisible, false);
}
