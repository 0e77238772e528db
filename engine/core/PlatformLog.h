#pragma once

#include "engine/core/Log.h"

#include <string>

namespace engine {

// The log the platform reads when no sink is set: Android's log (logcat) on a phone, where an app's
// stderr goes nowhere, stderr everywhere else.
namespace PlatformLog {

void write(Log::Level level, const char* tag, const char* line);

// Android's priority for a level (android_LogPriority: 3 debug, 4 info, 5 warn, 6 error); 0 for
// Silent, which is never written.
int androidPriority(Log::Level level);

// The stderr form of a line: "E/Tag: text".
std::string stderrLine(Log::Level level, const char* tag, const char* line);

} // namespace PlatformLog
} // namespace engine
