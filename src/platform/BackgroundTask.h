#pragma once
// Work off the main thread whose result comes back on it: `work` runs on the pool, and `done` gets
// its result (or is called bare when the work gives none) through a queued call on the main thread,
// but only while `context` still lives. Captures are copied: the work must hold its inputs by value.

#include "TaskPriority.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <concepts>
#include <type_traits>
#include <utility>

template <typename Work, typename Done>
requires std::invocable<Work&>
void runInBackground(QThreadPool& pool, TaskPriority priority, QObject* context, Work work, Done done)
{
    // A weak reference: the context may go while the work runs, and then the result is dropped.
    QPointer<QObject> guard(context);
    pool.start(
        [guard, work = std::move(work), done = std::move(done)]() mutable {
            using Result = std::invoke_result_t<Work&>;
            if constexpr (std::is_void_v<Result>) {
                work();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [guard, done]() mutable {
                        if (guard)
                            done();
                    },
                    Qt::QueuedConnection);
            } else {
                Result result = work();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [guard, done, result = std::move(result)]() mutable {
                        if (guard)
                            done(std::move(result));
                    },
                    Qt::QueuedConnection);
            }
        },
        poolPriority(priority));
}
