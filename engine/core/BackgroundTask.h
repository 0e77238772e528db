#pragma once

#include <functional>
#include <future>
#include <memory>

namespace engine {

// Work for a thread of its own, done on the caller's thread where no thread can start (a build without
// threads, or a system out of them). Unlike std::async, a thread that fails to start leaves no future
// that waits forever, and dropping the future never blocks the caller.
class BackgroundTask {
public:
    // Starts the given function on a new, detached thread; throws std::system_error when it cannot.
    using ThreadStarter = std::function<void(std::function<void()>)>;

    template <typename T> static std::future<T> run(std::function<T()> work) {
        auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
        std::future<T> result = task->get_future();
        if (!start([task] { (*task)(); })) {
            (*task)();
        }
        return result;
    }

    // True where this build can start threads at all.
    static bool threadsBuiltIn();
    // Tests stand in for the system's thread start; nullptr restores it.
    static void setThreadStarterForTesting(ThreadStarter starter);

private:
    static bool start(std::function<void()> body);
};

} // namespace engine
