#pragma once
// The detached window: the panel in an ordinary top-level window with a taskbar entry, kept for the
// whole run once made (closing only hides it). It remembers its frame under
// "QuorvelProDetachedWindowFrame" and finds it again at the next start.

#include <QRect>
#include <QWidget>

#include <optional>

class DetachedWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr char frameDefaultsKey[] = "QuorvelProDetachedWindowFrame";
    // Inset from the free area's edges: when first placed, and when a resize is kept on screen.
    static constexpr int placementMargin = 12;
    static constexpr int resizeMargin = 8;

    explicit DetachedWindow(QWidget* parent = nullptr);

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    void setStayOnTop(bool stayOnTop);

    // Takes the saved frame when there is one that still lies on a screen; false otherwise.
    bool restoreSavedFrame();
    // "x y width height" as stored; none for anything else or an empty size.
    static std::optional<QRect> parseFrame(const QString& text);
    static QString formatFrame(const QRect& frame);
    // A saved frame is worth restoring only when enough of it lies on one of these screens to be
    // grabbed again: a monitor that is gone must not take the window with it.
    static bool frameIsReachable(const QRect& frame, const QList<QRect>& availableGeometries);

    // `frame` moved back inside `available` inset by the resize margin; a frame taller or wider
    // than the area keeps its top-left (the title bar) on screen.
    static QRect keptInside(const QRect& frame, const QRect& available);
    // The window's top-right corner 12 inside the free area's top-right corner, or the bottom-right
    // one when the tray's panel is at the bottom.
    static QPoint originNearStatusItem(const QSize& frameSize, const QRect& available, bool panelAtBottom);

Q_SIGNALS:
    // The window's close button: the controller closes it the same way as every other close.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void saveFrame();

    QWidget* m_content = nullptr;
    bool m_restoring = false;
};
