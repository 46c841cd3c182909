// Tessaline: bordered copies of photos, from the system tray.

#include "AppDelegate.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int quitSignalPipe[2] = {-1, -1};

void forwardQuitSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(quitSignalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop normally, so pending settings reach the disk.
void quitOnTerminationSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitSignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(quitSignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(quitSignalPipe[0], &byte, 1);
        app.quit();
    });
    struct sigaction action
    {
    };
    action.sa_handler = forwardQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
} // namespace

int main(int argc, char* argv[])
{
    // Batch workers each take a malloc arena of their own by default; over a long batch the arenas
    // fragment and the resident size keeps creeping up. Two arenas keep it flat at the same speed.
    mallopt(M_ARENA_MAX, 2);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QApplication::setDesktopFileName(QStringLiteral("org.tessaline.Tessaline"));
    QApplication app(argc, argv);
    // A tray application has no window to close when it is idle.
    app.setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals(app);

    AppDelegate delegate;
    delegate.queueLaunchPaths(app.arguments().mid(1));
    QMetaObject::invokeMethod(&delegate, &AppDelegate::processQueuedPaths, Qt::QueuedConnection);
    return app.exec();
}
