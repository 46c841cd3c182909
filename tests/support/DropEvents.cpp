/*
 * Plays a drag onto a widget by sending it the events directly. sendEvent() returns only after the
 * widget has handled the event, so each acceptance flag is final when read. The events borrow the
 * data, which stays the caller's.
 */
#include "DropEvents.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QWidget>

std::unique_ptr<QMimeData> dragOf(const QList<QUrl>& urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

DropOutcome dropOn(QWidget* target, const QMimeData& data, const QPointF& at, bool dropEvenIfRefused)
{
    DropOutcome outcome;
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    outcome.entered = enter.isAccepted();
    if (!outcome.entered && !dropEvenIfRefused)
        return outcome;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    outcome.dropped = drop.isAccepted();
    return outcome;
}
