// Tessaline: bordered copies of photos, from the system tray.

#include "AppDelegate.h"
#include "ImageInputResolver.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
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

// SIGTERM and SIGINT end the event loop normally, so pending settings reach the disk. They end it
// with exit(), not quit(): quit() first asks every window to close, and the only window of a session
// without a tray answers a close during a batch with a question nobody is there to answer.
void quitOnTerminationSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitSignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(quitSignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(quitSignalPipe[0], &byte, 1);
        app.exit(0);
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
    // fragment and the resident size keeps creeping up. A few arenas keep it flat at the same speed;
    // with only two, the main thread shares its arena with half the workers and waits on its lock
    // long enough to miss frames while a batch runs.
    mallopt(M_ARENA_MAX, 8);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QApplication::setDesktopFileName(QStringLiteral("org.tessaline.Tessaline"));
    // The popover's placement and the drop-zone panel need X11; a Wayland session that also offers
    // it gets the X11 platform unless the user chose one.
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" && qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // A tray application has no window to close when it is idle.
    app.setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals(app);

    // The second launch asks nothing of the settings or the model: it hands its files on and ends,
    // so it never writes the settings file the running instance owns.
    const QStringList arguments = app.arguments();
    const QList<QUrl> commandLineURLs
        = ImageInputResolver().sanitizeInputURLs(AppDelegate::parseCommandLineInputURLs(arguments));
    SingleInstance instance;
    const SingleInstance::Outcome outcome = instance.claim(commandLineURLs);
    if (outcome.role == SingleInstance::Role::handedOff)
        return 0;
    if (outcome.role == SingleInstance::Role::failed) {
        // The files must not vanish silently: the caller (a file manager, a script) sees the failure.
        std::fprintf(stderr, "tessaline: could not hand the files to the running instance: %s\n",
            qUtf8Printable(outcome.error));
        return 1;
    }

    AppDelegate delegate;
    instance.setRequestHandler(
        [&delegate](const SingleInstance::Request& request) { delegate.handleInputHandoff(request); });
    const bool startedByLoginItem = AppDelegate::hasAutostartOption(arguments);
    QMetaObject::invokeMethod(
        &delegate,
        [&delegate, commandLineURLs, startedByLoginItem] {
            delegate.applicationDidFinishLaunching(commandLineURLs, startedByLoginItem);
        },
        Qt::QueuedConnection);
    return app.exec();
}
