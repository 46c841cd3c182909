#pragma once
// How urgent a piece of background work is, and the one place that turns it into a thread-pool
// priority: work the user is waiting for starts before work that only helps later.

enum class TaskPriority {
    background, // guesses and caches the user may never need
    utility, // results the user will see soon, but is not waiting for
    userInitiated, // the user asked and is waiting
};

// The priority QThreadPool::start takes: a higher number leaves the queue first.
constexpr int poolPriority(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::background:
        return 0;
    case TaskPriority::utility:
        return 1;
    case TaskPriority::userInitiated:
        return 2;
    }
    return 0;
}
