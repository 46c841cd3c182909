// The tray icon: its first picture, the anchor a press on it leaves for the popover, and its menu:
// the most direct commands, the interface language, help and quit. The menu's first entry opens the
// panel, because some trays open this menu on every click, the left one too.

#include "TrayIcon.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "Clock.h"
#include "HelpDocumentOpener.h"
#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"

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

QAction* addCommand(QMenu* menu, L10nKey title, TrayIcon* target, void (TrayIcon::*action)())
{
    QAction* item = menu->addAction(L10n::t(title));
    QObject::connect(item, &QAction::triggered, target, action);
    return item;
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

void TrayIcon::rebuildStatusContextMenu()
{
    QMenu* menu = m_statusMenu.get();
    if (!menu)
        return;
    // The language submenu of the last build goes with its entries; later, as it may be the
    // sender of the choice that asked for this rebuild.
    const auto submenus = menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    menu->clear();
    for (QMenu* submenu : submenus)
        submenu->deleteLater();

    addCommand(menu, L10nKey::statusMenuOpen, this, &TrayIcon::openPopoverFromContextMenu);
    addCommand(menu, L10nKey::statusMenuQuickProcess, this, &TrayIcon::quickProcessFromContextMenu);
    addCommand(menu, L10nKey::prefsOpen, this, &TrayIcon::openPreferencesFromContextMenu);

    const std::optional<QString> chosen = m_model.settings().preferredLanguageCode();
    const QString languageTitle
        = chosen ? L10n::languageDisplayName(*chosen) : L10n::t(L10nKey::languageSystem);
    // A globe from the icon theme: an emoji needs a colour font that many desktops lack.
    auto* languages = new QMenu(languageTitle, menu);
    languages->setIcon(QIcon::fromTheme(QStringLiteral("preferences-desktop-locale")));
    menu->addMenu(languages);
    QAction* system = languages->addAction(L10n::t(L10nKey::languageSystem));
    system->setCheckable(true);
    system->setChecked(!chosen);
    connect(system, &QAction::triggered, this, &TrayIcon::selectSystemLanguageFromContextMenu);
    languages->addSeparator();
    for (const QString& code : L10n::supportedLanguageCodes()) {
        QAction* item = languages->addAction(L10n::languageDisplayName(code));
        item->setData(code);
        item->setCheckable(true);
        item->setChecked(chosen == code);
        connect(item, &QAction::triggered, this, [this, code] { selectLanguageFromContextMenu(code); });
    }

    addCommand(menu, L10nKey::about, this, &TrayIcon::showAboutFromContextMenu);
    addCommand(menu, L10nKey::helpButton, this, &TrayIcon::showHelpFromContextMenu);
    menu->addSeparator();
    addCommand(menu, L10nKey::statusMenuShortcutsTitle, this, &TrayIcon::showShortcutSheetFromContextMenu);
    menu->addSeparator();
    QAction* hint = menu->addAction(L10n::t(L10nKey::statusMenuDragDropHint));
    hint->setEnabled(false);
    menu->addSeparator();
    addCommand(menu, L10nKey::quitApp, this, &TrayIcon::quitFromContextMenu);
}

void TrayIcon::openPopoverFromContextMenu()
{
    Q_EMIT openPanelRequested();
}

void TrayIcon::quickProcessFromContextMenu()
{
    m_model.selectAndProcessImages(BorderWorkflowModel::InputProcessingTrigger::external);
}

namespace {
// The panel answers these once it is up: ask a moment after opening it.
void openPanelThenPost(TrayIcon* trayIcon, const char* name)
{
    trayIcon->openPopoverFromContextMenu();
    Clock::shared().schedule(
        seconds(0.04), trayIcon, [name] { NotificationHub::shared().post(QLatin1String(name)); });
}
} // namespace

void TrayIcon::openPreferencesFromContextMenu()
{
    openPanelThenPost(this, Notifications::requestOpenPreferences);
}

void TrayIcon::showAboutFromContextMenu()
{
    openPanelThenPost(this, Notifications::requestOpenAbout);
}

void TrayIcon::showShortcutSheetFromContextMenu()
{
    openPanelThenPost(this, Notifications::requestOpenShortcutCheatSheet);
}

void TrayIcon::selectSystemLanguageFromContextMenu()
{
    m_model.settings().setPreferredLanguageCode(std::nullopt);
}

void TrayIcon::selectLanguageFromContextMenu(const QString& code)
{
    if (code.isEmpty())
        return;
    m_model.settings().setPreferredLanguageCode(code);
}

void TrayIcon::showHelpFromContextMenu()
{
    HelpDocumentOpener::openReadmeInTextEdit();
}

void TrayIcon::quitFromContextMenu()
{
    QCoreApplication::quit();
}
