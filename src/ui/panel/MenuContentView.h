#pragma once
// The main panel, shown in the popover and in the detached window: the header, the working area with
// the look sections, the drop and save section and the footer, and over them the workspaces, the
// sheets and the review card. Two instances may exist at once, one per window; each keeps its own
// view state in its PanelState, and only the instance on screen writes the presentation flags that
// the two share with the tray controller (PanelPresentation). The panel composes its sections; each
// section owns its own part of the view and reaches the rest through the model and the panel state.

#include "LookPanelHooks.h"
#include "PanelKeyActions.h"
#include "PanelState.h"
#include "ReviewPromptOverlayView.h"
#include "ScheduledStep.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class AppSettings;
class BorderWorkflowModel;
class BordersSection;
class DropAndSaveSection;
class DropzoneProcessingFeedback;
class DropzoneProcessingOverlay;
class FooterBar;
class HeaderBar;
class PanelActions;
class PanelHeightPublisher;
class PanelKeyMonitors;
class PreviewCropSession;
class PreviewImageEditHost;
class PreviewImageEditSession;
class PreviewSourceControls;
class PreferencesSheetPresenter;
class QVBoxLayout;
class PanelWorkingArea;
class QFrame;
class ShortcutCheatSheetWorkspace;
class Theme;

class MenuContentView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 620;
    static constexpr double clipboardPollSeconds = 0.6;
    // The review card fades in as it comes and out as it goes.
    static constexpr double reviewPromptFadeSeconds = 0.2;
    static constexpr int middleInset = 10;

    // A panel that shares what it presents with the application's other panel and the tray
    // controller; without one it keeps its own.
    MenuContentView(BorderWorkflowModel& model, PanelPresentation& presentation, bool isDetachedWindowContent,
        QWidget* parent = nullptr);
    MenuContentView(BorderWorkflowModel& model, bool isDetachedWindowContent, QWidget* parent = nullptr);
    ~MenuContentView() override;

    bool isDetachedWindowContent() const { return m_isDetachedWindowContent; }
    PanelState& panelState() { return m_panel; }
    const PanelState& panelState() const { return m_panel; }
    PanelHeightPublisher& heights() { return *m_heights; }
    PanelActions& actions() { return *m_actions; }
    PanelKeyMonitors& keyMonitors() { return *m_keys; }
    PreviewCropSession& cropSession() { return *m_crop; }
    PreviewImageEditSession& editSession() { return *m_edit; }
    PreviewImageEditHost& editHost() { return *m_editHost; }
    PreferencesSheetPresenter& preferences() { return *m_preferences; }

    HeaderBar* headerBar() const { return m_header; }
    FooterBar* footerBar() const { return m_footer; }
    BordersSection* bordersSection() const { return m_bordersSection; }
    DropAndSaveSection* ioSection() const { return m_ioSection; }
    DropzoneProcessingFeedback* processingFeedback() const { return m_feedback; }
    // The review card while it shows, else null.
    ReviewPromptOverlayView* reviewPrompt() const { return m_reviewPrompt; }
    // A card that is fading out: no longer asking, gone once the fade has ended.
    ReviewPromptOverlayView* leavingReviewPrompt() const { return m_leavingReviewPrompt; }
    // The sections and the footer under the workspaces; inert while one of them is open.
    QWidget* sections() const;

    // The look sections stand above the drop and save section, in the order they are added.
    void addMiddleSection(QWidget* section);

    // Between the panel being shown and hidden again.
    bool isOnScreen() const { return m_onScreen; }
    // Requests that act on the panel's content are obeyed only by the instance of the current window
    // mode, so a hidden popover does not answer for the detached window.
    bool belongsToCurrentWindowMode() const;
    // Where the current window mode comes from when it is not the detachedWindowMode setting alone
    // (the shell: a desktop without a tray has only the window). Unset: the setting.
    void setWindowModeSource(std::function<bool()> isDetachedWindowModeActive);

    bool isPreviewCropWorkspaceVisible() const;
    bool isOverlayWorkspaceVisible() const;
    bool isInteractionBlockingOverlayVisible() const { return isOverlayWorkspaceVisible(); }
    bool isAnyCompactPopoverOpen() const { return m_panel.isAnyCompactPopoverOpen(); }
    bool isReviewPromptVisible() const;

    // The natural size of the panel's content; the window around it may be taller.
    QSize sizeHint() const override;

    void clearTextFocusAcrossWindows();
    void presentPreferencesOverlay();
    void handleAppDidBecomeActive();

    // The panel's actions that several controls and keys share.
    void closeCompactDropdowns();
    void restoreCompactPopoverIfNeeded(double afterSeconds);
    void updateReviewPromptAutoCloseSuspension(bool isVisible);
    void presentShortcutCheatSheet();
    void dismissShortcutCheatSheet();
    // Swaps the two frames' settings, animated while both frames show.
    void animateDoubleBorderSwap();
    void setDoubleBorderEnabledFromUI(bool on);
    void toggleShadowEnabledFromUI(bool on);
    void openQuickLookPreview(bool toggle);

    // The preview's crop and the image editor's session; each follows a change of the preview's
    // source by itself.
    void cancelPreviewCropDraftAndClose();
    void commitPreviewCropDraftAndClose();
    void cancelPreviewImageEditDraftAndClose();
    void commitPreviewImageEditDraftAndClose();
    void setPreviewImageEditComparisonVisible(bool visible);
    void togglePreviewImageEditPreviewStyle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MenuContentView(BorderWorkflowModel& model, PanelPresentation* presentation, bool isDetachedWindowContent,
        QWidget* parent);
    void build();
    void connectModel();
    void connectPanelState();
    void subscribeToRequests();
    void appear();
    void disappear();
    void measureContentHeight();
    void settleHeight();
    void refreshCachedSizes();
    void refreshSizes();
    void refreshInteractivity();
    void refreshReviewPrompt();
    void dismissReviewPrompt();
    void mirrorFlag(PanelState::Flag which, bool on);
    void refreshClipboardAvailability();
    void pollClipboard();
    void applyColors(const Theme& theme);
    PanelKeyActions keyActions();
    // What the look sections may ask of this panel.
    LookPanelHooks lookPanelHooks();
    void installKeyMonitors();
    void removeKeyMonitors();
    // The two sheets come with their own views; without one the panel does not go inert.
    bool hasPreferencesOverlay() const { return m_preferences != nullptr; }
    bool hasShortcutSheet() const { return m_shortcutSheet != nullptr; }

    BorderWorkflowModel& m_model;
    AppSettings& m_settings;
    const bool m_isDetachedWindowContent;
    std::function<bool()> m_isDetachedWindowModeActive;
    PanelPresentation m_ownPresentation;
    PanelState m_panel;
    std::unique_ptr<PanelHeightPublisher> m_heights;
    DropzoneProcessingFeedback* m_feedback = nullptr;
    PanelActions* m_actions = nullptr;
    PanelKeyMonitors* m_keys = nullptr;
    PreviewCropSession* m_crop = nullptr;
    PreviewImageEditSession* m_edit = nullptr;
    PreviewImageEditHost* m_editHost = nullptr;
    PreferencesSheetPresenter* m_preferences = nullptr;
    // The preview's source buttons, whose paste button shows while the clipboard holds an image.
    QPointer<PreviewSourceControls> m_sourceControls;
    bool m_onScreen = false;
    bool m_hadBorderedPreview = false;
    bool m_lookSyncQueued = false;
    bool m_measureQueued = false;
    bool m_shownBefore = false;
    ScheduledStep m_afterAppearing {this};

    QWidget* m_body = nullptr;
    HeaderBar* m_header = nullptr;
    // Under the header and over the footer.
    std::array<QFrame*, 2> m_dividers {};
    PanelWorkingArea* m_workingArea = nullptr;
    QVBoxLayout* m_middleLayout = nullptr;
    BordersSection* m_bordersSection = nullptr;
    DropAndSaveSection* m_ioSection = nullptr;
    DropzoneProcessingOverlay* m_processingOverlay = nullptr;
    FooterBar* m_footer = nullptr;
    QPointer<ReviewPromptOverlayView> m_reviewPrompt;
    QPointer<ReviewPromptOverlayView> m_leavingReviewPrompt;
    ShortcutCheatSheetWorkspace* m_shortcutSheet = nullptr;
    // Every 0.6 s while on screen, on the application's clock.
    ScheduledStep m_clipboardPoll {this};
};
