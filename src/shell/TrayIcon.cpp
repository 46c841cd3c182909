// The tray icon: its first picture, the tooltip it starts with, and the anchor a press on it leaves
// for the popover.

#include "TrayIcon.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {
// Until the drawn status icons arrive: a framed square, the application's idea in one glyph, in
// the panel's text colour so it reads on light and dark panels alike.
QIcon placeholderStatusIcon()
{
    QIcon icon;
    for (const int side : {16, 22, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = QApplication::palette().color(QPalette::WindowText);
        const qreal stroke = std::max(1.5, side / 10.0);
        const QRectF outer = QRectF(0, 0, side, side).adjusted(stroke, stroke, -stroke, -stroke);
        painter.setPen(QPen(ink, stroke));
        painter.drawRoundedRect(outer, side / 8.0, side / 8.0);
        const qreal inset = side * 0.28;
        painter.fillRect(QRectF(0, 0, side, side).adjusted(inset, inset, -inset, -inset), ink);
        icon.addPixmap(pixmap);
    }
    return icon;
}
} // namespace

TrayIcon::TrayIcon(BorderWorkflowModel& model, bool available, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    if (available) {
        m_statusMenu = std::make_unique<QMenu>();
        m_statusItem = std::make_unique<QSystemTrayIcon>();
    }
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::show()
{
    if (!m_statusItem)
        return;
    m_statusItem->setIcon(placeholderStatusIcon());
    m_statusItem->setToolTip(L10n::tf(L10nKey::tooltipTotalFmt, m_model.settings().totalProcessedCount()));
    rebuildStatusContextMenu();
    // Built afresh each time it opens, so the language marks and texts are current.
    connect(m_statusMenu.get(), &QMenu::aboutToShow, this, &TrayIcon::rebuildStatusContextMenu);
    m_statusItem->setContextMenu(m_statusMenu.get());
    connect(m_statusItem.get(), &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) { handleTrayActivation(int(reason)); });
    m_statusItem->show();

    // The exported menu of a StatusNotifierItem host is read before it opens: keep it in the
    // current language. Queued: the change may come from an action of the menu being rebuilt.
    AppSettings& settings = m_model.settings();
    connect(&settings, &AppSettings::preferredLanguageCodeChanged, this, &TrayIcon::rebuildStatusContextMenu,
        Qt::QueuedConnection);
    connect(&L10n::notifier(), &L10nNotifier::languageChanged, this, &TrayIcon::rebuildStatusContextMenu,
        Qt::QueuedConnection);
}

void TrayIcon::handleTrayActivation(int reason)
{
    const auto activation = QSystemTrayIcon::ActivationReason(reason);
    if (activation != QSystemTrayIcon::Trigger && activation != QSystemTrayIcon::Context)
        return; // a double click is two triggers already; the middle button does nothing
    // Where the popover will hang from: the icon where the tray tells its geometry, else the
    // pointer now, which is on the icon.
    PopoverPlacement::Anchor anchor;
    const QRect geometry = m_statusItem ? m_statusItem->geometry() : QRect();
    if (geometry.isValid() && !geometry.isEmpty())
        anchor.trayIconGeometry = geometry;
    anchor.clickPoint = QCursor::pos();
    Q_EMIT anchorTaken(anchor);
    // The context menu is shown by the tray itself.
    if (activation == QSystemTrayIcon::Trigger)
        Q_EMIT clicked();
}
