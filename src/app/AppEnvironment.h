#pragma once

#include <ctime>
#include <functional>

// The wall clock and the device language as the app shell sees them. Tests put their own in place,
// so that "20:30 local time" or "a Japanese device" can be set up.
class AppEnvironment {
public:
    using Clock = std::function<std::time_t()>;
    using LanguageSource = std::function<int()>;

    // Seconds since the epoch.
    static std::time_t now();
    // The device language as the platform's language code (LanguageCode for the four the game knows).
    static int deviceLanguage();

    // Null restores the system clock.
    static void setClock(Clock clock);
    // Also what the localization reads at its next construction. Null restores the desktop locale.
    static void setDeviceLanguageSource(LanguageSource source);
};
