/*
 * Turns a level, tag and finished line into one entry in Android's log, or one stderr line on
 * other platforms.
 */
#include "engine/core/PlatformLog.h"

#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {

const char* levelLetter(Log::Level level) {
    switch (level) {
    case Log::Level::Debug:
        return "D";
    case Log::Level::Info:
        return "I";
    case Log::Level::Warn:
        return "W";
    case Log::Level::Error:
        return "E";
    case Log::Level::Silent:
        // Shares the fallback below with any value outside the enum.
        break;
    }
    return "?";
}

} // namespace

int PlatformLog::androidPriority(Log::Level level) {
    switch (level) {
    case Log::Level::Debug:
        return 3;
    case Log::Level::Info:
        return 4;
    case Log::Level::Warn:
        return 5;
    case Log::Level::Error:
        return 6;
    case Log::Level::Silent:
        break;
    }
    return 0;
}

std::string PlatformLog::stderrLine(Log::Level level, const char* tag, const char* line) {
    // Warn, "Net" and "lost" give "W/Net: lost" and a newline.
    return std::string(levelLetter(level)) + "/" + tag + ": " + line + "\n";
}

void PlatformLog::write(Log::Level level, const char* tag, const char* line) {
#ifdef __ANDROID__
    __android_log_write(androidPriority(level), tag, line);
#else
    // The line is written as plain text, so a % left in it after formatting is not read as a
    // conversion.
    std::fputs(stderrLine(level, tag, line).c_str(), stderr);
#endif
}

} // namespace engine
