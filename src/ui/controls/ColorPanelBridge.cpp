/*
 * Lends one colour dialog to whichever well asked last. A well calls claim() first, so that the
 * colour it then loads into the panel comes back to itself, and present() next, which places the
 * panel, ties it to the well's window and shows it. Colour changes go through colorDidChange() to
 * the claiming well, while the event filter stores the panel's position and ends the claim when
 * the panel hides.
 */
#include "ColorPanelBridge.h"

#include "ColorPanelPlacement.h"
#include "ColorWell.h"
#include "UserDefaults.h"

#include <QColorDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

const QString ColorPanelBridge::originXKey = QStringLiteral("colorPanelOriginX");
const QString ColorPanelBridge::originYKey = QStringLiteral("colorPanelOriginY");

ColorPanelBridge& ColorPanelBridge::shared()
{
    static ColorPanelBridge bridge;
    return bridge;
}

QColorDialog* ColorPanelBridge::colorPanel()
{
    if (m_panel)
        return m_panel;
    // Not owned by any window: the panel moves between the wells' windows and outlives each.
    m_panel = new QColorDialog;
    m_panel->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    m_panel->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    m_panel->setModal(false);
    // Sized before the first show, because place() measures the panel's frame while it is still
    // hidden.
    m_panel->resize(m_panel->sizeHint());
    m_panel->installEventFilter(this);
    connect(m_panel, &QColorDialog::currentColorChanged, this, &ColorPanelBridge::colorDidChange);
    return m_panel;
}

void ColorPanelBridge::colorDidChange(const QColor& color)
{
    // Null once the panel has hidden or the well was destroyed; the colour is then dropped.
    if (m_activeCoordinator)
        m_activeCoordinator->applyPickedColor(color);
}

QColorDialog* ColorPanelBridge::claim(ColorWell* well)
{
    m_activeCoordinator = well;
    return colorPanel();
}

void ColorPanelBridge::present(QWidget* hostWindow)
{
    QColorDialog* panel = colorPanel();
    place(hostWindow);
    panel->winId(); // the native window, for the transient parent
    QWindow* host = hostWindow->windowHandle();
    if (host && panel->windowHandle()->transientParent() != host) {
        panel->windowHandle()->setTransientParent(host);
        m_parentWindow = hostWindow;
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void ColorPanelBridge::place(QWidget* hostWindow)
{
    if (restoreStoredPanelPosition(hostWindow))
        return;
    // On a visible area of 1920 x 1040 at (0, 0), a host frame of 600 x 500 at (800, 100) puts a
    // 500 x 400 panel at x = 800 + 600 - 500 = 900, y = 120.
    if (QScreen* screen = hostWindow->screen()) {
        m_panel->move(ColorPanelPlacement::defaultOrigin(
            screen->availableGeometry(), hostWindow->frameGeometry(), m_panel->frameGeometry().size()));
    }
}

bool ColorPanelBridge::restoreStoredPanelPosition(QWidget* fallbackWindow)
{
    const UserDefaults& defaults = UserDefaults::standard();
    const auto x = defaults.realValue(originXKey);
    const auto y = defaults.realValue(originYKey);
    if (!x || !y)
        return false;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const auto visibleArea = [](const QScreen* screen) {
        return screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt;
    };
    // A position stored at (3000, 200) on a screen since unplugged falls back to the host's: on
    // 1920 x 1040 at (0, 0), a 500 x 400 panel lands at x = 1920 - 500 - 16 = 1404, y = 200.
    const auto origin = ColorPanelPlacement::restoredOrigin(QPointF(*x, *y), m_panel->frameGeometry().size(),
        screens, visibleArea(fallbackWindow->screen()), visibleArea(QGuiApplication::primaryScreen()));
    if (!origin)
        return false;
    m_panel->move(*origin);
    return true;
}

void ColorPanelBridge::savePanelPosition()
{
    UserDefaults& defaults = UserDefaults::standard();
    // pos() is the frame's top-left corner, the same point move() takes, so saving and restoring
    // do not shift the panel by its title bar.
    const QPoint origin = m_panel->pos();
    defaults.setReal(originXKey, origin.x());
    defaults.setReal(originYKey, origin.y());
}

void ColorPanelBridge::panelWillClose()
{
    savePanelPosition();
    if (m_parentWindow && m_panel->windowHandle())
        m_panel->windowHandle()->setTransientParent(nullptr);
    m_activeCoordinator = nullptr;
}

bool ColorPanelBridge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel) {
        if (event->type() == QEvent::Move && m_panel->isVisible())
            savePanelPosition();
        else if (event->type() == QEvent::Hide)
            panelWillClose();
    }
    return QObject::eventFilter(watched, event);
}
