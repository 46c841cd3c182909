#pragma once
// Owns the application model and the tray controller for the whole run, orders the start-up and
// turns every way files reach the application (the command line, a later launch's hand-off, the
// file manager through it) into one external batch of the model. Main thread.

#include "BorderWorkflowModel.h"
#include "SingleInstance.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class BorderWorkflowModel;
class StatusBarController;

class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    BorderWorkflowModel& model() const { return *m_model; }
    // None until launching has finished.
    StatusBarController* statusBarController() const { return m_statusBarController.get(); }

    // Every argument after the program that is not an option as a file URL, a leading "~" expanded
    // to the home folder, relative paths taken from the working folder. An option starts with "-"
    // and names no existing file; after "--" nothing is an option. Nothing else is dropped here:
    // queueInputURLs keeps only folders and supported images.
    static QList<QUrl> parseCommandLineInputURLs(const QStringList& arguments);
    // Whether the login item started us ("--autostart" among the options).
    static bool hasAutostartOption(const QStringList& arguments);

    // The start-up once the event loop runs: the files of the command line handed to the model
    // first, so their batch does not wait for the shell, then the tray controller, the panel's first
    // opening (not when the login item started us with launch at login on), and, on the next turn
    // of the loop, the login item brought in line with the setting.
    void applicationDidFinishLaunching(const QList<QUrl>& commandLineURLs, bool startedByLoginItem);

    // A later launch's request: its files become one external batch; without files the panel opens.
    void handleInputHandoff(const SingleInstance::Request& request);

    // Keeps the folders and supported images of `urls`, in order, except those already pending.
    void queueInputURLs(const QList<QUrl>& urls);
    const QList<QUrl>& pendingInputURLs() const { return m_pendingInputURLs; }

    // How the panel is opened (the tray controller's "requestOpenPopover" by default) and how the
    // start-up opens it (the controller's nudge by default). Tests install their own.
    void setOpenPanelHook(std::function<void()> hook) { m_openPanel = std::move(hook); }
    void setStartupNudgeHook(std::function<void(bool isAutoLaunchAtLogin)> hook)
    {
        m_startupNudge = std::move(hook);
    }
    // Whether launching creates the tray controller (tests of the start-up order leave it out).
    void setCreatesStatusBarController(bool creates) { m_createsStatusBarController = creates; }

    // The user closed the window of a session without a tray: the application quits, after the
    // running batch and only when the user agrees to wait for it.
    void quitFromLastWindow();
    // How the application quits (QCoreApplication::quit) and how it asks whether to quit after the
    // batch (a message box). Tests install their own.
    void setQuitHook(std::function<void()> hook) { m_quit = std::move(hook); }
    void setQuitQuestionPresenter(BorderWorkflowModel::AlertPresenter presenter)
    {
        m_quitQuestionPresenter = std::move(presenter);
    }
    bool quitsAfterBatch() const { return m_quitsAfterBatch; }

private:
    void processPendingInputURLs();
    void performStartupNudge(bool isAutoLaunchAtLogin);
    void connectLastWindowQuit();
    void quitAfterBatchIfDone();
    void quit();

    std::unique_ptr<BorderWorkflowModel> m_model;
    std::unique_ptr<StatusBarController> m_statusBarController;
    QList<QUrl> m_pendingInputURLs;
    std::function<void()> m_openPanel;
    std::function<void(bool)> m_startupNudge;
    bool m_createsStatusBarController = true;
    std::function<void()> m_quit;
    BorderWorkflowModel::AlertPresenter m_quitQuestionPresenter;
    bool m_quitsAfterBatch = false;
};
