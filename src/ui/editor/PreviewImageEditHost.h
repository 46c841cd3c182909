#pragma once
// The image editor as the main panel hosts it: the editor's screen laid over the panel while the
// editor is open, and the same screen in a large window of its own while that is wanted and on
// screen. Both screens are fed from the panel's edit session, the model and the before/after
// comparison, and every callback goes back to the session, the model or the copy buffer; the host
// keeps no state of its own beyond the two screens. The embedded screen stays until the large window
// is really on screen, so the editor is never out of sight while the window opens.

#include "ColorScheme.h"

#include <QObject>

class AppSettings;
class BorderWorkflowModel;
class ImageEditCompareBaselineDriver;
class ImageEditCompareController;
class ImageEditWorkspaceOverlay;
class ImageEditWorkspaceView;
class PanelState;
class PreviewImageEditFullscreenWindowPresenter;
class PreviewImageEditSession;
class QWidget;

class PreviewImageEditHost : public QObject
{
    Q_OBJECT
public:
    // `panel` is the panel widget: the embedded screen covers it and follows its size.
    PreviewImageEditHost(
        BorderWorkflowModel& model, PanelState& panelState, PreviewImageEditSession& session, QWidget* panel);
    ~PreviewImageEditHost() override;

    // The screen inside the panel; it shows while the editor is open and the large window is not.
    ImageEditWorkspaceView* embeddedWorkspace() const;
    ImageEditWorkspaceOverlay* embeddedOverlay() const { return m_overlay; }
    // The screen inside the large window, made the first time the window is wanted; null before.
    ImageEditWorkspaceView* windowWorkspace() const { return m_windowWorkspace; }
    PreviewImageEditFullscreenWindowPresenter* presenter() const { return m_presenter; }
    ImageEditCompareController& compareController() const { return *m_compare; }
    ImageEditCompareBaselineDriver& compareDriver() const { return *m_driver; }

    // Whether the embedded screen is to be drawn now.
    bool isEmbeddedWorkspaceWanted() const;
    // Whether the large window's screen is the one the editor is seen in.
    bool isWindowWorkspaceShown() const;
    // The second title line: the photo's name, else the localized "Live preview".
    QString imageName() const;

    // Toggles the shown preview between fit and 100 %.
    void togglePreviewZoom();

private:
    void connectSources();
    void connectWorkspace(ImageEditWorkspaceView* workspace);
    void ensureWindowWorkspace();
    // Gives both screens the current values; a screen only redraws what changed.
    void refresh();
    // Only the screen on show acts on the zoom toggle: the other one's viewport is not what the
    // user sees, and its answer would overwrite the right one.
    void refresh(ImageEditWorkspaceView* workspace, bool expanded, bool shown);
    void followVisibility();
    void writeSettings(const struct ImageEditSettings& settings);
    void copySettings();
    void pasteSettings();
    void resetSettings();

    BorderWorkflowModel& m_model;
    AppSettings& m_settings;
    PanelState& m_panel;
    PreviewImageEditSession& m_session;
    QWidget* m_host;
    ImageEditCompareController* m_compare;
    ImageEditCompareBaselineDriver* m_driver;
    ImageEditWorkspaceOverlay* m_overlay;
    PreviewImageEditFullscreenWindowPresenter* m_presenter;
    // The large window's content: the screen on its backdrop, owned by the presenter once given.
    QWidget* m_windowContent = nullptr;
    ImageEditWorkspaceView* m_windowWorkspace = nullptr;
    bool m_refreshing = false;
};
