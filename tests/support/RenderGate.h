#pragma once
// The engine's own render, held at a gate until the test opens it, for the files it holds: a test
// can stop a batch half-way and look at the model while files are still in the engine.

#include "BatchQueue.h"

#include <condition_variable>
#include <functional>
#include <mutex>

class RenderGate
{
public:
    explicit RenderGate(std::function<bool(const QUrl&)> holds = [](const QUrl&) { return true; });
    ~RenderGate();
    RenderGate(const RenderGate&) = delete;
    RenderGate& operator=(const RenderGate&) = delete;

    // Called on the batch threads; the gate must outlive the batch.
    BatchQueue::BatchRenderFunction render();
    void open();
    // How many held files wait at the gate right now.
    int waiting() const;

private:
    std::function<bool(const QUrl&)> m_holds;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_waiting = 0;
};
