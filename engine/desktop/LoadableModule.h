#pragma once

namespace engine {

// An entry of a module the player loads only when a mode needs it, so that what the module links
// (libcurl, a development server's TLS and compression) is loaded only then: the module beside the
// executable, else where the build wrote it. Null, logged, when neither loads or lacks the entry.
// A loaded module stays loaded until the process ends, since what it made may live that long.
void* loadModuleEntry(const char* fileName, const char* builtAt, const char* entry);

} // namespace engine
