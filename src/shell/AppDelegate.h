#pragma once
// Owns the application model for the whole run and takes the files the application was started with.

#include <QObject>
#include <QStringList>

#include <memory>

class BorderWorkflowModel;

class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    BorderWorkflowModel& model() const { return *m_model; }

    // Image paths from the command line, "~" expanded, kept for processing once launching is done.
    void queueLaunchPaths(const QStringList& arguments);
    const QStringList& queuedPaths() const { return m_queuedPaths; }
    // Hands the queued paths to the model as one batch, once the event loop runs.
    void processQueuedPaths();

private:
    std::unique_ptr<BorderWorkflowModel> m_model;
    QStringList m_queuedPaths;
};
