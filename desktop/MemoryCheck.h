#pragma once

#include "desktop/PlayerOptions.h"

#include <cstddef>

namespace engine {
class DesktopHost;
}

// --memory-check: the gallery headless for 10,000 frames, as the headless player ticks them; prints
// the resident memory after 1,000 and after 10,000 frames and fails (1) when it grew by more than 5 %.
int runMemoryCheck(engine::DesktopHost& host, const PlayerOptions& options);

// This process's resident memory in bytes; 0 when /proc cannot tell.
size_t residentBytes();
