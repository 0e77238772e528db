#pragma once

#include <functional>
#include <string>

// The calls the app shell (the hub's start-up and the lifecycle of the app) makes into modules that
// stand on top of it: the server-time client, the device sign-in report, the ad manager and the
// notification manager. Each module installs its part; an empty one is skipped, and an empty query
// answers false.
struct ShellServices {
    // Which set of ad networks start-up configures.
    enum class AdMarket { DEFAULT, JAPAN, CHINA };

    // Server time: point the client at the endpoint and fetch (start-up), fetch again (return).
    std::function<void(const std::string& endpoint)> startServerTime;
    std::function<void()> updateTimeFromServer;
    // The device sign-in report.
    std::function<void()> startDeviceReport;

    // Ad manager.
    std::function<void(AdMarket market)> configureAdNetworks;
    // Lets ads pause because the game itself is about to leave the screen.
    std::function<void()> mayPauseAds;
    std::function<void()> pauseAds;
    std::function<void()> resumeAds;
    std::function<bool()> isInterstitialPaused;
    std::function<void(const std::string& adUnit, bool forced)> showInterstitialAdmob;
    std::function<void(const std::string& spotId, bool forced)> showInterstitialImobile;

    // Local notifications.
    std::function<void(const std::string& message, const std::string& key, int delayMinutes, int value, bool repeat,
                       int repeatIntervalMinutes)>
        scheduleNotification;
    std::function<void()> cancelAllNotifications;

    static ShellServices& get();
    // Replaces every entry (tests: an empty set).
    static void install(ShellServices services);
};
