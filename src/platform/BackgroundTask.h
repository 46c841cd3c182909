#pragma once
// Work off the main thread whose result comes back on it: `work` runs on the pool, and `done` gets
// its result (or is called bare when the work gives none) through a queued call on the main thread,
// but only while `context` still lives. Captures are copied: the work must hold its inputs by value.
//
// A request may also carry a stop token and a "still current" check. A request stopped before its
// work begins is not run at all; work that has begun may take the token as its argument and give
// up early. Either way a stopped request's `done` is not called: whoever stopped it wants no
// answer. The check is asked on the main thread, just before `done`, while the context lives: a
// request a newer one has superseded is dropped there, so no stale answer reaches the screen.

#include "TaskPriority.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <concepts>
#include <functional>
#include <stop_token>
#include <type_traits>
#include <utility>

struct BackgroundRequest
{
    // Never stopped when empty.
    std::stop_token stop;
    // Always current when empty. Asked on the main thread only, so it may read the context's state.
    std::function<bool()> isCurrent;
};

template <typename Work>
concept BackgroundWork = std::invocable<Work&> || std::invocable<Work&, std::stop_token>;

namespace backgroundTaskDetail {

template <typename Work>
decltype(auto) runWork(Work& work, const std::stop_token& stop)
{
    if constexpr (std::invocable<Work&, std::stop_token>)
        return work(stop);
    else
        return work();
}

template <typename Work>
using WorkResult = decltype(runWork(std::declval<Work&>(), std::declval<const std::stop_token&>()));

// Whether the answer of a request is still wanted, asked on the main thread.
inline bool wanted(const QPointer<QObject>& context, const BackgroundRequest& request)
{
    return context && !request.stop.stop_requested() && (!request.isCurrent || request.isCurrent());
}

} // namespace backgroundTaskDetail

template <BackgroundWork Work, typename Done>
void runInBackground(QThreadPool& pool, TaskPriority priority, QObject* context, Work work, Done done,
    BackgroundRequest request = {})
{
    // A weak reference: the context may go while the work runs, and then the result is dropped.
    QPointer<QObject> guard(context);
    pool.start(
        [guard, request = std::move(request), work = std::move(work), done = std::move(done)]() mutable {
            using backgroundTaskDetail::runWork;
            using backgroundTaskDetail::wanted;
            if (request.stop.stop_requested())
                return;
            using Result = backgroundTaskDetail::WorkResult<Work>;
            if constexpr (std::is_void_v<Result>) {
                runWork(work, request.stop);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [guard, request, done]() mutable {
                        if (wanted(guard, request))
                            done();
                    },
                    Qt::QueuedConnection);
            } else {
                Result result = runWork(work, request.stop);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [guard, request, done, result = std::move(result)]() mutable {
                        if (wanted(guard, request))
                            done(std::move(result));
                    },
                    Qt::QueuedConnection);
            }
        },
        poolPriority(priority));
}

// Work whose end nobody waits for (a cleanup, a write to disk): nothing comes back to the main thread.
template <typename Work>
requires std::invocable<Work&>
void runInBackground(QThreadPool& pool, TaskPriority priority, Work work)
{
    pool.start(std::move(work), poolPriority(priority));
}
