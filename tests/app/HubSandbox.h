/*
 * Builds the surroundings in which the hub is tested and writes down what the hub asks of them.
 * The constructor puts the replacements in place, and the first hub() call then builds the hub on
 * top of them, so a test changes the language, the bridge answers or the idle module between the
 * two. The fakes, the bridge and the shell services write to the same log, which is what makes
 * their order comparable. The installed functions hold a pointer to the sandbox, so it must stay
 * where it is while they are in use.
 */
#pragma once

#include "FakePlugins.h"
#include "RecordingBridge.h"

#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "app/Game.h"
#include "app/ShellServices.h"
#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/UrlOpener.h"
#include "engine/core/UserDefault.h"
#include "idle/IdleModule.h"
#include "model/GameRandom.h"
#include "services/AudioManager.h"
#include "services/LanguageCode.h"
#include "services/LocaleManager.h"
#include "storage/DataManager.h"
#include "support/SceneRig.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

// An idle module that records what the hub asks of it.
class FakeIdleModule : public IdleModule {
public:
    // Keeps a reference to the log, so the log's owner must outlive the module.
    FakeIdleModule(std::vector<std::string>& log, int sleepSeconds) : log_(log), sleepSeconds_(sleepSeconds) {}

    void init() override { log_.push_back("idle.init"); }
    int loadLocalTime() override {
        log_.push_back("idle.loadLocalTime");
        return sleepSeconds_;
    }
    void saveLocalTime() override { log_.push_back("idle.saveLocalTime"); }
    // The seconds are cut to an int, so the entry reads 3600 and not 3600.000000; a fraction would
    // not show.
    void processAddScore(float seconds) override {
        log_.push_back("idle.processAddScore(" + std::to_string(static_cast<int>(seconds)) + ")");
    }
    void save() override { log_.push_back("idle.save"); }

private:
    std::vector<std::string>& log_;
    int sleepSeconds_;
};

// Everything the hub and the app delegate reach, replaced for one test: an engine rig with the
// shipped assets and a private settings file, a recording bridge, fake plug-ins, recording shell
// services, a settable clock and device language. One shared log shows the order of the calls. The rig
// resets all process-wide state when it goes, before the log and fakes the hub points to.
class HubSandbox {
public:
    explicit HubSandbox(engine::Size frameSize = {640, 1024}) : rig_(SceneRig::Options{frameSize}) {
        // Runs after rig_ has been built, as the path lies in the rig's temporary directory. A
        // file there keeps one test's settings from reaching the next.
        engine::UserDefault::getInstance().setFilePath(rig_.tempDir() + "settings.txt");
        // Reads now on every call, so a test moves the time by assigning to it, even after the hub
        // has been built.
        AppEnvironment::setClock([this] { return now; });
        AppEnvironment::setDeviceLanguageSource([this] { return deviceLanguage; });
        bridge.sharedLog = &log;
        CommonFunction::setInstance(&bridge);
        // Runs only when the hub is built; until then gameServices and ratingPrompt are null.
        Game::setPluginFactory([this] {
            Game::Plugins plugins;
            auto services = std::make_unique<FakeGameServices>(log);
            auto rating = std::make_unique<FakeRatingPrompt>(log);
            // The plain pointers are taken before the moves, which leave the unique_ptrs empty.
            // Ownership goes out with the returned plug-ins, so these pointers are good only as
            // long as the fakes live.
            gameServices = services.get();
            ratingPrompt = rating.get();
            plugins.gameServices = std::move(services);
            plugins.ratingPrompt = std::move(rating);
            plugins.socialLogin = std::make_unique<FakeSocialLogin>(log);
            return plugins;
        });
        ShellServices::install(recordingServices());
        // A fixed date makes the tests independent of the day they run on.
        setLocalTime(2026, 12, 23, 12, 0);
    }
    // A copy would have its own log, while the installed functions would go on writing to the
    // first sandbox.
    HubSandbox(const HubSandbox&) = delete;
    HubSandbox& operator=(const HubSandbox&) = delete;

    Game& hub() { return *Game::getInstance(); }
    SceneRig& rig() { return rig_; }

    // Takes the date as people write it. std::tm counts years from 1900 and months from 0, so 2026
    // and 12 become 126 and 11.
    void setLocalTime(int year, int month, int day, int hour, int minute) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        // A negative value lets mktime work out whether daylight saving applies on that date.
        local.tm_isdst = -1;
        now = std::mktime(&local);
    }
    // Call it before hub(), since init creates the module.
    void useIdleModule(int sleepSeconds) {
        IdleModule::setFactory([this, sleepSeconds] { return std::make_unique<FakeIdleModule>(log, sleepSeconds); });
    }
    // Runs what the plug-ins and the engine posted to the main thread.
    void runPending() { engine::MainThreadQueue::getInstance().runPending(); }
    // Log entries that start with the prefix.
    std::vector<std::string> logged(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : log) {
            // compare() stops at the end of a shorter entry, which then simply does not match. An
            // empty prefix matches all entries.
            if (entry.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(entry);
            }
        }
        return found;
    }

    std::vector<std::string> log;
    RecordingBridge bridge;
    FakeGameServices* gameServices = nullptr;
    FakeRatingPrompt* ratingPrompt = nullptr;
    std::time_t now = 0;
    int deviceLanguage = ENGLISH;
    bool interstitialPaused = false;
    // Text of the reminder scheduled last. It is kept here because the log entry leaves it out.
    std::string reminderMessage;

private:
    ShellServices recordingServices() {
        ShellServices services;
        services.startServerTime = [this](const std::string&) {
            log.push_back("shell.startServerTime");
        };
        services.updateTimeFromServer = [this] {
            log.push_back("shell.updateTimeFromServer");
        };
        services.startDeviceReport = [this] {
            log.push_back("shell.startDeviceReport");
        };
        services.configureAdNetworks = [this](ShellServices::AdMarket market) {
            // Indexed by the enum's value, so the names must stay in the order of AdMarket.
            const char* names[] = {"DEFAULT", "JAPAN", "CHINA"};
            log.push_back(std::string("shell.configureAdNetworks(") + names[static_cast<int>(market)] + ")");
        };
        services.mayPauseAds = [this] {
            log.push_back("shell.mayPauseAds");
        };
        services.pauseAds = [this] {
            log.push_back("shell.pauseAds");
        };
        services.resumeAds = [this] {
            log.push_back("shell.resumeAds");
        };
        services.isInterstitialPaused = [this] {
            return interstitialPaused;
        };
        services.showInterstitialAdmob = [this](const std::string&, bool forced) {
            log.push_back(std::string("shell.showInterstitialAdmob(") + (forced ? "forced" : "not forced") + ")");
        };
        services.showInterstitialImobile = [this](const std::string&, bool forced) {
            log.push_back(std::string("shell.showInterstitialImobile(") + (forced ? "forced" : "not forced") + ")");
        };
        services.scheduleNotification = [this](const std::string& message, const std::string& key, int delay, int value,
                                               bool repeat, int interval) {
            log.push_back("shell.scheduleNotification(" + key + "|" + std::to_string(delay) + "|" +
                          std::to_string(value) + "|" + (repeat ? "repeat" : "once") + "|" + std::to_string(interval) +
                          ")");
            reminderMessage = message;
        };
        services.cancelAllNotifications = [this] {
            log.push_back("shell.cancelAllNotifications");
        };
        return services;
    }

    // Must remain the last member. Members are destroyed in reverse order, so the rig's clean-up
    // runs while the log and the bridge still exist.
    SceneRig rig_;
};
