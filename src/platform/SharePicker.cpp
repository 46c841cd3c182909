/*
 * Builds a menu with one entry per share service and turns the user's action into exactly one
 * answer. An entry leads to choose(), which tells the delegate, runs the service and emits
 * finished(true); closing the menu otherwise leads to closedWithoutChoice(). Both check and set
 * m_answered, so whichever runs second does nothing.
 */
#include "SharePicker.h"

#include "L10n.h"

#include <QCursor>
#include <QTimer>

SharePicker::SharePicker(const QString& filePath, QWidget* parent)
    : QMenu(parent)
    , m_filePath(filePath)
{
    const struct
    {
        Service service;
        L10nKey title;
        const char* icon;
    } entries[] = {
        {Service::mail, L10nKey::shareMenuMail, "mail-message-new"},
        {Service::showInFileManager, L10nKey::shareMenuShowInFileManager, "system-file-manager"},
        {Service::openWithDefaultApplication, L10nKey::shareMenuOpenWithDefaultApplication, "document-open"},
    };
    for (const auto& entry : entries) {
        QAction* action = addAction(QIcon::fromTheme(QLatin1String(entry.icon)), L10n::t(entry.title));
        // actionFor() finds the entry again by this number.
        action->setData(int(entry.service));
        action->setEnabled(ShareServices::isAvailable(entry.service));
        const Service service = entry.service;
        connect(action, &QAction::triggered, this, [this, service] { choose(service); });
    }
    // A click on an entry hides the menu before the entry fires: decide only once the click is done.
    connect(this, &QMenu::aboutToHide, this,
        [this] { QTimer::singleShot(0, this, [this] { closedWithoutChoice(); }); });
}

QAction* SharePicker::actionFor(Service service) const
{
    for (QAction* action : actions()) {
        if (action->data().toInt() == int(service))
            return action;
    }
    return nullptr;
}

void SharePicker::showRelativeTo(QWidget* anchor, const QRect& rect)
{
    // popup() returns at once, so the answer arrives later through finished().
    popup(anchor ? anchor->mapToGlobal(rect.bottomLeft()) : QCursor::pos());
}

void SharePicker::choose(Service service)
{
    if (m_answered)
        return;
    // Set before any callback runs, so the pending check from aboutToHide finds the menu already
    // answered.
    m_answered = true;
    if (m_delegate)
        m_delegate->sharingServicePickerDidChoose(true);
    // The outcome may arrive after this menu has deleted itself, so the callback holds a guarded
    // pointer to the delegate and nothing of the menu.
    QPointer<SharePickerDelegateBridge> delegate = m_delegate;
    ShareServices::perform(service, m_filePath, [delegate](bool ok, const QString& error) {
        if (!delegate)
            return;
        if (ok)
            delegate->sharingServiceDidShare();
        else
            delegate->sharingServiceDidFailToShare(error);
    });
    Q_EMIT finished(true);
    deleteLater();
}

void SharePicker::closedWithoutChoice()
{
    if (m_answered)
        return;
    m_answered = true;
    if (m_delegate)
        m_delegate->sharingServicePickerDidChoose(false);
    Q_EMIT finished(false);
    deleteLater();
}
