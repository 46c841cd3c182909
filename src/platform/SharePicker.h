#pragma once
// The share menu for one file: send it by mail, show it in the file manager, or open it with the
// desktop's default application. What the chosen entry leads to is reported to a delegate bridge.

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class SharePickerDelegateBridge;

class SharePicker : public QMenu
{
    Q_OBJECT
public:
    enum class Service { mail, showInFileManager, openWithDefaultApplication };
    Q_ENUM(Service)

    // How the services reach the desktop. Tests install their own to see the calls instead of
    // making them.
    struct Environment
    {
        // Starts a program with an argument list, never through a shell; false when it did not start.
        std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
        // The program's full path, or empty when it is not installed.
        std::function<QString(const QString& program)> findProgram;
        std::function<bool(const QUrl& url)> openUrl;
        // Asks the file manager to select the file; `done` receives whether it answered.
        std::function<void(const QString& fileUri, std::function<void(bool answered)> done)> showItems;
    };
    static Environment systemEnvironment();
    static const Environment& environment();
    // None returns to the system environment.
    static void setEnvironmentForTesting(std::optional<Environment> environment);

    static bool isAvailable(Service service);
    // Hands the file to the service; `done` runs on the main thread with the outcome.
    static void perform(
        Service service, const QString& filePath, std::function<void(bool ok, const QString& error)> done);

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
