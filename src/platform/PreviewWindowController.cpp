/*
 * Decodes one picture file and shows it centred in a single reusable window, coordinating with a
 * popover through posted notifications. show() stores the URL and title, lets reloadData() read
 * the picture and size the window, then asks for the popover to close. m_reopenPopoverOnClose
 * pairs that request with its opposite: show() sets it, and hide() or the Close event filter,
 * whichever comes first, clears it and schedules the reopening. panel() creates the window lazily,
 * so show() calls it before anything else.
 */
#include "PreviewWindowController.h"

#include "Clock.h"
#include "NotificationHub.h"
#include "NotificationNames.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Both delays are in seconds. They let the current call return to the event loop before the
// popover is asked to change.
constexpr double closePopoverDelay = 0.01;
constexpr double reopenPopoverDelay = 0.04;
// The window leaves room for its frame and a glimpse of the desktop around it.
constexpr double screenShare = 0.9;

class QuickLookWindow final : public QWidget
{
public:
    QuickLookWindow()
        : QWidget(nullptr, Qt::Window)
    {
        // paintEvent() fills the whole rectangle first, so Qt need not erase the background.
        // Without that fill, stale pixels would remain.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
    }

    void setPicture(const QImage& picture)
    {
        m_picture = picture;
        update();
    }
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(24, 24, 26));
        if (m_picture.isNull())
            return;
        // Fits the picture to whatever size the window has now, enlarging it if needed: 400x300 in
        // an 800x800 window becomes 800x600, with 100 left above and below.
        QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF target((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0,
            fitted.width(), fitted.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_picture);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape) {
            // close() rather than hide(): only a Close event reaches the controller's event
            // filter, which brings the popover back.
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QImage m_picture;
};

} // namespace

PreviewWindowController& PreviewWindowController::shared()
{
    // Never destroyed: its window may outlive the application object at exit.
    static auto* controller = new PreviewWindowController;
    return *controller;
}

bool PreviewWindowController::panelExists() const
{
    // A plain QCoreApplication or QGuiApplication fails this cast, and widgets need a
    // QApplication.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

QWidget* PreviewWindowController::panel()
{
    if (!m_panel && panelExists())
        m_panel = new QuickLookWindow;
    return m_panel;
}

bool PreviewWindowController::isPanelVisible() const
{
    return m_panel && m_panel->isVisible();
}

void PreviewWindowController::show(const QUrl& url, const QString& title, bool toggle)
{
    QWidget* window = panel();
    if (!window)
        return;
    if (toggle && window->isVisible()) {
        window->hide();
        return;
    }
    m_itemURL = url;
    m_itemTitle = title;
    // Set on each showing, so that one reopening is owed however often the file is replaced.
    m_reopenPopoverOnClose = true;
    installCloseObserverIfNeeded(window);
    reloadData();
    window->show();
    window->raise();
    window->activateWindow();
    Clock::shared().schedule(seconds(closePopoverDelay), this,
        [] { NotificationHub::shared().post(QLatin1String(Notifications::requestClosePopover)); });
}

void PreviewWindowController::hide()
{
    if (!panelExists())
        return;
    // QWidget::hide() sends no Close event, so the filter stays silent and the request is
    // scheduled here. Clearing the flag keeps a later close from asking twice.
    const bool reopen = m_reopenPopoverOnClose;
    if (m_panel)
        m_panel->hide();
    if (reopen) {
        m_reopenPopoverOnClose = false;
        Clock::shared().schedule(seconds(reopenPopoverDelay), this,
            [] { NotificationHub::shared().post(QLatin1String(Notifications::requestOpenPopover)); });
    }
}

std::optional<QuickLookItem> PreviewWindowController::previewItem(int) const
{
    // The index is ignored, as there is at most one item.
    if (!m_itemURL)
        return std::nullopt;
    return QuickLookItem(*m_itemURL, m_itemTitle);
}

QSize PreviewWindowController::fittedWindowSize(
    const QSize& imagePixels, qreal devicePixelRatio, const QSize& available)
{
    // For example, 4000x3000 pixels at ratio 2 is 2000x1500 naturally; with 1728x972 available,
    // the height limits it and the result is 1296x972. Empty dimensions count as one pixel, so
    // neither side falls below 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSizeF natural(std::max(1, imagePixels.width()) / ratio, std::max(1, imagePixels.height()) / ratio);
    QSizeF fitted = natural;
    if (natural.width() > available.width() || natural.height() > available.height())
        fitted = natural.scaled(QSizeF(available), Qt::KeepAspectRatio);
    return QSize(
        std::max(1, int(std::lround(fitted.width()))), std::max(1, int(std::lround(fitted.height()))));
}

void PreviewWindowController::installCloseObserverIfNeeded(QWidget* window)
{
    // show() runs this every time; the flag keeps it to one installation.
    if (m_closeObserverInstalled)
        return;
    window->installEventFilter(this);
    m_closeObserverInstalled = true;
}

bool PreviewWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::Close)
        reopenPopoverIfNeeded();
    // The event is only observed, so the window still handles its own closing.
    return QObject::eventFilter(watched, event);
}

void PreviewWindowController::reopenPopoverIfNeeded()
{
    if (!m_reopenPopoverOnClose)
        return;
    m_reopenPopoverOnClose = false;
    Clock::shared().schedule(seconds(reopenPopoverDelay), this,
        [] { NotificationHub::shared().post(QLatin1String(Notifications::requestOpenPopover)); });
}

void PreviewWindowController::reloadData()
{
    // The cast relies on panel() storing nothing but a QuickLookWindow, and on show() having
    // called it first.
    auto* window = static_cast<QuickLookWindow*>(m_panel.data());
    const std::optional<QuickLookItem> item = previewItem(0);
    QImage picture;
    if (item) {
        QImageReader reader(item->previewItemURL.toLocalFile());
        // Applies the orientation stored in the file, so the size used below is that of the
        // upright picture.
        reader.setAutoTransform(true);
        picture = reader.read();
    }
    window->setPicture(picture);
    window->setWindowTitle(item && item->previewItemTitle
            ? *item->previewItemTitle
            : (item ? QFileInfo(item->previewItemURL.toLocalFile()).fileName() : QString()));

    // Prefers the screen the user is pointing at; screenAt() gives null when no screen contains
    // the point.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = fittedWindowSize(picture.size(), screen->devicePixelRatio(),
        QSize(int(available.width() * screenShare), int(available.height() * screenShare)));
    window->resize(size);
    window->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}
