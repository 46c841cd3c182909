#pragma once
// What the tray tests share: a model whose batch files wait in the engine until the test lets them
// through, the controller over it, and a run of held files. A test class derives from it next to
// QObject; it makes the defaults file and the clock in the order it needs, and calls
// tearDownHeldModel() from cleanup() before it drops them.

#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "TrayProgress.h"
#include "VirtualClock.h"

#include <QSemaphore>
#include <QTemporaryDir>

#include <memory>

class ShellTestSupport
{
public:
    static constexpr int runTimeout = 60000;

    // Batch files wait in the engine until the test lets them through, one permit per file.
    class HeldRender
    {
    public:
        BatchQueue::BatchRenderFunction render() const;
        void letThrough(int files) const { m_permits->release(files); }

    private:
        std::shared_ptr<QSemaphore> m_permits = std::make_shared<QSemaphore>(0);
    };

protected:
    // The folder for the photos and the held model; its alerts answer with the default button.
    void makeHeldModel();
    // The controller over the model, with these hooks and its progress bindings connected.
    void connectController(const TrayProgress::ProgressHooks& hooks);
    // Starts a run of `files` small photos and waits until all of them are counted.
    void startHeldRun(int files);
    // Lets the held files through and drops the controller, the model and the folder, in that order.
    void tearDownHeldModel();

    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<HeldRender> m_held;
    std::unique_ptr<BorderWorkflowModel> m_model;
    std::unique_ptr<StatusBarController> m_controller;
};
