#pragma once
// Gets the editor's before picture and keeps it current: when the comparison is asked for, after an
// edit that outdates it, and when the editor closes or another photo is shown. It takes a fitting
// picture the model already has (the current preview of an unedited photo, a kept neutral render)
// and has the model render the neutral one off the main thread, with a time-out and two retries.
// When a photo's neutral render keeps failing it re-arms once, then gives up on that photo and
// selection until an edit, another photo or a new request for the comparison: the loading badge
// then goes instead of spinning for ever. Main thread only.

#include "BorderWorkflowModel.h"
#include "ImageEditSessionTransition.h"
#include "LivePreview.h"

#include <QImage>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

class ImageEditCompareController;
class PanelState;
class PreviewImageEditSession;

class ImageEditCompareBaselineDriver : public QObject
{
    Q_OBJECT
public:
    using PreviewSnapshot = LivePreview::PreviewSnapshot;
    // How the neutral picture of the current photo is made: `prepare` renders it into the model's
    // cache ahead of need, `render` calls back on the main thread with it (none when it could not be
    // rendered). The model's background renders by default.
    struct NeutralRenders
    {
        std::function<void(bool requireFullQuality)> prepare;
        std::function<void(
            bool requireFullQuality, std::function<void(std::optional<PreviewSnapshot>)> completion)>
            render;
    };

    static constexpr double baselineTimeoutSeconds = 1.2;

    ImageEditCompareBaselineDriver(BorderWorkflowModel& model, PanelState& panel,
        PreviewImageEditSession& session, ImageEditCompareController& controller, QObject* parent = nullptr);

    void setNeutralRenders(NeutralRenders renders);

    // While the editor shows the before picture: a fresh baseline for the current photo, prepared in
    // the model's cache now and looked for on the next turn of the event loop.
    void rearmPreviewImageEditCompareBaseline(bool requireFullQuality);
    // Stores the best picture at hand and starts the neutral render that replaces it.
    void refreshPreviewImageEditCompareBaseline(bool requireFullQuality);
    // A render that failed or took too long: up to two more tries, then one re-arm, then none.
    void retryPreviewImageEditCompareBaseline(
        const QUuid& currentRequestID, const std::optional<QString>& sourcePath, int selectionIndex);
    void applyPreviewImageEditSessionTransition(const ImageEditSessionTransition& transition);
    void resetPreviewImageEditComparisonState(
        const std::optional<QString>& sourcePath, bool needsRefresh, bool showingBefore);

    // What the editor's screen is given: the before pictures only while they belong to the current
    // photo; whether the comparison can be drawn, and whether its loading badge shows.
    bool baselineMatchesCurrentSource() const;
    QImage beforeBorderedPreview() const;
    QImage beforeImageOnlyPreview() const;
    bool compareRenderable() const;
    bool compareLoadingVisible() const;

    // The preview source's path, none without one.
    std::optional<QString> currentSourcePath() const;

private:
    bool isEditorOpen() const;
    bool isShowingBefore() const;
    int selectedIndex() const;
    bool hasBaseline() const;
    bool hasCurrentPreview() const;
    void startAfresh();
    void mirrorComparisonIntoModel(bool showingBefore);
    void editorVisibilityChanged(bool visible);
    void previewSourceChanged();
    void draftEdited();
    void renderFinished(const QUuid& requestID, const std::optional<QString>& sourcePath, int selectionIndex,
        const std::optional<PreviewSnapshot>& snapshot);

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    PreviewImageEditSession& m_session;
    ImageEditCompareController& m_controller;
    NeutralRenders m_renders;
    // The photo and selection whose one automatic re-arm has been spent.
    std::optional<std::pair<std::optional<QString>, int>> m_rearmSpentFor;
};
