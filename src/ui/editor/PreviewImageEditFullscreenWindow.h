#pragma once
// The editor's large window: an ordinary titled, resizable top-level window that carries the editor
// screen. It decides nothing itself; it tells its presenter when the user closes it, when it moves
// or is resized, and whenever it may have been shown, hidden, covered or uncovered.

#include <QPointer>
#include <QSize>
#include <QWidget>

class QVBoxLayout;
class QWindow;

class PreviewImageEditFullscreenWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize minimumFrameSize {1280, 820};
    static constexpr QSize initialContentSize {1440, 900};

    PreviewImageEditFullscreenWindow();

    // Shows `content` filling the window; the previous content is taken out, not deleted: whoever
    // gave it keeps it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Shown, not minimised and exposed: the nearest this desktop comes to "on screen and not fully
    // covered", since X11 reports no occlusion.
    bool isShownAndUncovered() const;

Q_SIGNALS:
    // The user closes the window; it is still shown when this is emitted, and hides afterwards.
    void closing();
    void frameChanged();
    // Shown, hidden, exposed, activated or deactivated, minimised or restored.
    void visibilityMayHaveChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchNativeWindow();

    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_content;
    // Exposure reaches only the native window, not the widget.
    QPointer<QWindow> m_watchedHandle;
    // Between the user's close and the hiding that follows it.
    bool m_closing = false;
};
