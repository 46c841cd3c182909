/*
 * Turns progress into D-Bus signals at a limited rate. showProgress() and clear() each build a
 * complete State for request(), which drops it, sends it now or parks it in m_pending until the
 * scheduled task runs sendPending(). send() records what went out and when, and request() judges
 * the next state by that.
 */
#include "LauncherEntry.h"

#include <QDBusMessage>
#include <QVariantMap>

#include <algorithm>

LauncherEntry::LauncherEntry(QObject* parent)
    : LauncherEntry(QDBusConnection::sessionBus(), parent)
{
}

LauncherEntry::LauncherEntry(const QDBusConnection& connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
}

LauncherEntry::~LauncherEntry()
{
    if (m_sendTask)
        Clock::shared().cancel(*m_sendTask);
    if (m_sent.visible)
        send(State {});
}

void LauncherEntry::showProgress(int done, int total)
{
    State state;
    // A total below 1 gives an empty bar instead of a division by zero; 5 of 4 fills the bar at
    // 1.0 while the count stays 5.
    state.progress = total < 1 ? 0.0 : std::clamp(double(done) / double(total), 0.0, 1.0);
    state.count = std::max(done, 0);
    state.visible = true;
    request(state);
}

void LauncherEntry::clear()
{
    request(State {});
}

void LauncherEntry::request(const State& state)
{
    if (state == m_sent) {
        // Back to what the dock already shows: whatever was waiting is stale.
        m_pending.reset();
        if (m_sendTask)
            Clock::shared().cancel(*m_sendTask);
        m_sendTask.reset();
        return;
    }
    const Clock::TimePoint now = Clock::shared().now();
    if (!m_lastSendTime || now - *m_lastSendTime >= minimumInterval) {
        m_pending.reset();
        send(state);
        return;
    }
    m_pending = state;
    // Later states replace m_pending but leave the running task alone, so steady updates cannot
    // keep postponing the send.
    if (!m_sendTask) {
        // Sent 200 ms ago, the next message waits another 400 ms.
        const Clock::Duration wait = minimumInterval - (now - *m_lastSendTime);
        m_sendTask = Clock::shared().schedule(wait, this, [this] {
            m_sendTask.reset();
            sendPending();
        });
    }
}

void LauncherEntry::sendPending()
{
    if (!m_pending)
        return;
    const State state = *m_pending;
    m_pending.reset();
    send(state);
}

void LauncherEntry::send(const State& state)
{
    // Recorded even without a bus connection, so isShowingProgress() and the duplicate check still
    // follow the requests.
    m_sent = state;
    m_lastSendTime = Clock::shared().now();
    if (!m_connection.isConnected())
        return;
    QDBusMessage message = QDBusMessage::createSignal(
        QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QStringLiteral("Update"));
    const QVariantMap properties {
        {QStringLiteral("progress"), state.progress},
        {QStringLiteral("progress-visible"), state.visible},
        {QStringLiteral("count"), state.count},
        {QStringLiteral("count-visible"), state.visible},
    };
    message << QString::fromLatin1(appURI) << properties;
    m_connection.send(message);
}
