#pragma once

#include <cstdint>
#include <functional>

// The device's clock in seconds since the epoch, as the platform reports it. Start-up connects it to
// the bridge; until then, and after a reset, it is the system clock. Tests put their own in place.
class DeviceClock {
public:
    using Source = std::function<int64_t()>;

    static int64_t now();
    // Null restores the system clock.
    static void install(Source source);
};
