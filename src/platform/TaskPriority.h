#pragma once
// How urgent a piece of background work is, and the one place that turns it into a thread-pool
// priority: work the user is waiting for starts before work that only helps later. Also how a
// thread that only renders a batch lets the interface have the processors first.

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

// For a thread that does nothing but batch work, for the rest of its life: it, and every thread it
// starts, gives way to the interface's threads (the main thread and the painting helpers Qt runs on
// its global pool) whenever they want a processor. A batch keeps every processor busy, and at equal
// priority the interface waited behind it for whole frames.
void yieldProcessorsToInterface();
