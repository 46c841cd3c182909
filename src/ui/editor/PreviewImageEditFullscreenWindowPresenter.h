#pragma once
// Shows the editor screen in a large window of its own instead of inside the panel. The presenter
// itself is an invisible widget that the editor host places in the panel; it follows the top-level
// window it sits in (the popover or the detached window) and, while the large window is on screen,
// hides that host window so that only the editor is seen. When the large window closes or is not
// actually on screen, the host comes back; a popover host is reopened through
// "requestReopenPopover". The large window is made on first use, placed at the frame the user last
// left it at (else centred on the host's screen) and reused until the presenter leaves its window.
//
// The host asks for the window with setPresented() and hears back through presentedWritten(false)
// when the user closed it, and through windowVisibleWritten() whether the window is really on screen
// (which decides where it draws the editor). Both signals are emitted only when the value changes.
//
// The root view is owned by the presenter from setRootView() on: it lives in the large window while
// there is one and is kept, hidden, under the presenter otherwise; a replaced root view is deleted,
// and the last one goes with the presenter. The host must not delete it itself.
//
// Frames are window geometries (the client area) in Qt's global coordinates, y downward, stored as
// "{{x, y}, {width, height}}" under "PreviewImageEditFullscreenWindowFrame".

#include "ColorScheme.h"
#include "ScheduledStep.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <optional>

class PreviewImageEditFullscreenWindow;
class QScreen;

class PreviewImageEditFullscreenWindowPresenter : public QWidget
{
    Q_OBJECT
public:
    static constexpr char fullscreenWindowFrameDefaultsKey[] = "PreviewImageEditFullscreenWindowFrame";
    // How long a window that was asked for may take to reach the screen before the host comes back.
    static constexpr double visibilityVerificationDelay = 0.25;

    explicit PreviewImageEditFullscreenWindowPresenter(QWidget* parent = nullptr);
    ~PreviewImageEditFullscreenWindowPresenter() override;

    // The large window is wanted.
    void setPresented(bool presented);
    bool isPresented() const { return m_presented; }
    // The large window is on screen and not covered.
    bool isWindowVisible() const { return m_windowVisible; }
    void setRootView(QWidget* view);
    QWidget* rootView() const { return m_rootView; }
    void setAppearance(ColorScheme appearance);

    // The large window while there is one.
    PreviewImageEditFullscreenWindow* fullscreenWindow() const { return m_window; }
    QWidget* hostWindow() const { return m_hostWindow; }

    // The window's least size on a screen whose free area is `visibleArea`: `minimumSize`, or the
    // free area itself where that is smaller, so the window always fits the screen it opens on.
    static QSize minimumSizeOn(const QRect& visibleArea, const QSize& minimumSize);
    // The saved frame when it is at least the minimum size on the screen and lies on or near
    // `visibleArea` (the screen's free area): within 160 to the left and right and 120 above and
    // below; none otherwise. A frame larger than the free area is made to fit it, and one beside it
    // is moved onto it, so the restored window can always be seen.
    static std::optional<QRect> restoredFullscreenFrame(const QRect& visibleArea, const QSize& minimumSize);
    // 94 % of the free area's width up to 1840, 93 % of its height up to 1240, never below the
    // minimum size on the screen, centred; a 1440 x 900 area at the origin stands in when there is
    // no screen.
    static QRect defaultFullscreenFrame(const std::optional<QRect>& visibleArea, const QSize& minimumSize);
    static QString frameText(const QRect& frame);
    // An empty rectangle for anything that is not "{{x, y}, {width, height}}".
    static QRectF parseFrameText(const QString& text);
    // The popover's window is only made invisible while the large window shows, never put away: the
    // tray controller owns its showing.
    static bool isPopoverHostWindow(const QWidget* window);

Q_SIGNALS:
    void presentedWritten(bool presented);
    void windowVisibleWritten(bool visible);

protected:
    bool event(QEvent* event) override;

private:
    // What the host window looked like before it was hidden, each taken once.
    struct SavedHostPresentation
    {
        std::optional<double> opacity;
        std::optional<bool> transparentForInput;
        std::optional<bool> visible;
        std::optional<bool> floating;
    };

    // Every change of an input: the window follows at once, the host window after the change.
    void inputChanged();
    void updateFromInputs();
    void scheduleAttach();
    QWidget* trackedWindow() const;
    void attach(QWidget* window);
    // Hides the large window and forgets it, gives the host back and forgets it too.
    void detach();
    PreviewImageEditFullscreenWindow* ensureWindow();
    void forgetWindow();
    void parkRootView();
    QWidget* resolvedHostWindow() const;
    void positionWindow();
    // The part of the screen's free area the window's client area may take: its frame (title bar
    // and borders, where the platform tells them) has to fit as well.
    QRect clientArea(const QScreen& screen) const;
    void bringWindowForward();
    void publishWindowVisibility();
    void scheduleVisibilityVerification();
    void updateHostWindowPresentation();
    void restoreHostWindowPresentation();
    // For a presenter that goes: its host may be going too, being the parent whose destruction
    // takes the presenter along, so it is given back on the next turn, when it is known to live.
    void restoreHostLater();
    static void restoreHost(QWidget* host, const SavedHostPresentation& saved);
    void persistWindowFrame();
    void windowClosing();
    void writeWindowVisible(bool visible);

    bool m_presented = false;
    bool m_windowVisible = false;
    QPointer<QWidget> m_rootView;
    std::optional<ColorScheme> m_appearance;
    QPointer<PreviewImageEditFullscreenWindow> m_window;
    QPointer<QWidget> m_hostWindow;
    ScheduledStep m_visibilityCheck {this};
    SavedHostPresentation m_savedHost;
    bool m_hasAppliedInitialFrame = false;
};
