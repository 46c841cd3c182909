#pragma once
// The application's progress on the launcher or dock icon, told to the dock with the
// com.canonical.Unity.LauncherEntry "Update" signal that Plasma, Dash to Dock and others read.
// Messages are at least 0.6 s apart: a state that arrives sooner waits, and only the newest one
// waiting is sent, so the dock always ends on the latest state.

#include "Clock.h"

#include <QDBusConnection>
#include <QObject>

#include <optional>

class LauncherEntry : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* appURI = "application://org.tessaline.Tessaline.desktop";
    static constexpr const char* objectPath = "/org/tessaline/Tessaline/LauncherEntry";
    static constexpr const char* interfaceName = "com.canonical.Unity.LauncherEntry";
    static constexpr Clock::Duration minimumInterval = std::chrono::milliseconds(600);

    explicit LauncherEntry(QObject* parent = nullptr);
    LauncherEntry(const QDBusConnection& connection, QObject* parent);
    // Takes a shown progress off the dock at once: it would otherwise outlive the application.
    ~LauncherEntry() override;

    // A bar at done / total (clamped to 0...1) and the done count as the badge.
    void showProgress(int done, int total);
    // Bar and badge off.
    void clear();
    // Whether the dock was last told to show progress.
    bool isShowingProgress() const { return m_sent.visible; }

private:
    struct State
    {
        double progress = 0;
        qint64 count = 0;
        bool visible = false;
        friend bool operator==(const State&, const State&) = default;
    };
    void request(const State& state);
    void sendPending();
    void send(const State& state);

    QDBusConnection m_connection;
    State m_sent; // the dock starts out showing nothing
    std::optional<State> m_pending;
    std::optional<Clock::TimePoint> m_lastSendTime;
    std::optional<Clock::TaskId> m_sendTask;
};
