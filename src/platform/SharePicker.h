#pragma once
// The share menu for one file: send it by mail, show it in the file manager, or open it with the
// desktop's default application (the share services). What the chosen entry leads to is reported
// to a delegate bridge.

#include "SharePickerDelegateBridge.h"
#include "ShareServices.h"

#include <QMenu>
#include <QPointer>
#include <QString>

class SharePicker : public QMenu
{
    Q_OBJECT
public:
    using Service = ShareServices::Service;

    explicit SharePicker(const QString& filePath, QWidget* parent = nullptr);

    QString filePath() const { return m_filePath; }
    // The bridge learns of the choice, then of the service's outcome. Not owned.
    void setDelegate(SharePickerDelegateBridge* bridge) { m_delegate = bridge; }
    QAction* actionFor(Service service) const;
    // Opens under `rect` (in `anchor`'s coordinates); the menu keeps itself on the screen.
    void showRelativeTo(QWidget* anchor, const QRect& rect);

Q_SIGNALS:
    // The menu closed, with or without a choice; it deletes itself afterwards.
    void finished(bool serviceChosen);

private:
    void choose(Service service);
    void closedWithoutChoice();

    QString m_filePath;
    QPointer<SharePickerDelegateBridge> m_delegate;
    bool m_answered = false;
};
