/*
 * Builds the held model, puts the controller on top of it, starts a run and takes it all down
 * again. Each render blocks on a semaphore that starts without permits, so a run stays in progress
 * until letThrough() releases some. makeHeldModel() must come first, as the other setup steps use
 * the model and folder it creates.
 */
#include "ShellTestSupport.h"

#include "BatchQueue.h"
#include "ImageFixtures.h"
#include "ParallelBatchRunner.h"
#include "TrayProgress.h"

#include <QTest>

BatchQueue::BatchRenderFunction ShellTestSupport::HeldRender::render() const
{
    // The shared pointer is copied into the function, so the semaphore lives as long as any copy
    // of it does.
    return [permits = m_permits](const QUrl& file, const BorderConfiguration& configuration) {
        permits->acquire();
        return ParallelBatchRunner::defaultRender()(file, configuration);
    };
}

void ShellTestSupport::makeHeldModel()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_held = std::make_unique<HeldRender>();
    m_model = std::make_unique<BorderWorkflowModel>();
    m_model->setAlertPresenter([](const BorderWorkflowModel::Alert&) { return 0; });
    m_model->batchQueue().setBatchRenderFunction(m_held->render());
}

void ShellTestSupport::connectController(const TrayProgress::ProgressHooks& hooks)
{
    m_controller = std::make_unique<StatusBarController>(*m_model);
    m_controller->progress().setProgressHooks(hooks);
    m_controller->progress().connectProgressBindings();
}

void ShellTestSupport::startHeldRun(int files)
{
    QList<QUrl> urls;
    for (int i = 0; i < files; ++i)
        urls.append(QUrl::fromLocalFile(
            ImageFixtures::jpeg(m_folder->path(), QStringLiteral("p%1.jpg").arg(i), 32, 24)));
    m_model->batchQueue().processInputURLs(urls, BatchQueue::InputProcessingTrigger::external);
    QTRY_VERIFY_WITH_TIMEOUT(m_model->batchQueue().isProcessing() && m_model->batchQueue().processingTotal() == files, runTimeout);
}

void ShellTestSupport::tearDownHeldModel()
{
    // Permits go out before anything is destroyed, so that no render stays blocked in acquire().
    if (m_held)
        m_held->letThrough(1000);
    m_controller.reset();
    m_model.reset();
    m_held.reset();
    m_folder.reset();
}
