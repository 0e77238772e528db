/*
 * Holds tasks posted from any thread until runPending takes the whole list in one swap and runs
 * it. One mutex guards both the list and the main thread's id.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/ProcessState.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue instance;
    static const ProcessState::Registration registration("MainThreadQueue", ResetRegistry::Level::Engine,
                                                         [] { instance.clear(); });
    return instance;
}

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

void MainThreadQueue::post(Task task) {
    // Turned away here, because calling an empty std::function throws.
    if (!task) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(task));
}

void MainThreadQueue::runPending() {
    std::vector<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(pending_);
    }
    // Runs without the lock, so a task may itself post, count or clear without a deadlock. Tasks
    // already in the batch are out of reach of clear.
    for (auto& task : batch) {
        task();
    }
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::setMainThread(std::thread::id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    mainThread_ = id;
}

bool MainThreadQueue::isMainThread() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::this_thread::get_id() == mainThread_;
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

} // namespace engine
