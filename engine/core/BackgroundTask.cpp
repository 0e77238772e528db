/*
 * Starts a function on a detached thread and reports by a bool whether that worked, so that run()
 * in the header can do the work on the caller's thread after a false.
 */
#include "engine/core/BackgroundTask.h"

#include "engine/core/Log.h"

#include <system_error>
#include <thread>

namespace engine {
namespace {

constexpr const char* kTag = "engine";

// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
BackgroundTask::ThreadStarter& testStarter() {
    static BackgroundTask::ThreadStarter starter;
    return starter;
}

} // namespace

bool BackgroundTask::threadsBuiltIn() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

void BackgroundTask::setThreadStarterForTesting(ThreadStarter starter) {
    testStarter() = std::move(starter);
}

bool BackgroundTask::start(std::function<void()> body) {
    if (testStarter()) {
        try {
            testStarter()(std::move(body));
            return true;
        } catch (const std::system_error& error) {
            Log::warn(kTag, "no thread to work on (%s); working here", error.what());
            return false;
        }
    }
    if (!threadsBuiltIn()) {
        return false;
    }
    // Moving body away loses nothing on failure: run() holds its own pointer to the packaged task
    // and calls that.
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::system_error& error) {
        Log::warn(kTag, "no thread to work on (%s); working here", error.what());
        return false;
    }
}

} // namespace engine
