#pragma once
// Reports the device pixel ratio of the screen that shows the editor: when it enters a window, when
// that window moves to another screen or the screen's ratio changes, and whenever asked. Every
// report is passed on, equal or not; the receiver decides what counts as a change. It draws nothing
// and takes no room.

#include <QPointer>
#include <QWidget>

#include <functional>

class QScreen;
class QWindow;

class WindowDisplayScaleReader : public QWidget
{
    Q_OBJECT
public:
    explicit WindowDisplayScaleReader(QWidget* parent = nullptr);

    std::function<void(double)> onChange;

    // The window's screen, else the primary screen, else 2.
    double currentScale() const;
    void publishScaleIfNeeded();

protected:
    bool event(QEvent* event) override;

private:
    void observeWindow();
    void observeScreen(QScreen* screen);

    QPointer<QWindow> m_observedWindow;
    QPointer<QScreen> m_observedScreen;
};
