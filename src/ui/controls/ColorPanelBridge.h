#pragma once
// The one colour panel of the application, shared by every colour well: it follows the well that
// opened it last, floats above that well's window and reopens where the user left it.

#include <QObject>
#include <QPointer>

class ColorWell;
class QColorDialog;
class QWidget;

class ColorPanelBridge : public QObject
{
    Q_OBJECT
public:
    // Made on first use and kept for the life of the process.
    static ColorPanelBridge& shared();

    // The panel, made on first use: live picks without OK or Cancel, no opacity control.
    QColorDialog* colorPanel();

    // The well the panel's colours go to; none before any opening and after the panel closed.
    ColorWell* activeCoordinator() const { return m_activeCoordinator; }

    // Gives the panel to `well`: from now on its colours go there and nowhere else.
    QColorDialog* claim(ColorWell* well);
    // Shows the panel above `hostWindow`, at the stored origin or else beside the window.
    void present(QWidget* hostWindow);

    // The keys of the panel's stored origin in the user defaults.
    static const QString originXKey;
    static const QString originYKey;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorPanelBridge() = default;
    void colorDidChange(const QColor& color);
    void place(QWidget* hostWindow);
    bool restoreStoredPanelPosition(QWidget* fallbackWindow);
    void savePanelPosition();
    void panelWillClose();

    QPointer<QColorDialog> m_panel;
    QPointer<ColorWell> m_activeCoordinator;
    QPointer<QWidget> m_parentWindow;
};
