#pragma once
// The image editor's session in the preview: the adjustments being edited, those Cancel returns
// to, the editor's tab and preview style, whether the "before" picture is shown, and what the model
// hears when the editor closes. It owns the draft and the adjustments to return to; the rest lives
// in one panel's state. The editor's views follow its signals and the panel's flags.

#include "ImageEditEnums.h"
#include "ImageEditSettings.h"

#include <QObject>

class BorderWorkflowModel;
class PanelState;

class PreviewImageEditSession : public QObject
{
    Q_OBJECT
public:
    PreviewImageEditSession(BorderWorkflowModel& model, PanelState& panel, QObject* parent = nullptr);

    // The adjustments being edited, and those Cancel returns to.
    const ImageEditSettings& draft() const { return m_draft; }
    const ImageEditSettings& initialSettings() const { return m_initial; }

    // Draft and the adjustments to return to from the model; the black-and-white tab when the
    // model's adjustments are black and white, else the basics.
    void syncPreviewImageEditStateFromModel();
    // Stores the clamped adjustments as the draft and hands them to the model.
    void setPreviewImageEditDraft(const ImageEditSettings& settings, bool interactive);
    // Shows or hides the "before" picture of the comparison.
    void setPreviewImageEditComparisonVisible(bool visible);
    // The views open the editor with the panel's spring when they see the flag change.
    void open();
    // The editor's large window: asked for (the expanded layout), and actually on screen.
    void setFullscreenPresented(bool presented);
    void setFullscreenWindowVisible(bool visible);
    // The comparison's state as its driver decides it: the before picture shown, a fit still owed.
    void setShowingBefore(bool showingBefore);
    void setResetToFitPending(bool pending);
    // Back to the adjustments the editor started with, which the model gets too; closes the editor.
    void cancelPreviewImageEditDraftAndClose();
    // The model already holds the draft: it becomes what Cancel returns to; closes the editor.
    void commitPreviewImageEditDraftAndClose();
    // Framed result <-> photo alone, remembered by the preview session for the next showing.
    // Its callers (Tab, the style request) act only while the editor is open.
    void togglePreviewStyle();
    void setPreviewStyle(ImageEditPreviewStyle style);

    // The panel's appearing and disappearing. Only a shown panel mirrors the editor's visibility
    // and comparison into the model, so a hidden second panel never overwrites what the shown one
    // says.
    void panelDidAppear();
    void panelDidDisappear();
    bool isPanelShown() const { return m_panelShown; }

Q_SIGNALS:
    // The draft, the adjustments to return to or the tab changed.
    void draftChanged();
    void previewStyleChanged(ImageEditPreviewStyle style);
    // previewImageEditResetToFitToken went up: the editor's preview fits the image again.
    void resetToFitRequested();

    // Where the editor's before/after comparison, which renders the "before" picture, plugs in.
    // Until it exists nothing answers these and no before picture is drawn.
    // The before picture is to be shown: fetch or render it for the current source.
    void compareBaselineRearmRequested(bool requireFullQuality);
    // The adjustments moved while the before picture is shown: the comparison decides whether its
    // picture still belongs to the current source and style.
    void draftEditedWhileShowingBefore();

private:
    void setDraftAndInitial(const ImageEditSettings& draft, const ImageEditSettings& initial);
    void endComparisonForClose();
    void close();
    void editorVisibilityChanged(bool visible);
    void borderedPreviewChanged(bool present);

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    ImageEditSettings m_draft = ImageEditSettings::neutral();
    ImageEditSettings m_initial = ImageEditSettings::neutral();
    bool m_panelShown = false;
};
