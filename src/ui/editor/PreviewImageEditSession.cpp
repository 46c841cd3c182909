/*
 * Keeps the draft and the adjustments Cancel returns to in step with the live preview model, and
 * carries the editor's opening and closing between the panel and that model. An edit goes into the
 * draft, is announced, and then reaches the model. Opening and closing merely set the visibility
 * flag; what follows from it happens in editorVisibilityChanged(), whoever set the flag. Whether
 * the panel is shown decides if those changes reach the model, so panelDidAppear() has to come
 * before the editor is used.
 */
#include "PreviewImageEditSession.h"

#include "BorderWorkflowModel.h"
#include "LivePreview.h"
#include "PanelState.h"
#include "PreviewSessionStore.h"

#include <QImage>

using Flag = PanelState::Flag;

PreviewImageEditSession::PreviewImageEditSession(
    BorderWorkflowModel& model, PanelState& panel, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_panel(panel)
{
    // The model announces a new source before it gives the new image its adjustments; reading them
    // once it has finished keeps an open editor from holding the previous image's.
    connect(&m_model.livePreview(), &LivePreview::previewSourceURLChanged, this, [this] {
        // Unlike the handler below, this one also runs while the editor is open: a new source
        // replaces both the draft and what Cancel returns to.
        QMetaObject::invokeMethod(
            this, [this] { syncPreviewImageEditStateFromModel(); }, Qt::QueuedConnection);
    });
    // While the editor is open the model's adjustments are the editor's own.
    connect(&m_model.livePreview(), &LivePreview::previewImageEditSettingsChanged, this, [this] {
        // Each edit is written to the model, which may announce it back here. Syncing then would
        // make the edit the state Cancel returns to, and nothing could be undone.
        if (!m_panel.flag(Flag::isPreviewImageEditVisible))
            syncPreviewImageEditStateFromModel();
    });
    connect(&m_model.livePreview(), &LivePreview::previewBorderedImageChanged, this,
        [this](const QImage& image) { borderedPreviewChanged(!image.isNull()); });
    connect(&m_panel, &PanelState::flagChanged, this, [this](Flag which, bool on) {
        if (which == Flag::isPreviewImageEditVisible)
            editorVisibilityChanged(on);
    });
}

// Draft and return point become equal, so a Cancel right after this changes nothing. The tab has
// no signal of its own; draftChanged reports it too, once, after all three values are in place.
void PreviewImageEditSession::syncPreviewImageEditStateFromModel()
{
    const ImageEditSettings settings = m_model.livePreview().previewImageEditSettings();
    const ImageEditWorkspaceTab tab = settings.blackAndWhiteEnabled ? ImageEditWorkspaceTab::blackAndWhite
                                                                    : ImageEditWorkspaceTab::basics;
    const bool tabChanged = m_panel.previewImageEditSelectedTab != tab;
    m_panel.previewImageEditSelectedTab = tab;
    const bool settingsChanged = !(m_draft == settings) || !(m_initial == settings);
    m_draft = settings;
    m_initial = settings;
    if (tabChanged || settingsChanged)
        Q_EMIT draftChanged();
}

void PreviewImageEditSession::setPreviewImageEditDraft(const ImageEditSettings& settings, bool interactive)
{
    // The return point is passed on unchanged, so however many edits are made, Cancel still goes
    // back to the same adjustments.
    setDraftAndInitial(settings.clamped(), m_initial);
    m_model.livePreview().setPreviewImageEditSettings(m_draft, interactive);
    if (!m_panel.flag(Flag::isPreviewImageEditShowingBefore))
        return;
    Q_EMIT draftEditedWhileShowingBefore();
    // Beside the before picture the after picture must end sharp, not stay at the drag's size.
    if (interactive)
        m_model.livePreview().scheduleInteractivePreviewRefresh(true);
}

// The flag is set before the signal, so whoever answers the rearm request already finds the
// comparison on. The render override is dropped both on showing and on hiding; only showing asks
// for a before picture and a new render.
void PreviewImageEditSession::setPreviewImageEditComparisonVisible(bool visible)
{
    m_panel.setFlag(Flag::isPreviewImageEditShowingBefore, visible);
    m_model.livePreview().setPreviewImageEditComparePresented(visible);
    m_model.livePreview().setPreviewImageEditRenderOverride(std::nullopt);
    if (!visible)
        return;
    Q_EMIT compareBaselineRearmRequested(true);
    m_model.livePreview().schedulePreviewRefresh(false);
}

void PreviewImageEditSession::cancelPreviewImageEditDraftAndClose()
{
    endComparisonForClose();
    // A copy, because draftChanged is emitted before the model is written: a listener that moved
    // m_initial could otherwise give the model something other than the draft.
    const ImageEditSettings initial = m_initial;
    setDraftAndInitial(initial, initial);
    // Written while the visibility flag is still on, so the model's announcement does not start a
    // sync.
    m_model.livePreview().setPreviewImageEditSettings(initial, false);
    close();
}

void PreviewImageEditSession::commitPreviewImageEditDraftAndClose()
{
    endComparisonForClose();
    setDraftAndInitial(m_draft, m_draft);
    close();
}

void PreviewImageEditSession::togglePreviewStyle()
{
    setPreviewStyle(m_panel.previewImageEditPreviewStyle == ImageEditPreviewStyle::withFrame
            ? ImageEditPreviewStyle::imageOnly
            : ImageEditPreviewStyle::withFrame);
}

void PreviewImageEditSession::setPreviewStyle(ImageEditPreviewStyle style)
{
    if (m_panel.previewImageEditPreviewStyle != style) {
        m_panel.previewImageEditPreviewStyle = style;
        Q_EMIT previewStyleChanged(style);
    }
    // Stored even when this panel already has the style, since the remembered style may differ
    // from the panel's own.
    m_model.previewSessionStore().setEditPreviewStyle(style);
}

void PreviewImageEditSession::panelDidAppear()
{
    // Set first, so that the flag change at the end of this method reaches the model.
    m_panelShown = true;
    const bool editorOpen = m_model.livePreview().previewImageEditWorkspacePresented();
    // Both must agree for the session to go on. If only one says the editor is open, the draft and
    // the return point start afresh from the model.
    if (m_panel.flag(Flag::isPreviewImageEditVisible) && editorOpen) {
        // The editor this panel left open goes on: the draft follows the model, but what Cancel
        // returns to stays what the editor opened with, not what it held when the panel hid.
        setDraftAndInitial(m_model.livePreview().previewImageEditSettings(), m_initial);
    } else {
        syncPreviewImageEditStateFromModel();
    }
    const ImageEditPreviewStyle style = m_model.previewSessionStore().editPreviewStyle();
    if (m_panel.previewImageEditPreviewStyle != style) {
        m_panel.previewImageEditPreviewStyle = style;
        Q_EMIT previewStyleChanged(style);
    }
    // Last, so views that open on this flag find the draft and the style ready. If the model says
    // closed, a flag left on is cleared here.
    m_panel.setFlag(Flag::isPreviewImageEditVisible, editorOpen);
}

void PreviewImageEditSession::panelDidDisappear()
{
    // Done while the panel still counts as shown. After the next line a flag change no longer
    // touches the model's open state, which is what panelDidAppear() reads to reopen the editor.
    m_panel.setFlag(
        Flag::isPreviewImageEditVisible, m_model.livePreview().previewImageEditWorkspacePresented());
    m_panelShown = false;
}

// Callers may pass the members themselves, but m_draft may serve as `initial` only together with
// itself as `draft`: the draft is assigned first, so a different one would end up in both.
void PreviewImageEditSession::setDraftAndInitial(
    const ImageEditSettings& draft, const ImageEditSettings& initial)
{
    const bool changed = !(m_draft == draft) || !(m_initial == initial);
    m_draft = draft;
    m_initial = initial;
    if (changed)
        Q_EMIT draftChanged();
}

void PreviewImageEditSession::endComparisonForClose()
{
    // Drops a fit still owed, so a picture arriving later does not carry it out.
    m_panel.setFlag(Flag::previewImageEditResetToFitPending, false);
    m_panel.setFlag(Flag::isPreviewImageEditShowingBefore, false);
    m_model.livePreview().setPreviewImageEditComparePresented(false);
    m_model.livePreview().setPreviewImageEditRenderOverride(std::nullopt);
}

void PreviewImageEditSession::open()
{
    m_panel.setFlag(Flag::isPreviewImageEditVisible, true);
}

void PreviewImageEditSession::setFullscreenPresented(bool presented)
{
    m_panel.setFlag(Flag::previewImageEditFullscreenPresented, presented);
}

void PreviewImageEditSession::setFullscreenWindowVisible(bool visible)
{
    m_panel.setFlag(Flag::previewImageEditFullscreenWindowVisible, visible);
}

// Sets the flag alone; setPreviewImageEditComparisonVisible() also tells the model and asks for
// the before picture.
void PreviewImageEditSession::setShowingBefore(bool showingBefore)
{
    m_panel.setFlag(Flag::isPreviewImageEditShowingBefore, showingBefore);
}

void PreviewImageEditSession::setResetToFitPending(bool pending)
{
    m_panel.setFlag(Flag::previewImageEditResetToFitPending, pending);
}

void PreviewImageEditSession::close()
{
    // The views close the editor with the panel's spring when they see the flag change.
    m_panel.setFlag(Flag::isPreviewImageEditVisible, false);
}

void PreviewImageEditSession::editorVisibilityChanged(bool visible)
{
    if (m_panelShown)
        m_model.livePreview().setPreviewImageEditWorkspacePresented(visible);
    if (visible)
        return;
    // The large window's flags belong to this panel and are cleared even when it is hidden. The
    // comparison in the model is ended only by a shown panel.
    m_panel.setFlag(Flag::previewImageEditFullscreenPresented, false);
    m_panel.setFlag(Flag::previewImageEditFullscreenWindowVisible, false);
    if (m_panelShown) {
        m_model.livePreview().setPreviewImageEditComparePresented(false);
        m_model.livePreview().schedulePreviewRefresh(false);
    }
}

void PreviewImageEditSession::borderedPreviewChanged(bool present)
{
    // A fit asked for before the framed preview existed is done once it arrives.
    if (!m_panel.flag(Flag::isPreviewImageEditVisible) || !present
        || !m_panel.flag(Flag::previewImageEditResetToFitPending))
        return;
    // Cleared before the signal, so one request gives one fit: the token goes up by one, say from
    // 3 to 4, and the next picture leaves it alone.
    m_panel.setFlag(Flag::previewImageEditResetToFitPending, false);
    ++m_panel.previewImageEditResetToFitToken;
    Q_EMIT resetToFitRequested();
}
