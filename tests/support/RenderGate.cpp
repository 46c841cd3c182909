/*
 * Wraps the default render in a function that blocks its calling thread on held files until the
 * gate opens, with one mutex guarding both the open flag and the waiting count.
 */
#include "RenderGate.h"

#include "ParallelBatchRunner.h"

RenderGate::RenderGate(std::function<bool(const QUrl&)> holds)
    : m_holds(std::move(holds))
{
}

RenderGate::~RenderGate()
{
    open();
}

BatchQueue::BatchRenderFunction RenderGate::render()
{
    return [this](const QUrl& file, const BorderConfiguration& configuration) {
        if (m_holds(file)) {
            std::unique_lock lock(m_mutex);
            ++m_waiting;
            // The gate never closes again, so a file arriving after open() passes without
            // blocking.
            m_changed.wait(lock, [this] { return m_open; });
            --m_waiting;
        }
        // The lock is released by now, so renders do not serialise on the gate.
        return ParallelBatchRunner::defaultRender()(file, configuration);
    };
}

void RenderGate::open()
{
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
}

int RenderGate::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}
