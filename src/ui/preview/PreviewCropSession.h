#pragma once
// The crop being edited in the preview: the draft the crop workspace shows, the crop it started
// with, and the delayed hand-over of a dragged crop to the model. It owns the draft and the crop to
// return to; the views follow the draft through draftChanged() and animate the workspace on the
// panel's flag.

#include "ImageContentTransform.h"
#include "ScheduledStep.h"

#include <QObject>

class BorderWorkflowModel;
class PanelState;

class PreviewCropSession : public QObject
{
    Q_OBJECT
public:
    // A drag hands its crop to the model at most once a display frame (60 Hz), so the model's own
    // interactive render debounce sees a steady stream rather than every pointer event.
    static constexpr double interactiveCommitDelay = 0.016;

    PreviewCropSession(BorderWorkflowModel& model, PanelState& panel, QObject* parent = nullptr);

    // The crop the workspace shows, and the one it opened with, which Cancel returns to.
    const ImageContentTransform& draft() const { return m_draft; }
    const ImageContentTransform& initialTransform() const { return m_initial; }
    // Opens the workspace over the crop the model holds: the draft and the crop to return to
    // both start from it.
    void openOverModelCrop();

    // Stores the clamped crop as the draft in place of a pending hand-over; the model gets it at
    // once, or after interactiveCommitDelay while a gesture is still going on.
    void setPreviewCropDraft(const ImageContentTransform& transform, bool interactive);
    // Back to the crop the workspace opened with, which the model gets too; closes the workspace.
    void cancelPreviewCropDraftAndClose();
    // The model keeps the draft, which becomes the crop to return to; closes the workspace.
    void commitPreviewCropDraftAndClose();
    void cancelPendingCommit();
    // Closes the workspace as it stands, for a sheet that opens in its place; the draft is kept.
    void close();
    bool hasPendingCommit() const { return m_commit.isPending(); }
    // A new preview source: nothing of the old image's crop may reach the new one.
    void resetForSourceChange();

    // The panel's appearing and disappearing. Only a shown panel tells the shared presentation
    // whether the workspace is up, so a hidden second panel never overwrites what the shown one says.
    void panelDidAppear();
    void panelDidDisappear();
    bool isPanelShown() const { return m_panelShown; }

Q_SIGNALS:
    void draftChanged();

private:
    void setDraftAndInitial(const ImageContentTransform& draft, const ImageContentTransform& initial);

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    ScheduledStep m_commit;
    ImageContentTransform m_draft = ImageContentTransform::identity();
    ImageContentTransform m_initial = ImageContentTransform::identity();
    bool m_panelShown = false;
};
