#pragma once

#include <functional>
#include <string>

namespace engine {

// The platform log: a tag and one formatted line. Never a file; tests can capture it.
class Log {
public:
    // Silent is only a minimum level: nothing is logged at it, so it turns the log off.
    enum class Level { Debug, Info, Warn, Error, Silent };
    using Sink = std::function<void(Level, const std::string& tag, const std::string& line)>;

    static void debug(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void info(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void warn(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
    static void error(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Replaces the platform's log (Android's log on a phone, stderr elsewhere: PlatformLog); an
    // empty sink restores it.
    static void setSink(Sink sink);
    // Lines below this level are dropped before they are formatted (default Debug: every line). Fuzz
    // runs set Silent, where every input is bad input by design.
    static void setMinimumLevel(Level level);
};

} // namespace engine
