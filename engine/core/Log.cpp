/*
 * Filters, formats and delivers log lines. The public logging calls pack their arguments into a
 * va_list for write(), which drops lines below the minimum level, formats the rest and hands them
 * to the installed sink, or to PlatformLog when the sink is empty. The level is atomic and read
 * without a lock, while the sink is called and replaced under one mutex.
 */
#include "engine/core/Log.h"

#include "engine/core/PlatformLog.h"
#include "engine/core/ProcessState.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

std::atomic<Log::Level>& minimumLevel() {
    static std::atomic<Log::Level> level{Log::Level::Debug};
    return level;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    // Runs with the sink mutex held by the caller. The lambda is only stored here; when run later,
    // it takes that mutex through setSink().
    static const ProcessState::Registration registration("Log", ResetRegistry::Level::Engine, [] {
        Log::setSink({});
        Log::setMinimumLevel(Log::Level::Debug);
    });
    return sink;
}

void write(Log::Level level, const char* tag, const char* format, va_list args) {
    if (level < minimumLevel().load(std::memory_order_relaxed)) {
        return;
    }
    // Longer text is cut to 1023 characters plus the terminator.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    // Held through the sink call, and not recursive: a sink must not log through Log or call
    // setSink().
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(level, tag, buffer);
    } else {
        PlatformLog::write(level, tag, buffer);
    }
}

} // namespace

#define KOBARU_LOG_FORWARD(level)                                                                                      \
    va_list args;                                                                                                      \
    va_start(args, format);                                                                                            \
    write(level, tag, format, args);                                                                                   \
    va_end(args)

void Log::debug(const char* tag, const char* format, ...) {
    KOBARU_LOG_FORWARD(Level::Debug);
}
void Log::info(const char* tag, const char* format, ...) {
    KOBARU_LOG_FORWARD(Level::Info);
}
void Log::warn(const char* tag, const char* format, ...) {
    KOBARU_LOG_FORWARD(Level::Warn);
}
void Log::error(const char* tag, const char* format, ...) {
    KOBARU_LOG_FORWARD(Level::Error);
}

void Log::setMinimumLevel(Level level) {
    minimumLevel().store(level, std::memory_order_relaxed);
}

void Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

} // namespace engine
