#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work that other threads (HTTP replies, bridge callbacks) hand to the frame-loop thread. Any thread
// may post; the frame loop runs what is pending once per tick.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    static MainThreadQueue& getInstance();

    void post(Task task);
    // Runs the tasks posted before this call, in posting order. Tasks posted while they run wait for
    // the next call, so one tick never spins on a task that reposts itself.
    void runPending();
    size_t pendingCount() const;

    // The thread that runs the frame loop; the first thread to use the queue until one is set.
    void setMainThread(std::thread::id id);
    bool isMainThread() const;

    // Drops pending tasks (tests).
    void clear();

private:
    MainThreadQueue();

    mutable std::mutex mutex_;
    std::vector<Task> pending_;
    std::thread::id mainThread_;
};

} // namespace engine
